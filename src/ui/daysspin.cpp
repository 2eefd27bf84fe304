#include "ui/daysspin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace furwatch {

namespace {

// Keys that would edit the number in an ordinary editor.
bool IsTyping(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

TDaysSpin::TDaysSpin(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 10);
    setSingleStep(1);
    setValue(1);
    setWrapping(false);
    // Read-only text still steps by the buttons and arrow keys, and refuses paste, cut and
    // drops; the spin box itself must stay writable or stepping stops too.
    lineEdit()->setReadOnly(true);
}

void TDaysSpin::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // These would jump ten steps; the value moves one step at a time.
        event->accept();
        return;
    default:
        break;
    }
    if (IsTyping(*event)) {
        QApplication::beep();
        event->accept();
        emit Refused();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TDaysSpin::stepBy(int steps) {
    // Qt makes a step taken with Ctrl held ten steps; these move one at a time.
    QSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0);
}

void TDaysSpin::wheelEvent(QWheelEvent* event) {
    // Scrolling over the page must not change a day count unnoticed.
    event->ignore();
}

} // namespace furwatch
