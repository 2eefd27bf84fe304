/*
 * Stacks two arrow buttons that fill the widget and passes their clicks on as UpClick and
 * DownClick; it keeps no value, so the receiver does the stepping.
 */
#include "ui/spinbutton.h"

#include <QResizeEvent>
#include <QToolButton>

namespace furwatch {

namespace {

QToolButton* Half(QWidget* parent, const char* objectName, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setArrowType(arrow);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Each repeat emits clicked again, so holding a half needs no timer here.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400); // Qt's default is 300
    button->setAutoRepeatInterval(100);
    return button;
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
    UpHalf_ = Half(this, "UpHalf", Qt::UpArrow);
    DownHalf_ = Half(this, "DownHalf", Qt::DownArrow);
    connect(UpHalf_, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(DownHalf_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::NameHalves(const QString& up, const QString& down) {
    UpHalf_->setAccessibleName(up);
    DownHalf_->setAccessibleName(down);
}

void TSpinButton::resizeEvent(QResizeEvent* event) {
    // The lower half takes the odd pixel: a height of 21 gives 10 and 11, leaving no gap.
    const int upHeight = event->size().height() / 2;
    UpHalf_->setGeometry(0, 0, event->size().width(), upHeight);
    DownHalf_->setGeometry(0, upHeight, event->size().width(), event->size().height() - upHeight);
    QWidget::resizeEvent(event);
}

} // namespace furwatch
