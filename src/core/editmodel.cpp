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
    Texts[Index(TEditField::DateEdit)] = DateMask().Apply("");
    Texts[Index(TEditField::TimeEdit)] = TimeMask().Apply("");
    Texts[Index(TEditField::StatusEdit)] = *StatusText(psAlive);
}

const std::string& TEditModel::Text(TEditField field) const {
    return Texts[Index(field)];
}

int TEditModel::Value(TEditField field) const {
    return field == TEditField::NumberEdit ? Number : Calc;
}

void TEditModel::SetText(TEditField field, std::string_view text) {
    std::string wanted(text);
    if (field == TEditField::DateEdit)
        wanted = DateMask().Apply(text);
    else if (field == TEditField::TimeEdit)
        wanted = TimeMask().Apply(text);
    std::string& held = Texts[Index(field)];
    if (held == wanted)
        return;
    held = std::move(wanted);
    if (field == TEditField::StatusEdit)
        StatusEditChange();
    else
        NameEditChange();
    Changed(field);
}

void TEditModel::SetValue(TEditField field, int value) {
    int& held = field == TEditField::NumberEdit ? Number : Calc;
    value = std::clamp(value, MinQuantity, MaxQuantity);
    if (held == value)
        return;
    held = value;
    if (field == TEditField::NumberEdit)
        NumberEditChange();
    else
        CalcEditChange();
    Changed(field);
}

void TEditModel::PickStatus(std::string_view item) {
    SetText(TEditField::StatusEdit, item);
    StatusEditChange();
}

void TEditModel::Changed(TEditField field) {
    if (FieldChanged)
        FieldChanged(field);
}

void TEditModel::FormActivate() {
    SavedDateText = Text(TEditField::DateEdit);
    SavedTimeText = Text(TEditField::TimeEdit);
    SetText(TEditField::PriceEdit, Money(EditPrice));
    SetText(TEditField::TaxEdit, Taxes(EditTaxRate));
    EditChanged = false;
}

void TEditModel::PriceStep(int delta) {
    const int stepped = EditPrice + delta;
    // A step that would leave 0..32767 is not taken at all.
    if (delta > 0 ? stepped <= MaxEditPrice : stepped >= 0)
        EditPrice = static_cast<std::int16_t>(stepped);
    SetText(TEditField::PriceEdit, Money(EditPrice));
}

void TEditModel::RateStep(int delta) {
    const int stepped = EditTaxRate + delta;
    if (delta > 0 ? stepped <= MaxEditTaxRate : stepped >= 0)
        EditTaxRate = static_cast<std::int16_t>(stepped);
    SetText(TEditField::TaxEdit, Taxes(EditTaxRate));
}

void TEditModel::SpinPriceUpClick() {
    PriceStep(+1);
}
void TEditModel::SpinPriceDownClick() {
    PriceStep(-1);
}
void TEditModel::SpinTaxUpClick() {
    RateStep(+1);
}
void TEditModel::SpinTaxDownClick() {
    RateStep(-1);
}

void TEditModel::PriceEditKeyDown(int key, TShiftState) {
    switch (key) {
    case VK_RIGHT:
        PriceStep(+1);
        break;
    case VK_LEFT:
        PriceStep(-1);
        break;
    case VK_UP:
        PriceStep(+100);
        break;
    case VK_DOWN:
        PriceStep(-100);
        break;
    default:
        break;
    }
}

void TEditModel::TaxEditKeyDown(int key, TShiftState) {
    if (key == VK_UP)
        RateStep(+1);
    else if (key == VK_DOWN)
        RateStep(-1);
}

bool TEditModel::OKBtnClick(const TMessageSink& message) {
    try {
        ParseDateTimeText(Text(TEditField::DateEdit) + " " + Text(TEditField::TimeEdit));
        return true;
    } catch (const EConvertError&) {
    }
    message(InvalidDateTimeMessage);
    SetText(TEditField::DateEdit, SavedDateText);
    SetText(TEditField::TimeEdit, SavedTimeText);
    return false;
}

} // namespace furwatch
