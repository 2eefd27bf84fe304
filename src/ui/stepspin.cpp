#include "ui/stepspin.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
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

void TStepSpin::contextMenuEvent(QContextMenuEvent* event) {
    // The number changes only by the arrows and the Up and Down keys, not by a menu. The
    // read-only text's own menu ends in its Select All, which gives way to the spin box's,
    // as in Qt's menu.
    QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (!menu)
        return;
    auto* selectAllOfSpin =
        new QAction(QCoreApplication::translate("QAbstractSpinBox", "&Select All"), menu);
    selectAllOfSpin->setShortcut(QKeySequence::SelectAll);
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty() && !actions.back()->isSeparator()) {
        menu->insertAction(actions.back(), selectAllOfSpin);
        menu->removeAction(actions.back());
    } else {
        menu->addAction(selectAllOfSpin);
    }
    const QPoint at =
        event->reason() == QContextMenuEvent::Mouse
            ? event->globalPos()
            : mapToGlobal(QPoint(event->pos().x(), 0)) + QPoint(width() / 2, height() / 2);
    const QAction* chosen = menu->exec(at);
    if (menu && chosen == selectAllOfSpin)
        selectAll();
    delete menu.data();
    event->accept();
}

} // namespace furwatch
