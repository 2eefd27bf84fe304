#pragma once
// One value of the list's CSV form, read into an entry, or why it cannot be.

#include "pet.h"
#include "petcsvcolumns.h"

#include <optional>
#include <string>
#include <string_view>

namespace furwatch {

/// Reads `text` as the value of `column` into `pet`. Texts: UTF-8 that Windows-1252 can hold
/// in at most 255 bytes; status: Alive, Dead or Gone in any letter case, or 0 to 255; birth:
/// a form of ParseBirthTextLoosely; quantities: whole numbers; price: at most two decimals;
/// tax rate: at most one; every number within signed 16 bits (price in cents, rate in
/// tenths). With `decimalComma` a comma as well as a point marks the decimals of the price
/// and the rate. Returns nothing when the value is stored, else the reason, which quotes the
/// text and says what is accepted.
std::optional<std::string> StorePetCsvValue(TPet& pet, TPetCsvColumn column, std::string_view text,
                                            bool decimalComma);

} // namespace furwatch
