#include "ui/focusmarkstyle.h"

#include "core/contrast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace furwatch {

namespace {

TRgb Rgb(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

bool IsModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

// The same style as the application's, made anew: the proxy owns its base.
TFocusMarkStyle::TFocusMarkStyle() : QProxyStyle(QApplication::style()->name()) {}

void TFocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Views ask for it on their current item always, other controls once the keyboard
    // has moved the focus.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    const auto face = [option](QPalette::ColorRole role) {
        return Rgb(option->palette.color(role));
    };
    TRgb colour;
    if (option->state & State_Item) {
        // A cell of either state, with the grid lines and the neighbouring cells beside it.
        const auto gridLine = static_cast<QRgb>(styleHint(SH_Table_GridLineColor, option, widget));
        colour = MarkColour(
            {face(QPalette::Base), face(QPalette::Highlight), Rgb(QColor::fromRgba(gridLine))});
    } else {
        colour = MarkColour({face(QPalette::Window), face(QPalette::Button)});
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(colour.Red, colour.Green, colour.Blue), 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void TFocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabLabel || !tab || !(tab->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style draws a tab's focus frame itself, past this one; so the label goes
    // without it and the frame follows, where the base style puts its own.
    QStyleOptionTab label(*tab);
    label.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &label, painter, widget);
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(*tab);
    const int inset = 1 + pixelMetric(PM_DefaultFrameWidth, option, widget);
    frame.rect = tab->rect.adjusted(inset + 1, inset, -inset - 1, -inset);
    drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
}

bool TFocusMarkStyle::eventFilter(QObject* watched, QEvent* event) {
    // A key that the control takes means the user is on the keyboard, as a focus move by
    // Tab does. A modifier alone does not count; the window's shortcuts never get here.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        !IsModifier(static_cast<const QKeyEvent*>(event)->key())) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            widget->update();
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void UseFocusMark(QWidget& widget) {
    // Owned by the application, so that it outlives every widget that draws with it.
    static QPointer<TFocusMarkStyle> style;
    if (!style) {
        style = new TFocusMarkStyle;
        style->setParent(QCoreApplication::instance());
    }
    widget.setStyle(style);
    widget.installEventFilter(style);
}

} // namespace furwatch
