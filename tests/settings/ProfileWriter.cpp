// Not a test: writes the settings file named by its argument in an endless loop, for the test
// that kills a write at a random moment. Each group of writes ends with S/end=yes.

#include "settings/ProfileStore.h"

#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    SetProfileFileName(argv[1]);
    const std::string big(200 * 1024, 'x');
    for (int i = 1;; ++i) {
        ProfileWriteBatch batch;
        WriteProfileString("S", "v", std::to_string(i));
        WriteProfileString("S", "pad", big.substr(0, big.size() - i % 100));
        WriteProfileString("S", "end", "yes");
    }
}
