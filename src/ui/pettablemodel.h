#pragma once
// The pet list grid's model, laid out by the rows of gridrows.h.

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

/// Eleven text columns over the table, no titles shown (their names only for assistive
/// tools), nothing editable. Refill follows the
/// table by inserting or removing rows at the end and telling which rows' texts changed; it
/// never resets, so the view keeps its current cell, selection, hidden rows and column
/// widths. The status cells show the table's StatusTexts.
class TPetTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    /// Starts with the header band and one blank row, as the grid did before the first
    /// refill.
    explicit TPetTableModel(const TDateTimeForm& form, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// GridRowCount(PetCount) rows, each entry's row its texts and its status text.
    void Refill(const TState& state);

private:
    struct TRow {
        std::optional<TPet> Entry; ///< what the row shows; none for a blank row
        QString Status;            ///< the status cell; null while it shows none
        /// The row's texts, made when first asked for.
        mutable std::optional<std::array<QString, GridColumns>> Texts;
    };
    const std::array<QString, GridColumns>& TextsOf(const TRow& row) const;

    TDateTimeForm Form_;
    std::vector<TRow> Rows_;
};

} // namespace furwatch
