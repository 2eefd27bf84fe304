/*
 * Overrides the application's palette on one window with its style's own.
 */
#include "ui/lightpalette.h"

#include <QStyle>
#include <QWidget>

namespace furwatch {

void UseLightPalette(QWidget& window) {
    window.setPalette(window.style()->standardPalette());
}

} // namespace furwatch
