#pragma once
// The program's faces. It was drawn for MS Sans Serif and Arial; the platform's sans-serif
// of the same pixel size keeps the layout where they are missing.

#include <QFont>

namespace furwatch {

/// The sans-serif face at `pixels` pixels high.
QFont SansFont(int pixels, bool bold = false);

/// Arial, or a face of the same metrics (Liberation Sans) where Arial is missing.
QFont ArialFont(int pixels);

} // namespace furwatch
