#pragma once
// What a cell and a column head of the pet list grid share as assistive tools see them.

#include <QAccessible>
#include <QPointer>

namespace furwatch {

class TPetGridView;

/// A part of the grid with no object and no children of its own; the grid's table is its
/// parent.
class TAccessibleGridItem : public QAccessibleInterface {
public:
    explicit TAccessibleGridItem(TPetGridView* grid) : Grid_(grid) {}

    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<TPetGridView> Grid_;
};

} // namespace furwatch
