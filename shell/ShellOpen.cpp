/*
 * Opens paths and URIs through GIO and lists the applications that can open a path. Paths are
 * checked for length, turned into a URI or GFile objects and handed to the default or a named
 * application. Failures come back as a Russian reason plus the system's own words, each through an
 * optional pointer. The launcher for default opening is one global that SetUriLauncher swaps, so a
 * change affects all later calls.
 */
#include "shell/ShellOpen.h"

#include "shell/DeepPath.h"
#include "shell/FailureMessage.h"
#include "shell/FileUri.h"
#include "shell/SystemErrors.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <set>

namespace {

// Turns a GError into the caller's Russian reason and GIO's own words, and frees it.
void TakeError(GError*& gerror, std::string* error, std::string* detail) {
    // Error codes have meaning only within their domain: code 1 is "not found" in G_IO_ERROR but
    // something else elsewhere. Errors of other domains pass -1, which gives the general text.
    const bool io = gerror != nullptr && gerror->domain == G_IO_ERROR;
    if (error != nullptr)
        *error = GioErrorText(io ? gerror->code : -1);
    if (detail != nullptr)
        *detail = gerror != nullptr ? gerror->message : "";
    // Frees the message too, so it must come after the copy into `detail`. The pointer is taken by
    // reference and becomes null for the caller.
    g_clear_error(&gerror);
}

bool LaunchWithGio(const std::string& uri, std::string* error, std::string* detail) {
    GError* gerror = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &gerror))
        return true;
    TakeError(gerror, error, detail);
    return false;
}

// Empty: GIO's own, which tells the reason apart.
UriLauncher g_launcher = nullptr;

QIcon IconOf(GAppInfo* info) {
    GIcon* icon = g_app_info_get_icon(info);
    // Only themed icons are resolved; an application with another kind of icon gets a null QIcon.
    if (icon == nullptr || !G_IS_THEMED_ICON(icon))
        return {};
    const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
    // The names are tried in the order GIO gives them, and the first one the current theme has is
    // used.
    for (; names != nullptr && *names != nullptr; ++names) {
        const QIcon themed = QIcon::fromTheme(QString::fromUtf8(*names));
        if (!themed.isNull())
            return themed;
    }
    return {};
}

// Appends the applications of `list` not yet in `seen`, then frees the list.
void TakeApps(GList* list, bool recommended, std::set<std::string>& seen,
              std::vector<AppChoice>& apps) {
    for (GList* node = list; node != nullptr; node = node->next) {
        auto* info = static_cast<GAppInfo*>(node->data);
        const char* id = g_app_info_get_id(info);
        // The insert comes last so that only applications really listed enter `seen`; it reports
        // false for an id that is already there.
        if (id == nullptr || !g_app_info_should_show(info) || !seen.insert(id).second)
            continue;
        apps.push_back(
            {id, QString::fromUtf8(g_app_info_get_name(info)), IconOf(info), recommended});
    }
    // Drops the reference to each application as well as the list, which is safe for `apps`
    // because the id and name were copied.
    g_list_free_full(list, g_object_unref);
}

} // namespace

bool OpenUriWithDefault(const std::string& uri, std::string* error, std::string* detail) {
    if (uri.empty()) {
        if (error != nullptr)
            *error = "путь нельзя передать программе";
        if (detail != nullptr)
            detail->clear();
        return false;
    }
    if (g_launcher == nullptr)
        return LaunchWithGio(uri, error, detail);
    std::string words;
    if (g_launcher(uri, &words))
        return true;
    // A replaced launcher returns words but no error code, so the reason can only be the general
    // one.
    if (error != nullptr)
        *error = GioErrorText(-1);
    if (detail != nullptr)
        *detail = words;
    return false;
}

namespace {

// False with the reason when one of `paths` is too long to be handed to a program.
bool AllPathsFit(const std::vector<std::string>& paths, std::string* error, std::string* detail) {
    for (const std::string& path : paths) {
        // The absolute form is measured because a short relative path can still become too long
        // once its folder is put in front.
        if (PathTooLongForSystem(AbsolutePath(path))) {
            if (error != nullptr)
                *error = kPathTooLongReason;
            if (detail != nullptr)
                detail->clear();
            return false;
        }
    }
    return true;
}

} // namespace

bool OpenPathWithDefault(const std::string& path, std::string* error, std::string* detail) {
    if (!AllPathsFit({path}, error, detail))
        return false;
    return OpenUriWithDefault(PathToUri(path), error, detail);
}

UriLauncher SetUriLauncher(UriLauncher launcher) {
    const UriLauncher old = g_launcher;
    g_launcher = launcher;
    return old;
}

std::string ContentTypeOfPath(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    // No GError is asked for: a failed query just leaves `info` null, and the type is then guessed
    // below.
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                        G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
    std::string type;
    if (info != nullptr) {
        const char* found = g_file_info_get_content_type(info);
        type = found != nullptr ? found : "";
        g_object_unref(info);
    }
    if (type.empty()) {
        // With no data and size 0 the guess rests on the name alone, so it works for a file that
        // cannot be read.
        gchar* guessed = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
        type = guessed != nullptr ? guessed : "";
        g_free(guessed);
    }
    return type;
}

std::vector<AppChoice> ApplicationsForPath(const std::string& path) {
    const std::string type = ContentTypeOfPath(path);
    std::vector<AppChoice> apps;
    if (type.empty())
        return apps;
    std::set<std::string> seen;
    // The recommended list goes first: an application in both lists keeps recommended = true, and
    // its second appearance is skipped through `seen`.
    TakeApps(g_app_info_get_recommended_for_type(type.c_str()), true, seen, apps);
    TakeApps(g_app_info_get_all_for_type(type.c_str()), false, seen, apps);
    return apps;
}

bool OpenWithApplication(const std::string& appId, const std::vector<std::string>& paths,
                         std::string* error, std::string* detail) {
    if (!AllPathsFit(paths, error, detail))
        return false;
    // Gives null when no desktop file with this id can be loaded, which is reported with the id as
    // the detail.
    GDesktopAppInfo* app = g_desktop_app_info_new(appId.c_str());
    if (app == nullptr) {
        if (error != nullptr)
            *error = "программа не установлена";
        if (detail != nullptr)
            *detail = appId;
        return false;
    }
    GList* files = nullptr;
    // Prepending while walking backwards keeps the original order without searching for the list's
    // end each time: for {a, b, c} the list grows as c, then b c, then a b c.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        files = g_list_prepend(files, g_file_new_for_path(AbsolutePath(*it).c_str()));
    GError* gerror = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(app), files, nullptr, &gerror);
    if (!launched)
        TakeError(gerror, error, detail);
    // Runs on success and failure alike; the list holds the only references to the GFile objects
    // made above.
    g_list_free_full(files, g_object_unref);
    g_object_unref(app);
    return launched;
}
