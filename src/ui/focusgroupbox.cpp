#include "ui/focusgroupbox.h"

#include <QFocusEvent>

namespace furwatch {

TFocusGroupBox::TFocusGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TFocusGroupBox::focusInEvent(QFocusEvent* event) {
    // QGroupBox passes the focus on to a child; this one keeps it, so its handler is skipped.
    QWidget::focusInEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace furwatch
