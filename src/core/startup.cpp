#include "core/startup.h"

#include "core/fileio.h"
#include "core/settings.h"

namespace furwatch {

namespace {

void ReadSettings(TState& state, const TStartupRequest& request, const TStartupFailure& failed,
                  TSettingsOutcome& outcome, TFileSystem& fs) {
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

// The list to load, with the outcome should it not be loaded.
TListOutcome ChooseList(const TState& state, const TStartupRequest& request,
                        TSettingsOutcome settings, std::string& path, TFileSystem& fs) {
    if (request.ListPath) {
        path = *request.ListPath;
        return TListOutcome::Loaded;
    }
    const std::string& recorded = state.Settings.FileName;
    if (settings != TSettingsOutcome::Read || recorded.empty() || recorded == UntitledName)
        return TListOutcome::Untitled;
    path = recorded;
    return request.ListRequired || IsRegularFile(path, fs) ? TListOutcome::Loaded
                                                           : TListOutcome::Missing;
}

} // namespace

void StartUp(TState& state, const TStartupRequest& request, TClock& clock,
             const TStartupFailure& failed, TStartupResult& result, TFileSystem& fs) {
    result = TStartupResult{};
    ReadSettings(state, request, failed, result.Settings, fs);
    result.List = ChooseList(state, request, result.Settings, result.ListPath, fs);
    if (result.List == TListOutcome::Loaded) {
        try {
            LoadPets(state, result.ListPath, fs);
            state.Settings.FileName = result.ListPath;
            return;
        } catch (const Exception& failure) {
            result.List = TListOutcome::Unreadable;
            failed(failure);
        }
    }
    state.Settings.FileName = UntitledName;
    try {
        NewPet(state, 1, clock);
        state.PetCount = 1;
    } catch (const Exception& failure) {
        failed(failure);
    }
}

TStartupResult StartUp(TState& state, const TStartupRequest& request, TClock& clock,
                       const TStartupFailure& failed, TFileSystem& fs) {
    TStartupResult result;
    StartUp(state, request, clock, failed, result, fs);
    return result;
}

} // namespace furwatch
