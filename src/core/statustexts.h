#pragma once
// What the pet list grid shows in the status column of each entry's row.

#include "pet.h"

#include <optional>
#include <string_view>
#include <vector>

namespace furwatch {

class TPets;

/// The grid's memory of its status column, kept beside the table so that the editor reads
/// it without asking the view: the editor takes an entry's status from the text its row
/// shows, and the row of an entry whose status byte is none of the three keeps the text it
/// showed before. Row i is entry i's, so a command that moves entries can move their texts.
class TStatusTexts {
public:
    /// The rows follow entries 1..count as a refill of the grid leaves them: the rows beyond
    /// count are forgotten, an entry with one of the three statuses gives its row the word,
    /// and any other status leaves the row's text as it was (none for a new row).
    void Follow(const TPets& pets, int count);
    /// The text the row of entry i shows; none when it has never shown one.
    std::optional<std::string_view> Text(int i) const;
    /// The status whose word the row of entry i shows; none when it has never shown one.
    std::optional<TPetStatus> Shown(int i) const;
    /// Entry i leaves the list: the rows after it move up with their texts.
    void Remove(int i);
    /// An entry comes into the list as entry i, its row showing `shown`: the rows from i on
    /// move down with their texts.
    void Insert(int i, std::optional<TPetStatus> shown);
    /// The row of entry i shows `shown` until its entry's status says otherwise.
    void Set(int i, std::optional<TPetStatus> shown);

private:
    /// The status whose word each row shows, row i at i - 1.
    std::vector<std::optional<TPetStatus>> Shown_;
};

} // namespace furwatch
