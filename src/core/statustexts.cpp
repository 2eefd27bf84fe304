#include "core/statustexts.h"

#include "core/pettable.h"

namespace furwatch {

void TStatusTexts::Follow(const TPets& pets, int count) {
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

} // namespace furwatch
