#include "ui/programicon.h"

namespace furwatch {

namespace {

QIcon BuiltInIcon() {
    QIcon icon;
    for (const int size : {FURWATCH_WINDOW_ICON_SIZES}) {
        const QString name =
            QStringLiteral(FURWATCH_ICON_RESOURCE_FOLDER "/%1x%1/" FURWATCH_APP_ID ".png")
                .arg(size);
        // With its size given, the file is read only when that size is drawn.
        icon.addFile(name, QSize(size, size));
    }
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return QIcon::fromTheme(QStringLiteral(FURWATCH_APP_ID), BuiltInIcon());
}

} // namespace furwatch
