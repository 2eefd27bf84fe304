#include "ui/icontheme.h"

#include <QIcon>
#include <QStringList>

namespace furwatch {

namespace {

QStringList OwnSearchPaths() {
    return {QStringLiteral(":/icons")};
}

} // namespace

void SearchIconThemesOnlyWhereOwn() {
    const QString theme = QIcon::themeName();
    // An empty list would mean the system's folders again: the program's resources, which hold
    // no theme, are all that is left to search.
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeSearchPaths(OwnSearchPaths());
}

bool SearchesOnlyOwnIconThemes() {
    return QIcon::themeSearchPaths() == OwnSearchPaths();
}

} // namespace furwatch
