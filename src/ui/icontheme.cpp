#include "ui/icontheme.h"

#include <QIcon>
#include <QStringList>

namespace furwatch {

bool HasOwnIconTheme() {
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

void SearchIconThemesOnlyWhereOwn() {
    // An empty list would mean the system's folders again: the program's resources, which hold
    // no theme, are all that is left to search.
    if (!HasOwnIconTheme())
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
}

} // namespace furwatch
