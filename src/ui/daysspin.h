#pragma once
// A day-count spin edit whose number only steps: it cannot be typed into, pasted into or
// cut from.

#include <QSpinBox>

namespace furwatch {

class TDaysSpin final : public QSpinBox {
    Q_OBJECT

public:
    /// 1 to 10 in steps of 1, starting at 1; no wrapping at the ends.
    explicit TDaysSpin(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    /// A typed key was refused (after the beep).
    void Refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace furwatch
