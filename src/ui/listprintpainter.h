#pragma once
// The printed stock list laid out on pages.

#include "core/listprintout.h"

class QPagedPaintDevice;

namespace furwatch {

/// Paints `printout` on `device`, a page at a time: on each page the heading (the file name
/// and the date) and the column heads, then as many rows as fit; the totals after the last
/// row. No text is cut: a name or source wider than its share of the page wraps within its
/// column, and the row grows to hold it.
void PaintListPrintout(const TListPrintout& printout, QPagedPaintDevice& device);

} // namespace furwatch
