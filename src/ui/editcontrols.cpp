#include "ui/editcontrols.h"

#include "core/cp1252.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

namespace furwatch {

QValidator::State TCp1252Validator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    bool dropped = false;
    for (qsizetype at = 0; at < input.size();) {
        const char32_t code = input.at(at).isHighSurrogate() && at + 1 < input.size()
                                  ? QChar::surrogateToUcs4(input.at(at), input.at(at + 1))
                                  : input.at(at).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        if (UnicodeToCp1252(code)) {
            kept += input.mid(at, width);
        } else {
            dropped = true;
            if (at < pos)
                keptPos -= int(std::min<qsizetype>(width, pos - at));
        }
        at += width;
    }
    if (dropped) {
        QApplication::beep();
        input = kept;
        pos = keptPos;
    }
    return Acceptable;
}

TQuantityEdit::TQuantityEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 10000);
    setValue(1);
    lineEdit()->setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus); // the wheel neither steps it nor moves the focus here
}

void TQuantityEdit::stepBy(int steps) {
    // Qt makes a step taken with Ctrl held (key, arrow click or wheel) ten steps.
    QSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0);
}

void TQuantityEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        QSpinBox::keyPressEvent(event);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept(); // steps are 1, by arrows only
        return;
    default:
        break;
    }
    if (!event->text().isEmpty()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TQuantityEdit::wheelEvent(QWheelEvent* event) {
    // Scrolling over the dialog must not change a quantity unnoticed.
    event->ignore();
}

TFocusGroupBox::TFocusGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TFocusGroupBox::focusInEvent(QFocusEvent* event) {
    // QGroupBox passes the focus on to a child; this one keeps it.
    QWidget::focusInEvent(event);
}

} // namespace furwatch
