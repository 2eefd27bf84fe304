#pragma once
// The pet list grid's model: row i shows entry i; row 0 is the header band and never an
// entry.

#include "core/datetimeform.h"
#include "core/pet.h"
#include "core/pettable.h"
#include "core/rowtexts.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace furwatch {

/// Eleven text columns over the table, no titles, nothing editable. Refill follows the
/// table by inserting or removing rows at the end and telling which rows' texts changed; it
/// never resets, so the view keeps its current cell, selection, hidden rows and column
/// widths. A row keeps the texts it showed: the status cell of an entry whose status byte is
/// none of the three shows what that row last held.
class TPetTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    /// Starts with two blank rows, as the grid did before the first refill.
    explicit TPetTableModel(const TDateTimeForm& form, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// PetCount + 1 rows, row i the texts of entry i.
    void Refill(const TState& state);
    /// The text in the status column of `row`; empty for a row that never showed one.
    QString StatusText(int row) const;

private:
    struct TRow {
        std::optional<TPet> Entry; ///< what the row shows; none for a blank row
        QString Status;            ///< the status cell, kept across odd status bytes
        /// The row's texts, made when first asked for.
        mutable std::optional<std::array<QString, GridColumns>> Texts;
    };
    const std::array<QString, GridColumns>& TextsOf(const TRow& row) const;

    TDateTimeForm Form_;
    std::vector<TRow> Rows_;
};

} // namespace furwatch
