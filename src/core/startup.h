#pragma once
// The start-up rules, once for both programs: the settings from "pet.dat", then the list they
// record or a first-run list of one new entry. Each program keeps its own policy on the
// outcomes (the window shows failures and goes on, furwatch-cli fails).

#include "core/datetime.h"
#include "core/error.h"
#include "core/pettable.h"

#include <functional>
#include <optional>
#include <string>

namespace furwatch {

/// What start-up reads.
struct TStartupRequest {
    /// The settings file: "pet.dat" of the start folder (the window makes it absolute first),
    /// or one the user named.
    std::string SettingsPath{};
    /// True where a settings file must be there (one the user named): it is read even when
    /// it is no regular file, so that a missing one fails ("File not found") instead of
    /// counting as a first run.
    bool SettingsRequired = false;
    /// A list the user named, in place of the one the settings record; it is loaded whatever
    /// it is, so that a missing one fails with its own message.
    std::optional<std::string> ListPath{};
    /// The window's file argument: the named list becomes FileName, so a name longer than a
    /// short text fails "Invalid filename"; when it fails to load (a missing one included),
    /// the failure goes to `failed` and start-up goes on as if none had been named, so the
    /// recorded list stays.
    bool NamedListFallsBack = false;
    /// True where the recorded list must be there: it is loaded even when it is no regular
    /// file, so that a missing one fails with its own message instead of counting as Missing.
    bool ListRequired = false;
};

enum class TSettingsOutcome {
    Read,      ///< the file was read whole
    Absent,    ///< no regular file of that name: first-run settings
    Unreadable ///< the file is there but could not be read whole: first-run settings
};

enum class TListOutcome {
    Loaded,     ///< the chosen list is in the table
    Untitled,   ///< no list chosen (first run, unreadable settings, "Untitled" or an empty
                ///< name): "Untitled" with one new entry
    Missing,    ///< the recorded list is no regular file: "Untitled" with one new entry
    Unreadable, ///< the chosen list could not be loaded: "Untitled" with one new entry
};

/// The decisions of StartUp.
struct TStartupResult {
    TSettingsOutcome Settings = TSettingsOutcome::Absent;
    TListOutcome List = TListOutcome::Untitled;
    /// The list that was chosen: the named one, else the one the settings record (also when
    /// it is missing); empty when none was.
    std::string ListPath;
};

/// Called with each failure of start-up, from inside the handler that caught it, at the
/// moment it happens: the settings are whole before the list is chosen, and the table is
/// whole (the list as it was) at a failed load. Returning goes on with the first-run values;
/// `throw;` ends start-up with the failure.
using TStartupFailure = std::function<void(const Exception&)>;

/// Runs the start-up rules on `state` (a fresh one):
/// 1. Settings: unless `SettingsRequired`, a path that is no regular file means first run.
///    Otherwise LoadSettings; a failure goes to `failed` and leaves the first-run settings.
/// 2. List: the named list, else the recorded FileName when the settings were read and it is
///    neither empty nor "Untitled" and names a regular file (unless `ListRequired`). LoadPets it;
///    on success FileName is that path. A named list that fails with `NamedListFallsBack`
///    goes to `failed`, then the recorded list is chosen as above. Otherwise, or when the load
///    fails (passed to `failed`), FileName is "Untitled" and slot 1 gets a new entry (NewPet),
///    PetCount 1; a failure of NewPet goes to `failed` and leaves the list empty.
/// Modified stays false. Nothing is shown and nothing written here; files are read through
/// `fs`.
TStartupResult StartUp(TState& state, const TStartupRequest& request, TClock& clock,
                       const TStartupFailure& failed, TFileSystem& fs);

/// StartUp that records its decisions in `result` as it makes them, so that a caller whose
/// `failed` throws still learns how far start-up came: Settings is Unreadable before a
/// settings failure is passed on, ListPath is set before the list is loaded.
void StartUp(TState& state, const TStartupRequest& request, TClock& clock,
             const TStartupFailure& failed, TStartupResult& result, TFileSystem& fs);

} // namespace furwatch
