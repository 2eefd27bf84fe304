#pragma once
// The entries the window tests fill their lists with, and what a list of them looks like.

#include "core/datetime.h"
#include "core/pet.h"
#include "core/pettable.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace furwatch::test {

/// 10 March 2000, 14:00: the moment the window's clock shows unless a test says otherwise.
inline constexpr TDateTime March10At14 = 730189.0 + 14.0 / 24;

/// Noon of 10 March 1996: a birthday on the day of March10At14.
inline constexpr TDateTime March10In1996 = 728728.5;

/// An entry from the "Shop" of one animal, priced $1.00 at 5%.
TPet Pet(const std::string& name, TDateTime born = March10In1996, TPetStatus status = psAlive,
         std::int16_t actual = 1);

/// An entry whose every field differs from a new one's, born with milliseconds.
TPet Rex();

/// The bytes of a list file holding the table's entries.
std::vector<std::uint8_t> TableBytes(const TState& state);

/// The main window's title on the list file `fileName`.
QString Title(const std::string& fileName);

} // namespace furwatch::test
