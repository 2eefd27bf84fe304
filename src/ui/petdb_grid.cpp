#include "ui/petdb.h"

#include "core/rowtexts.h"
#include "ui/qtext.h"

#include <QLabel>
#include <QTableWidget>

namespace furwatch {

void TForm1::SetUpGrid() {}

void TForm1::SLUpdate() {
    PDB->setRowCount(State.PetCount + 1);
    for (int i = 1; i <= State.PetCount; ++i) {
        const TRowTexts texts = RowTexts(State.Pets[i], Form_);
        for (int column = 0; column < GridColumns; ++column) {
            if (!texts[column])
                continue;
            auto* item = PDB->item(i, column);
            if (!item) {
                item = new QTableWidgetItem;
                PDB->setItem(i, column, item);
            }
            item->setText(FromCp1252(*texts[column]));
        }
    }
    const TListTotals totals = ListTotals(State);
    TotPetLabel->setText(FromCp1252(totals.PetText));
    TotLabel1->setText(FromCp1252(totals.ExtendedText));
    TotLabel2->setText(FromCp1252(totals.TaxText));
    TotLabel3->setText(FromCp1252(totals.GrandText));
}

void TForm1::PDBMouseMove(int, int) {}
void TForm1::PDBKeyDown(int) {}
int TForm1::CurrentRow() const { return PDB->currentRow(); }
void TForm1::SetCurrentRow(int row) { PDB->setCurrentCell(row, PDB->currentColumn() < 0 ? 0 : PDB->currentColumn()); }
QString TForm1::StatusCellText(int row) const {
    const auto* item = PDB->item(row, 6);
    return item ? item->text() : QString();
}
bool TForm1::GridEventFilter(QObject*, QEvent*) { return false; }

} // namespace furwatch
