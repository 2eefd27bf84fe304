#include "ui/stepspin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace furwatch {

TStepSpin::TStepSpin(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setValue(minimum);
    // Read-only text still steps by the buttons and arrow keys, and refuses paste, cut and
    // drops; the spin box itself must stay writable or stepping stops too.
    lineEdit()->setReadOnly(true);
}

void TStepSpin::stepBy(int steps) {
    QSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0);
}

void TStepSpin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // These would jump ten steps; the value moves one step at a time.
        event->accept();
        return;
    }
    if (IsTyping(*event)) {
        QApplication::beep();
        event->accept();
        KeyRefused();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TStepSpin::wheelEvent(QWheelEvent* event) {
    // Scrolling over the window must not change a number unnoticed.
    event->ignore();
}

} // namespace furwatch
