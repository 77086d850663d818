#include "engine/platform/DiskIdentity.h"

#include "engine/platform/windows/WidePath.h"

#include <windows.h>

// The serial number of the volume the path lies on (one per volume; volumes of one disk are
// not told apart), 0 when it cannot be told.
std::uint64_t DiskOf(const std::string& path) {
    wchar_t volume[MAX_PATH + 1] = {};
    if (path.empty() || !GetVolumePathNameW(WidePath(path).c_str(), volume, MAX_PATH))
        return 0;
    DWORD serial = 0;
    if (!GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return 0;
    return serial;
}
