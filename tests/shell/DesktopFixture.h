#pragma once

#include <string>
#include <vector>

/// A private desktop for the tests: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME in a fresh temp
/// folder, and one registered application, "Pairview Test Viewer" (pvtest-viewer.desktop), the
/// default for text/plain and folders, whose program logs the arguments of every start.
/// SetUp must run before QApplication and before anything touches GLib.
namespace DesktopFixture {

/// Creates the desktop and points the environment at it; aborts the test run on failure.
void SetUp();
/// Removes the temp folder with everything in it.
void TearDown();
/// The temp folder holding everything (HOME is its "home" subfolder); ends without '/'.
const std::string& Root();
/// A fresh empty folder below HOME for one test's files; ends without '/'.
std::string NewFolder(const std::string& name);
/// The user trash folder, $XDG_DATA_HOME/Trash.
std::string TrashDir();
/// The desktop file id of the test application.
inline const std::string kAppId = "pvtest-viewer.desktop";
/// The argument lists of all starts of the test application so far, oldest first.
std::vector<std::vector<std::string>> Launches();
/// Waits until the test application has been started at least `count` times in all (a started
/// program runs on its own; there is no other way to know it has written its log).
bool WaitForLaunches(std::size_t count);
/// True when the system itself registers a default application for MIME type `type` (tests
/// that need a type nobody opens skip then).
bool HasDefaultApplication(const char* type);
/// Forgets the logged starts.
void ClearLaunches();
/// Creates (or replaces) file `path` with `data`; false on error.
bool WriteFile(const std::string& path, const std::string& data);
/// The whole content of file `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);
/// Nested folders below the existing folder `base` (ending with '/'), each made relative to
/// the one above as a whole path would be refused, 200-byte names and a last shorter one, so
/// that the deepest folder's path (returned, ending with '/') is exactly `length` bytes long.
/// Empty on failure.
std::string MakeDeepFolder(const std::string& base, std::size_t length);
/// Creates file `name` holding `data` in the folder `folder` of any depth; false on error.
bool WriteFileIn(const std::string& folder, const std::string& name, const std::string& data);

} // namespace DesktopFixture
