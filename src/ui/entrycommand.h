#pragma once
// One undoable change of the list's entries.

#include "core/pet.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <optional>

namespace furwatch {

class TListDocument;

/// A change of one entry of the list, and how the window shows it.
struct TEntryChange {
    enum TKind { Remove, Insert, Replace };
    TKind Kind = Replace;
    int Entry = 1;
    TPet Pet{}; ///< what Insert and Replace put there
    /// The status whose word its grid row shows, kept for an entry whose own is odd.
    std::optional<TPetStatus> Shown{};
};

/// After a change the window makes the row of an entry current.
using TMakeCurrent = std::function<void(int entry)>;

/// An Add, a confirmed edit or a Delete on the undo stack: redo makes one change, undo the
/// other. A command pushed after its change was made skips its first redo.
class TEntryCommand final : public QUndoCommand {
public:
    TEntryCommand(const QString& text, TListDocument& document, TMakeCurrent makeCurrent,
                  TEntryChange redo, TEntryChange undo, bool done);

    void redo() override;
    void undo() override;

private:
    void Make(const TEntryChange& change);

    TListDocument& Document_;
    TMakeCurrent MakeCurrent_;
    TEntryChange Redo_;
    TEntryChange Undo_;
    bool SkipRedo_;
};

} // namespace furwatch
