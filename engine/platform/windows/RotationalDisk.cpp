#include "engine/platform/ReaderCount.h"

#include "engine/platform/windows/WidePath.h"

#include <windows.h>
#include <winioctl.h>

// The volume the path lies on, asked through its device (\\.\C:) whether its disk incurs a
// seek penalty. A volume that does not say (network shares, some virtual disks) is not taken
// as rotational.
bool IsOnRotationalDisk(const std::string& path) {
    if (path.empty())
        return false;
    wchar_t volume[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(WidePath(path).c_str(), volume, MAX_PATH))
        return false;
    std::wstring device(volume);
    if (device.rfind(L"\\\\?\\", 0) == 0)
        device = device.substr(4);
    if (device.size() < 2 || device[1] != L':')
        return false; // a share or a mounted folder: nothing to ask
    device = L"\\\\.\\" + device.substr(0, 2);
    const HANDLE h = CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR answer{};
    DWORD got = 0;
    const bool asked = DeviceIoControl(h, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                       &answer, sizeof answer, &got, nullptr) != 0;
    CloseHandle(h);
    return asked && got >= sizeof answer && answer.IncursSeekPenalty != FALSE;
}
