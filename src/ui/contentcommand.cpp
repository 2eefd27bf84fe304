/*
 * Undoes and redoes a change of the whole list by one swap: Other_ holds whichever list the
 * document does not, so the same step serves both directions.
 */
#include "ui/contentcommand.h"

#include <algorithm>

namespace furwatch {

TContentCommand::TContentCommand(const QString& text, TListDocument& document,
                                 TMakeCurrent makeCurrent, TListContent replaced)
    : QUndoCommand(text), Document_(document), MakeCurrent_(std::move(makeCurrent)),
      Other_(std::move(replaced)) {}

void TContentCommand::redo() {
    if (SkipRedo_) {
        SkipRedo_ = false;
        return;
    }
    Swap();
}

void TContentCommand::undo() {
    Swap();
}

void TContentCommand::Swap() {
    Other_ = Document_.ReplaceContent(std::move(Other_));
    // Gives 0 instead of 1 when the list brought back is empty.
    MakeCurrent_(std::min<int>(1, Document_.State().PetCount));
}

} // namespace furwatch
