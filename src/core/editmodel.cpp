#include "core/editmodel.h"

#include "core/editmask.h"
#include "core/error.h"
#include "core/money.h"
#include "core/parsedatetime.h"
#include "core/pet.h"

#include <algorithm>

namespace furwatch {

namespace {

std::size_t Index(TEditField field) {
    return static_cast<std::size_t>(field);
}

} // namespace

TEditModel::TEditModel() {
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
    std::string wanted(text);
    if (field == TEditField::BirthDate)
        wanted = DateMask().Apply(text);
    else if (field == TEditField::BirthTime)
        wanted = TimeMask().Apply(text);
    std::string& held = Texts[Index(field)];
    if (held == wanted)
        return;
    held = std::move(wanted);
    MarkChanged();
    Notify(field);
}

void TEditModel::SetValue(TEditField field, int value) {
    int& held = field == TEditField::Actual ? Number : Calc;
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
}

void TEditModel::Notify(TEditField field) {
    if (FieldSink)
        FieldSink(field);
}

void TEditModel::Activate() {
    SavedDate = Text(TEditField::BirthDate);
    SavedTime = Text(TEditField::BirthTime);
    SetText(TEditField::Price, Money(EditPrice));
    SetText(TEditField::TaxRate, Taxes(EditTaxRate));
    EditChanged = false;
}

void TEditModel::StepPrice(int cents) {
    const int stepped = EditPrice + cents;
    // A step that would leave 0..32767 is not taken at all; a price below 0 from a list
    // file made elsewhere may still step up.
    if (cents > 0 ? stepped <= MaxEditPrice : stepped >= 0)
        EditPrice = static_cast<std::int16_t>(stepped);
    SetText(TEditField::Price, Money(EditPrice));
}

void TEditModel::StepTaxRate(int tenths) {
    const int stepped = EditTaxRate + tenths;
    // A rate above 1000 from a list file made elsewhere may still step down.
    if (tenths > 0 ? stepped <= MaxEditTaxRate : stepped >= 0)
        EditTaxRate = static_cast<std::int16_t>(stepped);
    SetText(TEditField::TaxRate, Taxes(EditTaxRate));
}

bool TEditModel::Validate(const TMessageSink& message) {
    try {
        ParseDateTimeText(Text(TEditField::BirthDate) + " " + Text(TEditField::BirthTime));
        return true;
    } catch (const EConvertError&) {
    }
    message(InvalidDateTimeMessage);
    SetText(TEditField::BirthDate, SavedDate);
    SetText(TEditField::BirthTime, SavedTime);
    return false;
}

} // namespace furwatch
