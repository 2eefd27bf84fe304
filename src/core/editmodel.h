#pragma once
// The edit dialog without its window: the field contents, the working price and rate, the
// changed-flag and one operation per event. The window only mirrors the fields into its
// controls and turns the user's actions into these calls.

#include "error.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace furwatch {

/// The dialog's fields.
enum class TEditField { Name, Source, BirthDate, BirthTime, Actual, Calc, Price, TaxRate, Status };

inline constexpr int MinQuantity = 1;
inline constexpr int MaxQuantity = 10000;
inline constexpr std::int16_t MaxEditPrice = 32767;
inline constexpr std::int16_t MaxEditTaxRate = 1000;

inline constexpr const char* InvalidDateTimeMessage = "You entered an invalid date or time.";

/// A price, rate or status text typed into the dialog that does not read, found at OK; the
/// message is "'<text>' is not a valid price" (tax rate, status).
class EInvalidField : public EConvertError {
public:
    EInvalidField(TEditField field, const std::string& message)
        : EConvertError(message), Field(field) {}
    TEditField Field;
};

class TEditModel {
public:
    using TFieldSink = std::function<void(TEditField field)>;
    using TMessageSink = std::function<void(const std::string& message)>;

    TEditModel();

    /// Text of a text field (every field but Actual and Calc), Windows-1252 bytes.
    /// The date and time fields read with each empty position as a blank (" 7/ 4/1995").
    const std::string& Text(TEditField field) const;
    /// Value of Actual or Calc.
    int Value(TEditField field) const;

    /// Sets a text field, as the program or the user's typing does. The date and time texts
    /// go into their masks first. A text that differs is a change: the field's change event
    /// runs and the field sink is told. A price or rate text set so is typed text, read at OK
    /// until the next step replaces it.
    void SetText(TEditField field, std::string_view text);
    /// Sets Actual or Calc; a value outside 1..10000 becomes the nearer bound. A
    /// value that differs is a change.
    void SetValue(TEditField field, int value);
    /// The user picked an item from the status list: a change even when the text stays.
    void PickStatus(std::string_view item);
    /// The user picked a status or the status text differs from the one at activation: only
    /// then does the text say what the status is to be.
    bool StatusEdited() const;

    /// Told after each change of a field's content, so the window can show it.
    void OnFieldChanged(TFieldSink sink) { FieldSink = std::move(sink); }

    // Working state, kept from one showing to the next.
    /// The working price in cents; the caller's filling sets it without showing it.
    std::int16_t Price() const { return EditPrice; }
    void SetPrice(std::int16_t cents) { EditPrice = cents; }
    /// The working tax rate in tenths of a percent; set like the price.
    std::int16_t TaxRate() const { return EditTaxRate; }
    void SetTaxRate(std::int16_t tenths) { EditTaxRate = tenths; }
    /// A field has changed since the dialog became ready.
    bool Changed() const { return EditChanged; }
    /// The date and time texts as they stood at activation.
    const std::string& SavedDateText() const { return SavedDate; }
    const std::string& SavedTimeText() const { return SavedTime; }

    /// Once per showing: saves the date and time texts, shows the price and rate texts and
    /// clears the changed-flag. (Placing the focus is the window's part.)
    void Activate();
    /// Sets the changed-flag.
    void MarkChanged() { EditChanged = true; }
    /// Clears the changed-flag, as Cancel and Esc do; the window's close command keeps it.
    void ClearChanged() { EditChanged = false; }
    /// Steps the price by `cents` when the result stays within 0..32767, and shows the
    /// price's text afresh whether or not the step was taken.
    void StepPrice(int cents);
    /// Steps the tax rate by `tenths` when the result stays within 0..1000, and shows the
    /// rate's text afresh whether or not the step was taken.
    void StepTaxRate(int tenths);
    /// The check at OK. Returns true when the dialog may close: then a typed price or rate
    /// text has become the working price or rate, a change where it differs. Returns false
    /// when the date and time do not parse: `message` has been shown "You entered an invalid
    /// date or time." and the saved date and time texts are back. Throws EInvalidField, with
    /// the price and rate untouched, for a typed price outside $0.00..$327.67, a typed rate
    /// outside 0.0%..100.0% or an edited status text that names no status (Money, Taxes,
    /// StatusFromText read them).
    bool Validate(const TMessageSink& message);

private:
    /// SetText without counting a price or rate text as typed; true when the text changed.
    bool Store(TEditField field, std::string_view text);
    /// The working value a price or rate box asks for at OK.
    std::int16_t Typed(TEditField field) const;
    void Notify(TEditField field);

    TFieldSink FieldSink;
    std::array<std::string, 9> Texts;
    int Number = MinQuantity;
    int Calc = MinQuantity;
    std::int16_t EditPrice = 0;
    std::int16_t EditTaxRate = 0;
    bool EditChanged = false;
    std::string SavedDate;
    std::string SavedTime;
    // Since the last step or the activation, the user's text in the box.
    bool PriceTyped = false;
    bool TaxRateTyped = false;
    // Since the activation.
    std::string SavedStatus;
    bool StatusPicked = false;
};

} // namespace furwatch
