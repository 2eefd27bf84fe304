#pragma once
// The head of one column of the pet list grid as assistive tools see it.

#include "ui/accessiblegriditem.h"

namespace furwatch {

/// Named by the model's accessible header text; on the screen while the header band is.
class TAccessibleGridHead final : public TAccessibleGridItem {
public:
    TAccessibleGridHead(TPetGridView* grid, int column);

    int Column() const { return Column_; }

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override;

private:
    int Column_;
};

} // namespace furwatch
