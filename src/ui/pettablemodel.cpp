/*
 * Holds one record per grid row and serves its texts to the view. Refill matches the rows to a new
 * state and announces just the rows that differ; data then asks TextsOf, which formats a row when
 * it is first read and keeps the result until Refill replaces the entry. The status text is kept
 * apart from the other columns' texts.
 */
#include "ui/pettablemodel.h"

#include "ui/gridrows.h"
#include "ui/qtext.h"

#include <string_view>

namespace furwatch {

// Starts with the rows of a one-entry list, so the grid can make entry 1's row current before the
// first Refill.
TPetTableModel::TPetTableModel(const TDateTimeForm& form, QObject* parent)
    : QAbstractTableModel(parent), Form_(form), Rows_(GridRowCount(1)) {}

int TPetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows_.size());
}

int TPetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColumns;
}

// The row must have an entry; data checks that before calling.
const std::array<QString, GridColumns>& TPetTableModel::TextsOf(const TRow& row) const {
    if (!row.Texts) {
        const TRowTexts texts = RowTexts(*row.Entry, Form_);
        std::array<QString, GridColumns> shown;
        for (int c = 0; c < GridColumns; ++c) {
            // A column without a text keeps its null string.
            if (texts[c])
                shown[c] = FromCp1252(*texts[c]);
        }
        row.Texts = std::move(shown);
    }
    return *row.Texts;
}

QVariant TPetTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const TRow& row = Rows_[index.row()];
    if (index.column() == StatusColumn)
        return row.Status.isNull() ? QVariant() : QVariant(row.Status);
    if (!row.Entry)
        return {};
    return TextsOf(row)[index.column()];
}

QVariant TPetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The header band shows no titles; assistive tools still hear each column's name.
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal && section >= 0 &&
        section < GridColumns) {
        const std::string_view name = GridColumnNames[section];
        return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    // Qt's own version would number the sections for the display role.
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

Qt::ItemFlags TPetTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The row count is settled first, each resize between its begin and end call because rowCount
// reads Rows_ directly. Neighbouring changed rows then share one signal: if rows 3, 4 and 6
// differ, unchanged row 5 closes the run 3 to 4 and row 7 closes 6.
void TPetTableModel::Refill(const TState& state) {
    const int wanted = GridRowCount(state.PetCount);
    const int held = rowCount();
    if (wanted > held) {
        beginInsertRows({}, held, wanted - 1);
        Rows_.resize(wanted);
        endInsertRows();
    } else if (wanted < held) {
        // The removed rows forget what they showed.
        beginRemoveRows({}, wanted, held - 1);
        Rows_.resize(wanted);
        endRemoveRows();
    }

    int firstChanged = -1;
    const auto tellChanged = [&](int end) {
        if (firstChanged >= 0)
            emit dataChanged(index(firstChanged, 0), index(end - 1, GridColumns - 1),
                             {Qt::DisplayRole});
        firstChanged = -1;
    };
    for (int i = 1; i <= state.PetCount; ++i) {
        const int r = RowOfEntry(i);
        const TPet& entry = state.Pets[i];
        const std::optional<std::string_view> status = state.StatusTexts.Text(i);
        const QString shownStatus = status ? FromCp1252(*status) : QString();
        TRow& row = Rows_[r];
        if (row.Entry && SameRecord(*row.Entry, entry) && row.Status == shownStatus) {
            tellChanged(r);
            continue;
        }
        row.Entry = entry;
        // Drops the formatted texts, or TextsOf would go on returning those of the former entry.
        row.Texts.reset();
        row.Status = shownStatus;
        if (firstChanged < 0)
            firstChanged = r;
    }
    // Closes a run that reaches the last entry, which no unchanged row has ended.
    tellChanged(wanted);
}

} // namespace furwatch
