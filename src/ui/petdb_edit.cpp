#include "ui/petdb.h"

#include "core/entryedit.h"
#include "ui/boxes.h"
#include "ui/petedit.h"
#include "ui/qtext.h"

namespace furwatch {

void TForm1::AddButtonClick() {
    if (!AddEntry(State, Clock_))
        Boxes_.ShowMessage(QString::fromLatin1(PetLimitMessage));
    SLUpdate();
    SetCurrentRow(State.PetCount);
    Modulify(State.PetCount);
}

void TForm1::EditButtonClick() {
    const int i = CurrentRow();
    // After an empty list the grid's row 0 can be current, and it is no entry.
    if (i < 1 || i > State.PetCount) {
        Boxes_.ShowMessage(QString::fromLatin1(SelectEntryMessage));
        return;
    }
    Modulify(i);
}

void TForm1::Modulify(int i) {
    TEditModel& model = EditForm->Model();
    FillEditModel(model, State.Pets[i], ToCp1252(StatusCellText(i)));
    EditForm->ShowModal();
    // An edit whose date and time do not parse fails here whole, before anything changed.
    if (ApplyEdit(State, i, model))
        SLUpdate();
}

} // namespace furwatch
