/*
 * Parses a mask into one slot per text position and uses the slots to lay out, show and check the
 * text of a field. Slots and Separators grow together and share their index, so position n of a
 * text made by Apply belongs to entry n of both. Shown and IsComplete go by position alone and
 * therefore expect such a text.
 */
#include "core/editmask.h"

#include "core/digits.h"

namespace furwatch {

TEditMask::TEditMask(std::string_view mask) {
    const std::size_t options = mask.find(';');
    const std::string_view body = mask.substr(0, options);
    if (options != std::string_view::npos) {
        // ";1;_": the second option is the blank character.
        const std::size_t blankAt = mask.find(';', options + 1);
        // Without a second option, or with nothing after its semicolon, Blank stays a space.
        if (blankAt != std::string_view::npos && blankAt + 1 < mask.size())
            Blank = mask[blankAt + 1];
    }
    for (char c : body) {
        if (c == '!') {
            // The mark takes no position: "!99/99/0000" makes ten slots.
            AlignRight = true;
        } else if (c == '9') {
            Slots.push_back(TSlot::OptionalDigit);
            Separators.push_back('\0');
        } else if (c == '0') {
            Slots.push_back(TSlot::RequiredDigit);
            Separators.push_back('\0');
        } else {
            Slots.push_back(TSlot::Separator);
            Separators.push_back(c);
        }
    }
}

std::string TEditMask::Apply(std::string_view text) const {
    std::string result(Slots.size(), ' ');
    std::size_t at = 0;
    std::size_t read = 0;
    while (at < Slots.size()) {
        if (Slots[at] == TSlot::Separator) {
            result[at] = Separators[at];
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < Slots.size() && Slots[end] != TSlot::Separator)
            ++end;
        // The part runs to the separator that follows the segment, or to the end.
        std::size_t partEnd = text.size();
        if (end < Slots.size()) {
            // Parts are cut at the separators and not by width, so "7/4/1995" becomes " 7/
            // 4/1995". If the separator is missing, the whole rest goes into this segment and
            // later ones stay blank.
            const std::size_t found = text.find(Separators[end], read);
            if (found != std::string_view::npos)
                partEnd = found;
        }
        std::string_view part = read < text.size() ? text.substr(read, partEnd - read) : "";
        const std::size_t width = end - at;
        // For two positions, "123" keeps "23" when aligned right and "12" otherwise. The cut also
        // keeps the writes below inside the segment.
        if (part.size() > width)
            part = AlignRight ? part.substr(part.size() - width) : part.substr(0, width);
        const std::size_t first = AlignRight ? end - part.size() : at;
        for (std::size_t k = 0; k < part.size(); ++k)
            if (IsDigit(part[k]))
                result[first + k] = part[k];
        // Steps over the separator, but never past the end of the text.
        read = partEnd < text.size() ? partEnd + 1 : text.size();
        at = end;
    }
    return result;
}

std::string TEditMask::Shown(std::string_view text) const {
    std::string shown(text);
    for (std::size_t at = 0; at < shown.size() && at < Slots.size(); ++at)
        if (Slots[at] != TSlot::Separator && shown[at] == ' ')
            shown[at] = Blank;
    return shown;
}

bool TEditMask::IsComplete(std::string_view text) const {
    // A blank optional digit passes, so " 7:30:00" is complete for the time mask; a text too short
    // to reach a required position is not.
    for (std::size_t at = 0; at < Slots.size(); ++at)
        if (Slots[at] == TSlot::RequiredDigit && (at >= text.size() || !IsDigit(text[at])))
            return false;
    return true;
}

const TEditMask& DateMask() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TEditMask mask("!99/99/0000;1;_");
    return mask;
}

const TEditMask& TimeMask() {
    static const TEditMask mask("!90:00:00;1;_");
    return mask;
}

} // namespace furwatch
