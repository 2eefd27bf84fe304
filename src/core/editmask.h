#pragma once
// Edit masks of the dialog's date and time fields, e.g. "!99/99/0000;1;_": "9" is a digit
// that may stay empty, "0" one that must be filled, other characters are fixed separators,
// "!" aligns a partly filled segment to the right, ";1" keeps the separators in the text
// and ";_" is the character that shows an empty position.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch {

class TEditMask {
public:
    enum class TSlot { Separator, OptionalDigit, RequiredDigit };

    explicit TEditMask(std::string_view mask);

    std::size_t Length() const { return Slots.size(); }
    TSlot Slot(std::size_t at) const { return Slots[at]; }
    /// The separator at a separator position.
    char SeparatorAt(std::size_t at) const { return Separators[at]; }
    char BlankChar() const { return Blank; }

    /// The text a field holds after `text` is set into it: each part of `text` between the
    /// separators goes into its segment, aligned right (or left without "!") with empty
    /// positions as blanks; a part that is too long keeps its characters nearest that side.
    /// Any character but a digit in a digit position is an empty position.
    std::string Apply(std::string_view text) const;
    /// How the field shows a text that Apply made: empty positions as BlankChar.
    std::string Shown(std::string_view text) const;
    /// True when every required digit position holds a digit.
    bool IsComplete(std::string_view text) const;

private:
    std::vector<TSlot> Slots;
    std::string Separators; // the separator at each position, '\0' at digit positions
    char Blank = ' ';
    bool AlignRight = false;
};

/// The masks of the date and time fields.
const TEditMask& DateMask();
const TEditMask& TimeMask();

} // namespace furwatch
