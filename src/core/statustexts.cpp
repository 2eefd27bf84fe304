/*
 * Remembers for each grid row the last status that had a word, and makes the text from it on
 * request. Rows count from 1 and the vector from 0, hence i - 1 throughout; reading a row out of
 * range gives nothing, and changing one does nothing.
 */
#include "core/statustexts.h"

#include "core/pettable.h"

namespace furwatch {

void TStatusTexts::Follow(const TPets& pets, int count) {
    // New rows start empty, while kept rows hold their old status for the loop to replace or
    // leave.
    Shown_.resize(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const TPetStatus status = pets[i].Status;
        if (StatusText(status))
            Shown_[static_cast<std::size_t>(i - 1)] = status;
    }
}

std::optional<std::string_view> TStatusTexts::Text(int i) const {
    if (i < 1 || i > static_cast<int>(Shown_.size()) || !Shown_[static_cast<std::size_t>(i - 1)])
        return std::nullopt;
    return StatusText(*Shown_[static_cast<std::size_t>(i - 1)]);
}

std::optional<TPetStatus> TStatusTexts::Shown(int i) const {
    if (i < 1 || i > static_cast<int>(Shown_.size()))
        return std::nullopt;
    return Shown_[static_cast<std::size_t>(i - 1)];
}

void TStatusTexts::Remove(int i) {
    if (i >= 1 && i <= static_cast<int>(Shown_.size()))
        Shown_.erase(Shown_.begin() + (i - 1));
}

// One past the end appends: with 3 rows, 4 is accepted and 5 is ignored.
void TStatusTexts::Insert(int i, std::optional<TPetStatus> shown) {
    // Rows the grid has not shown yet have no text to move.
    if (i >= 1 && i <= static_cast<int>(Shown_.size()) + 1)
        Shown_.insert(Shown_.begin() + (i - 1), shown);
}

void TStatusTexts::Set(int i, std::optional<TPetStatus> shown) {
    if (i >= 1 && i <= static_cast<int>(Shown_.size()))
        Shown_[static_cast<std::size_t>(i - 1)] = shown;
}

} // namespace furwatch
