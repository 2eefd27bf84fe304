#pragma once
// One cell of the pet list grid as assistive tools see it.

#include "ui/accessiblegriditem.h"

#include <QPersistentModelIndex>

namespace furwatch {

/// A data cell, numbered by the grid's table rows: the header band's hidden row is none of
/// them. Its column head names its column.
class TAccessibleGridCell final : public TAccessibleGridItem, public QAccessibleTableCellInterface {
public:
    TAccessibleGridCell(TPetGridView* grid, const QModelIndex& index);

    const QPersistentModelIndex& Index() const { return Index_; }

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPersistentModelIndex Index_;
};

} // namespace furwatch
