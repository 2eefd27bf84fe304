/*
 * Sizes the header band by its sections' length and one row pitch.
 */
#include "ui/petgridheader.h"

#include "ui/petgridview.h"

namespace furwatch {

QSize TPetGridHeader::sizeHint() const {
    return {length(), TPetGridView::RowPitch};
}

} // namespace furwatch
