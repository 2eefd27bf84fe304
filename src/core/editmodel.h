#pragma once
// The edit dialog without its window: the field contents, the working price and rate, the
// changed-flag and one operation per event. The window only mirrors the fields into its
// controls and turns the user's actions into these calls.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace furwatch {

/// The dialog's fields, named after their controls.
enum class TEditField {
    NameEdit,
    SourceEdit,
    DateEdit,
    TimeEdit,
    NumberEdit,
    CalcEdit,
    PriceEdit,
    TaxEdit,
    StatusEdit
};

inline constexpr int MinQuantity = 1;
inline constexpr int MaxQuantity = 10000;
inline constexpr std::int16_t MaxEditPrice = 32767;
inline constexpr std::int16_t MaxEditTaxRate = 1000;

inline constexpr const char* InvalidDateTimeMessage = "You entered an invalid date or time.";

class TEditModel {
public:
    using TFieldSink = std::function<void(TEditField field)>;
    using TMessageSink = std::function<void(const std::string& message)>;

    TEditModel();

    /// Text of a text field (every field but NumberEdit and CalcEdit), Windows-1252 bytes.
    /// The date and time fields read with each empty position as a blank (" 7/ 4/1995").
    const std::string& Text(TEditField field) const;
    /// Value of NumberEdit or CalcEdit.
    int Value(TEditField field) const;

    /// Sets a text field, as the program or the user's typing does. The date and time texts
    /// go into their masks first. A text that differs is a change: the field's change event
    /// runs and FieldChanged is told.
    void SetText(TEditField field, std::string_view text);
    /// Sets NumberEdit or CalcEdit; a value outside 1..10000 becomes the nearer bound. A
    /// value that differs is a change.
    void SetValue(TEditField field, int value);
    /// The user picked an item from the status list: a change even when the text stays.
    void PickStatus(std::string_view item);

    /// Told after each change of a field's content, so the window can show it.
    TFieldSink FieldChanged;

    // Working state, kept from one showing to the next.
    std::int16_t EditPrice = 0;   ///< cents
    std::int16_t EditTaxRate = 0; ///< tenths of a percent
    bool EditChanged = false;
    std::string SavedDateText;
    std::string SavedTimeText;

    /// Once per showing: saves the date and time texts, shows the price and rate texts and
    /// clears EditChanged. (Placing the focus is the window's part.)
    void Activate();
    /// A field has changed since the dialog became ready: sets EditChanged.
    void MarkChanged() { EditChanged = true; }
    /// Steps EditPrice by `cents` when the result stays within 0..32767, and shows the
    /// price's text afresh whether or not the step was taken.
    void StepPrice(int cents);
    /// Steps EditTaxRate by `tenths` when the result stays within 0..1000, and shows the
    /// rate's text afresh whether or not the step was taken.
    void StepTaxRate(int tenths);
    /// The date and time check. Returns true when the dialog may close; otherwise `message`
    /// has been shown "You entered an invalid date or time." and the saved date and time
    /// texts are back.
    bool Validate(const TMessageSink& message);
    /// Cancel and Esc: clears EditChanged. The window's close command keeps it.
    void Cancel() { EditChanged = false; }

private:
    void Notify(TEditField field);

    std::array<std::string, 9> Texts;
    int Number = MinQuantity;
    int Calc = MinQuantity;
};

} // namespace furwatch
