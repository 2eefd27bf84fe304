#include "core/entryedit.h"

#include "core/cp1252.h"
#include "core/parsedatetime.h"

namespace furwatch {

using std::to_string;

std::string EditDateText(TDateTime value) {
    const TDate date = DecodeDate(value);
    return to_string(date.Month) + "/" + to_string(date.Day) + "/" + to_string(date.Year);
}

std::string EditTimeText(TDateTime value) {
    const TTime time = DecodeTime(value);
    return to_string(time.Hour) + ":" + to_string(time.Min) + ":" + to_string(time.Sec);
}

void FillEditModel(TEditModel& model, const TPet& pet, std::string_view statusText) {
    model.SetText(TEditField::Name, pet.Name);
    model.SetText(TEditField::Source, pet.Source);
    model.SetText(TEditField::BirthDate, EditDateText(pet.BirthDate));
    model.SetText(TEditField::BirthTime, EditTimeText(pet.BirthDate));
    model.SetValue(TEditField::Actual, pet.Actual);
    model.SetValue(TEditField::Calc, pet.Calc);
    model.SetText(TEditField::Status, statusText);
    model.SetPrice(pet.Price);
    model.SetTaxRate(pet.TaxRate);
}

TPet EditedPet(const TEditModel& model, const TPet& pet) {
    TPet edited = pet;
    edited.Name = ShortText(model.Text(TEditField::Name));
    edited.Source = ShortText(model.Text(TEditField::Source));
    edited.BirthDate = ParseDateTimeText(model.Text(TEditField::BirthDate) + " " +
                                         model.Text(TEditField::BirthTime));
    edited.Actual = static_cast<std::int16_t>(model.Value(TEditField::Actual));
    edited.Calc = static_cast<std::int16_t>(model.Value(TEditField::Calc));
    // An untouched text keeps the status: an odd status byte shows no word of its own.
    if (const auto status = StatusFromText(model.Text(TEditField::Status));
        status && model.StatusEdited())
        edited.Status = *status;
    edited.Price = model.Price();
    edited.TaxRate = model.TaxRate();
    return edited;
}

bool ApplyEdit(TState& state, int i, const TEditModel& model) {
    if (!model.Changed())
        return false;
    TPet& entry = state.Pets[i];
    // Everything that can fail comes first, so a failed edit changes nothing.
    TPet edited = EditedPet(model, entry);
    entry = std::move(edited);
    state.Modified = true;
    return true;
}

bool AddEntry(TState& state, TClock& clock) {
    if (state.PetCount >= MaxPets)
        return false;
    NewPet(state, state.PetCount + 1, clock);
    ++state.PetCount;
    // The entry is in the list from here on, confirmed in the editor or not: a save must
    // write it and a close must ask about it.
    state.Modified = true;
    return true;
}

} // namespace furwatch
