/*
 * Keeps the dialog's field contents beside the working price and tax rate, and moves values
 * between the two. Activate turns the working numbers into texts, so they must be set before it;
 * typing then changes only the text and marks it as typed. A step works on the number and replaces
 * the text, while Validate reads typed texts back into the numbers.
 */
#include "core/editmodel.h"

#include "core/cp1252.h"
#include "core/editmask.h"
#include "core/error.h"
#include "core/money.h"
#include "core/parsedatetime.h"
#include "core/pet.h"

#include <algorithm>
#include <optional>

namespace furwatch {

namespace {

// The enumerator's value is the place in Texts, so a field added to the enum needs a larger array.
std::size_t Index(TEditField field) {
    return static_cast<std::size_t>(field);
}

EInvalidField Invalid(TEditField field, const std::string& text, const char* what) {
    return {field, ShortText("'" + text + "' is not a valid " + what)};
}

} // namespace

TEditModel::TEditModel() {
    // Written straight into Texts, so the initial contents neither set the changed-flag nor reach
    // a sink.
    Texts[Index(TEditField::BirthDate)] = DateMask().Apply("");
    Texts[Index(TEditField::BirthTime)] = TimeMask().Apply("");
    Texts[Index(TEditField::Status)] = *StatusText(psAlive);
}

const std::string& TEditModel::Text(TEditField field) const {
    return Texts[Index(field)];
}

int TEditModel::Value(TEditField field) const {
    return field == TEditField::Actual ? Number : Calc;
}

void TEditModel::SetText(TEditField field, std::string_view text) {
    // Setting the text already held does not count as typing, so the box goes on giving the
    // working value without being parsed.
    if (!Store(field, text))
        return;
    if (field == TEditField::Price)
        PriceTyped = true;
    else if (field == TEditField::TaxRate)
        TaxRateTyped = true;
}

bool TEditModel::Store(TEditField field, std::string_view text) {
    std::string wanted(text);
    if (field == TEditField::BirthDate)
        wanted = DateMask().Apply(text);
    else if (field == TEditField::BirthTime)
        wanted = TimeMask().Apply(text);
    std::string& held = Texts[Index(field)];
    // The masked form is compared: "7/4/1995" set over " 7/ 4/1995" is no change.
    if (held == wanted)
        return false;
    // The new text is in place before Notify, so a sink that reads the field back gets it.
    held = std::move(wanted);
    MarkChanged();
    Notify(field);
    return true;
}

void TEditModel::SetValue(TEditField field, int value) {
    int& held = field == TEditField::Actual ? Number : Calc;
    // Bounded before the comparison, so 20000 set over 10000 changes nothing.
    value = std::clamp(value, MinQuantity, MaxQuantity);
    if (held == value)
        return;
    held = value;
    MarkChanged();
    Notify(field);
}

void TEditModel::PickStatus(std::string_view item) {
    SetText(TEditField::Status, item);
    MarkChanged();
    StatusPicked = true;
}

bool TEditModel::StatusEdited() const {
    return StatusPicked || Text(TEditField::Status) != SavedStatus;
}

void TEditModel::Notify(TEditField field) {
    if (FieldSink)
        FieldSink(field);
}

void TEditModel::Activate() {
    SavedDate = Text(TEditField::BirthDate);
    SavedTime = Text(TEditField::BirthTime);
    // Store is used so that these texts don't count as typed. It may set the changed-flag, which
    // is why that is cleared last.
    Store(TEditField::Price, Money(EditPrice));
    Store(TEditField::TaxRate, Taxes(EditTaxRate));
    PriceTyped = TaxRateTyped = false;
    SavedStatus = Text(TEditField::Status);
    StatusPicked = false;
    EditChanged = false;
}

void TEditModel::StepPrice(int cents) {
    // The sum is an int, so 32760 + 10 gives 32770 and is refused instead of wrapping in 16 bits.
    const int stepped = EditPrice + cents;
    // A step that would leave 0..32767 is not taken at all; a price below 0 from a list
    // file made elsewhere may still step up.
    if (cents > 0 ? stepped <= MaxEditPrice : stepped >= 0)
        EditPrice = static_cast<std::int16_t>(stepped);
    // A step starts from the working price, so a price typed since is dropped: with 500 held, a
    // step of 25 shows 525 whatever the box said.
    Store(TEditField::Price, Money(EditPrice));
    PriceTyped = false;
}

void TEditModel::StepTaxRate(int tenths) {
    // From 998 a step of 5 would give 1003, so the rate stays 998.
    const int stepped = EditTaxRate + tenths;
    // A rate above 1000 from a list file made elsewhere may still step down.
    if (tenths > 0 ? stepped <= MaxEditTaxRate : stepped >= 0)
        EditTaxRate = static_cast<std::int16_t>(stepped);
    Store(TEditField::TaxRate, Taxes(EditTaxRate));
    TaxRateTyped = false;
}

std::int16_t TEditModel::Typed(TEditField field) const {
    const std::string& text = Text(field);
    if (field == TEditField::Price) {
        // An untouched box returns the held value without a range check, so a price from outside
        // the limits can pass OK unchanged.
        if (!PriceTyped)
            return EditPrice;
        const std::optional<std::int32_t> cents = MoneyFromText(text);
        // The upper bound must be checked before the cast, as 32768 would not fit 16 bits.
        if (!cents || *cents > MaxEditPrice)
            throw Invalid(field, text, "price");
        return static_cast<std::int16_t>(*cents);
    }
    if (!TaxRateTyped)
        return EditTaxRate;
    const std::optional<std::int16_t> tenths = TaxesFromText(text);
    if (!tenths || *tenths > MaxEditTaxRate)
        throw Invalid(field, text, "tax rate");
    return *tenths;
}

bool TEditModel::Validate(const TMessageSink& message) {
    try {
        // Only whether the text parses matters here; the result is dropped. The try block ends
        // before the typed values are read, because EInvalidField is also an EConvertError and has
        // to reach the caller.
        ParseDateTimeText(Text(TEditField::BirthDate) + " " + Text(TEditField::BirthTime));
    } catch (const EConvertError&) {
        message(InvalidDateTimeMessage);
        // Going through SetText tells the sink, so the window shows the restored texts.
        SetText(TEditField::BirthDate, SavedDate);
        SetText(TEditField::BirthTime, SavedTime);
        return false;
    }
    // Everything is read before anything is kept, so a refusal leaves the working values.
    const std::int16_t price = Typed(TEditField::Price);
    const std::int16_t rate = Typed(TEditField::TaxRate);
    // A status text nobody edited is not checked, even if it names no status.
    if (StatusEdited() && !StatusFromText(Text(TEditField::Status)))
        throw Invalid(TEditField::Status, Text(TEditField::Status), "status");
    // Compared before the assignments below, which would erase the difference.
    if (price != EditPrice || rate != EditTaxRate)
        MarkChanged();
    EditPrice = price;
    EditTaxRate = rate;
    return true;
}

} // namespace furwatch
