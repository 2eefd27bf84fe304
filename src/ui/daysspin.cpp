/*
 * Sorts key presses into typing and the rest for a spin box whose value moves by single steps.
 */
#include "ui/daysspin.h"

#include <QKeyEvent>

namespace furwatch {

TDaysSpin::TDaysSpin(QWidget* parent) : TStepSpin(1, 10, parent) {
    setSingleStep(1);
    setWrapping(false);
}

bool TDaysSpin::IsTyping(const QKeyEvent& event) const {
    // Tested first, because neither key yields printable text for the last check to catch.
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace furwatch
