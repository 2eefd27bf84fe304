#pragma once
// The print command's window side: the preview, from the print module loaded on first use.

#include "core/listprintout.h"

class QWidget;

namespace furwatch {

/// Shows the print preview of `printout` modal over `parent`. The print module is loaded at
/// the first call, from beside the program or from the installed library folder; a module
/// that cannot be loaded throws Exception, and nothing is shown.
void ShowPrintPreview(QWidget* parent, const TListPrintout& printout);

} // namespace furwatch
