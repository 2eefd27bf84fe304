/*
 * Brings a state to its starting point: first the settings, then the list, since the recorded list
 * name comes from the settings. Failures go to a callback that may throw, so each outcome is
 * written to the result before the callback runs. When the callback returns, start-up goes on to
 * the next choice and ends with a new list if nothing could be loaded.
 */
#include "core/startup.h"

#include "core/fileio.h"
#include "core/settings.h"

namespace furwatch {

namespace {

void ReadSettings(TState& state, const TStartupRequest& request, const TStartupFailure& failed,
                  TSettingsOutcome& outcome, TFileSystem& fs) {
    // First-run values are in place before anything can fail, and a failed LoadSettings changes
    // nothing, so they also serve as the fallback.
    state.Settings = FirstRunSettings();
    outcome = TSettingsOutcome::Absent;
    if (!request.SettingsRequired && !IsRegularFile(request.SettingsPath, fs))
        return;
    try {
        LoadSettings(state.Settings, request.SettingsPath, fs);
        outcome = TSettingsOutcome::Read;
    } catch (const Exception& failure) {
        outcome = TSettingsOutcome::Unreadable;
        failed(failure);
    }
}

// The list the settings record, with the outcome should it not be loaded.
TListOutcome ChooseRecordedList(const TState& state, const TStartupRequest& request,
                                TSettingsOutcome settings, std::string& path, TFileSystem& fs) {
    const std::string& recorded = state.Settings.FileName;
    if (settings != TSettingsOutcome::Read || recorded.empty() || recorded == UntitledName)
        return TListOutcome::Untitled;
    // Set before the file test, so that a Missing outcome still tells which list was meant.
    path = recorded;
    return request.ListRequired || IsRegularFile(path, fs) ? TListOutcome::Loaded
                                                           : TListOutcome::Missing;
}

// "Untitled" with one new entry.
void NewList(TState& state, TClock& clock, const TStartupFailure& failed) {
    state.Settings.FileName = UntitledName;
    try {
        NewPet(state, 1, clock);
        // Raised only once slot 1 is filled, so a failed NewPet leaves no half-made entry counted.
        state.PetCount = 1;
    } catch (const Exception& failure) {
        failed(failure);
    }
}

} // namespace

void StartUp(TState& state, const TStartupRequest& request, TClock& clock,
             const TStartupFailure& failed, TStartupResult& result, TFileSystem& fs) {
    result = TStartupResult{};
    ReadSettings(state, request, failed, result.Settings, fs);
    // Loads whatever result.ListPath holds at the call, so it serves the named and the recorded
    // list alike.
    const auto load = [&] {
        try {
            // The window records the list it names in FileName.
            if (request.NamedListFallsBack)
                CheckedFileName(result.ListPath, fs);
            LoadPets(state, result.ListPath, fs);
            // FileName changes only after the load succeeds; after a failed named list it still
            // holds the recorded name for the fallback.
            state.Settings.FileName = result.ListPath;
            return true;
        } catch (const Exception& failure) {
            result.List = TListOutcome::Unreadable;
            failed(failure);
            return false;
        }
    };
    if (request.ListPath) {
        result.ListPath = *request.ListPath;
        result.List = TListOutcome::Loaded;
        if (load())
            return;
        if (!request.NamedListFallsBack) {
            NewList(state, clock, failed);
            return;
        }
        // Drops the failed name, so ListPath ends up empty if no recorded list is chosen either.
        result.ListPath.clear();
    }
    result.List = ChooseRecordedList(state, request, result.Settings, result.ListPath, fs);
    if (result.List == TListOutcome::Loaded && load())
        return;
    // Reached with List as Untitled, Missing or Unreadable; the outcome stays as the reason for
    // the new list.
    NewList(state, clock, failed);
}

TStartupResult StartUp(TState& state, const TStartupRequest& request, TClock& clock,
                       const TStartupFailure& failed, TFileSystem& fs) {
    // This result is lost when `failed` throws; a caller that needs it then uses the overload
    // above.
    TStartupResult result;
    StartUp(state, request, clock, failed, result, fs);
    return result;
}

} // namespace furwatch
