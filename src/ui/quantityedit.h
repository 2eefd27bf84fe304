#pragma once
// A quantity of the edit dialog, 1 to 10000.

#include "ui/stepspin.h"

namespace furwatch {

/// 1 to 10000, changed only by its arrows and the Up and Down keys in steps of 1; every key
/// that carries text is refused with a beep, Ctrl combinations included. The wheel neither
/// steps it nor moves the focus here.
class TQuantityEdit final : public TStepSpin {
    Q_OBJECT

public:
    explicit TQuantityEdit(QWidget* parent = nullptr);

protected:
    bool IsTyping(const QKeyEvent& event) const override;
};

} // namespace furwatch
