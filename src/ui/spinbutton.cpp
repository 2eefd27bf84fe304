#include "ui/spinbutton.h"

#include <QResizeEvent>
#include <QToolButton>

namespace furwatch {

namespace {

QToolButton* Half(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400); // Qt's default is 300
    button->setAutoRepeatInterval(100);
    return button;
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
    UpButton = Half(this, Qt::UpArrow);
    DownButton = Half(this, Qt::DownArrow);
    connect(UpButton, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(DownButton, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::resizeEvent(QResizeEvent* event) {
    const int upHeight = event->size().height() / 2;
    UpButton->setGeometry(0, 0, event->size().width(), upHeight);
    DownButton->setGeometry(0, upHeight, event->size().width(), event->size().height() - upHeight);
    QWidget::resizeEvent(event);
}

} // namespace furwatch
