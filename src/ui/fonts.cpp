/*
 * Builds fonts sized in pixels, not points, so their size does not follow the screen's DPI.
 */
#include "ui/fonts.h"

#include <QString>
#include <QStringList>

namespace furwatch {

QFont SansFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont ArialFont(int pixels) {
    QFont font;
    // Tried in order; the style hint guides the choice when neither is installed.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

} // namespace furwatch
