/*
 * Switches to a fallback icon theme only if none beyond hicolor is set; once it has done so,
 * further calls return at the first check.
 */
#include "lists/IconTheme.h"

#include <QIcon>
#include <QStringList>

void EnsureIconTheme() {
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QLatin1String("hicolor"))
        return;
    const QString systemIcons = QStringLiteral("/usr/share/icons");
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(systemIcons)) {
        paths.append(systemIcons);
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}
