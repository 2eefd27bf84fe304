/*
 * Carries out one list change in either direction through a single routine, which alters the
 * document first and then has the window make a row current.
 */
#include "ui/entrycommand.h"

#include "ui/listdocument.h"

#include <algorithm>

namespace furwatch {

TEntryCommand::TEntryCommand(const QString& text, TListDocument& document, TMakeCurrent makeCurrent,
                             TEntryChange redo, TEntryChange undo, bool done)
    : QUndoCommand(text), Document_(document), MakeCurrent_(std::move(makeCurrent)),
      Redo_(std::move(redo)), Undo_(std::move(undo)), SkipRedo_(done) {}

void TEntryCommand::redo() {
    // QUndoStack::push calls redo at once, so a change already made must skip that call; clearing
    // the flag lets later redos run.
    if (SkipRedo_) {
        SkipRedo_ = false;
        return;
    }
    Make(Redo_);
}

void TEntryCommand::undo() {
    Make(Undo_);
}

void TEntryCommand::Make(const TEntryChange& change) {
    switch (change.Kind) {
    case TEntryChange::Remove:
        // The count is read after the removal: deleting entry 5 of 5 selects 4, and deleting the
        // only entry passes 0.
        Document_.RemoveEntry(change.Entry);
        // The row of the same number, or the new last one.
        MakeCurrent_(std::min<int>(change.Entry, Document_.State().PetCount));
        return;
    case TEntryChange::Insert:
        Document_.InsertEntry(change.Entry, change.Pet, change.Shown);
        break;
    case TEntryChange::Replace:
        Document_.ReplaceEntry(change.Entry, change.Pet, change.Shown);
        break;
    }
    MakeCurrent_(change.Entry);
}

} // namespace furwatch
