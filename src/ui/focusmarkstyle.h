#pragma once
// A focus mark that stands out against what lies around it.

#include <QProxyStyle>

class QWidget;

namespace furwatch {

/// The application's style with one change: the focus frame is a plain one-pixel line in
/// black or white, whichever contrasts more with the surfaces it can lie on (the cells of
/// either selection state and the grid lines beside an item; the window and button faces
/// elsewhere). The style's own frame is a faint tint of the selection colour. It shows when
/// the style would show its own: always on a view's current item while the view has the
/// focus, on other controls once the focus has moved by keyboard in their window; and also
/// once such a control has taken a key, such as an arrow key after a click.
class TFocusMarkStyle final : public QProxyStyle {
    Q_OBJECT

public:
    TFocusMarkStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Gives `widget` the focus mark: one style serves every such widget while the application
/// lives. Called after any other event filter of the widget that takes keys, since the
/// filter installed last sees an event first.
void UseFocusMark(QWidget& widget);

} // namespace furwatch
