// The parts of the engine tests' support that need Windows: a file held open without sharing.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/platform/SystemError.h"
#include "engine/platform/windows/WidePath.h"

#include <stdexcept>
#include <windows.h>

// Most Windows programs open their files sharing nothing: any other open fails until they close.
struct UnreadableEntry::Hold {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

UnreadableEntry::UnreadableEntry(const TempTree& tree, const std::string& rel)
    : hold(std::make_unique<Hold>()) {
    tree.File(rel, "held open without sharing");
    hold->handle = CreateFileW(WidePath(tree.Path(rel)).c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold->handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold " + rel +
                                 " open: " + SystemErrorText(static_cast<int>(GetLastError())));
}

UnreadableEntry::~UnreadableEntry() {
    CloseHandle(hold->handle);
}

std::string UnreadableEntry::Reason() {
    return SystemErrorText(ERROR_SHARING_VIOLATION);
}
