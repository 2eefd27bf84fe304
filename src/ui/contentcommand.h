#pragma once
// An import on the undo stack: the whole list changes places with what it replaced.

#include "ui/entrycommand.h"
#include "ui/listdocument.h"

#include <QUndoCommand>

namespace furwatch {

/// Pushed after the import it stands for, so its first redo does nothing; undo and redo
/// each put the other list back, with its file, title and flag, and make entry 1 current.
class TContentCommand final : public QUndoCommand {
public:
    TContentCommand(const QString& text, TListDocument& document, TMakeCurrent makeCurrent,
                    TListContent replaced);

    void redo() override;
    void undo() override;

private:
    void Swap();

    TListDocument& Document_;
    TMakeCurrent MakeCurrent_;
    TListContent Other_; ///< the list that undo or redo brings back
    bool SkipRedo_ = true;
};

} // namespace furwatch
