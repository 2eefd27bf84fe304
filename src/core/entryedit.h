#pragma once
// Moving one entry into the edit dialog's model and back.

#include "datetime.h"
#include "editmodel.h"
#include "pet.h"
#include "pettable.h"

#include <optional>
#include <string>
#include <string_view>

namespace furwatch {

inline constexpr const char* PetLimitMessage =
    "Furwatch does not support more than 200 pet entries.";
inline constexpr const char* SelectEntryMessage = "Select a pet entry to edit.";

/// The dialog's date text of a serial: month/day/year without leading zeros ("7/4/1995").
std::string EditDateText(TDateTime value);
/// The dialog's time text of a serial: hour:minute:second without leading zeros ("9:5:7");
/// the milliseconds are dropped.
std::string EditTimeText(TDateTime value);

/// Fills the dialog from an entry, in the dialog's field order; `statusText` is the text
/// the grid shows in the entry's status column.
void FillEditModel(TEditModel& model, const TPet& pet, std::string_view statusText);

/// The entry as the dialog's fields make it: texts cut to 255 bytes, the birth date and
/// time from the date and time texts, the status from an edited status text that names one
/// (StatusFromText); a status text left as it was shown, or one that names none (the close
/// command skips OK's check), keeps `pet.Status`. Throws EConvertError when the date and
/// time do not parse.
TPet EditedPet(const TEditModel& model, const TPet& pet);

/// The copy-back after the dialog has closed: when the changed-flag is set, entry i becomes
/// EditedPet whole and Modified is set, and the result is true. When the date and time do
/// not parse the EConvertError goes to the caller with the entry and Modified untouched.
bool ApplyEdit(TState& state, int i, const TEditModel& model);

/// Appends a new entry when the table has room, sets Modified and returns true; false when
/// it holds MaxPets entries. Throws EOutOfMemory with PetCount and Modified unchanged when no
/// storage can be had.
bool AddEntry(TState& state, TClock& clock);

} // namespace furwatch
