#pragma once
// A day count of the reminder options, 1 to 10.

#include "ui/stepspin.h"

namespace furwatch {

/// 1 to 10 in steps of 1, starting at 1; no wrapping at the ends. Backspace, Delete and
/// printable keys are refused; Ctrl combinations (copy) are left to the box.
class TDaysSpin final : public TStepSpin {
    Q_OBJECT

public:
    explicit TDaysSpin(QWidget* parent = nullptr);

signals:
    /// A typed key was refused (after the beep).
    void Refused();

protected:
    bool IsTyping(const QKeyEvent& event) const override;
    void KeyRefused() override { emit Refused(); }
};

} // namespace furwatch
