#pragma once
// Button pictures that are looked up only when first drawn: loading the style's icons
// up front would cost start-up more than the whole window.

#include <QIcon>
#include <QStyle>

namespace furwatch {

/// The icon theme's `themeName`, or the style's `fallback` where the theme has none.
QIcon LazyIcon(const char* themeName, QStyle::StandardPixmap fallback);

} // namespace furwatch
