#include "ui/programicon.h"

namespace furwatch {

QIcon ProgramIcon() {
    return QIcon::fromTheme(QStringLiteral(FURWATCH_APP_ID),
                            QIcon(QStringLiteral(FURWATCH_ICON_RESOURCE)));
}

} // namespace furwatch
