/*
 * Sets the range to 1 to 10000 and sorts keys into typing and the rest for TStepSpin.
 */
#include "ui/quantityedit.h"

#include <QKeyEvent>

namespace furwatch {

TQuantityEdit::TQuantityEdit(QWidget* parent) : TStepSpin(1, 10000, parent) {
    // Tab and clicks give focus, the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
}

bool TQuantityEdit::IsTyping(const QKeyEvent& event) const {
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false; // steps, focus moves and the dialog's buttons
    default:
        // Ctrl+A carries a control character, so it counts.
        return !event.text().isEmpty();
    }
}

} // namespace furwatch
