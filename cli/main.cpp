// pairview-cli: runs one folder comparison from the command line and prints the results.

#include "CliMain.h"

int main(int argc, char** argv) {
    return CliMain(argc, argv);
}
