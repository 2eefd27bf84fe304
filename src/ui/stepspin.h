#pragma once
// A spin box whose number only steps: one step at a time by its arrows and the Up and Down
// keys, never typed, pasted or cut.

#include <QSpinBox>

namespace furwatch {

/// What the day counts and the quantities share: a one-step clamp within `minimum` to
/// `maximum`, PageUp and PageDown swallowed, the wheel ignored, read-only text and a beep
/// for a refused key. Which keys count as typing is the subclass's to say.
class TStepSpin : public QSpinBox {
    Q_OBJECT

public:
    /// Starts at `minimum`.
    TStepSpin(int minimum, int maximum, QWidget* parent);
    /// Qt makes a step taken with Ctrl held (key, arrow click or wheel) ten steps; these
    /// move one at a time.
    void stepBy(int steps) override;

protected:
    /// True for a key that would edit the number in an ordinary editor.
    virtual bool IsTyping(const QKeyEvent& event) const = 0;
    /// Runs after the beep of a refused key.
    virtual void KeyRefused() {}

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    /// Qt's menu without "Step up" and "Step down".
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace furwatch
