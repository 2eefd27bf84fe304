#include "core/startup.h"

#include "core/fileio.h"
#include "core/settings.h"

namespace furwatch {

namespace {

TSettingsOutcome ReadSettings(TState& state, const TStartupRequest& request,
                              const TStartupFailure& failed, TFileSystem& fs) {
    state.Settings = FirstRunSettings();
    if (!request.SettingsRequired && !IsRegularFile(request.SettingsPath, fs))
        return TSettingsOutcome::Absent;
    try {
        LoadSettings(state.Settings, request.SettingsPath, fs);
        return TSettingsOutcome::Read;
    } catch (const Exception& failure) {
        failed(failure);
    }
    return TSettingsOutcome::Unreadable;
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

TStartupResult StartUp(TState& state, const TStartupRequest& request, TClock& clock,
                       const TStartupFailure& failed, TFileSystem& fs) {
    TStartupResult result;
    result.Settings = ReadSettings(state, request, failed, fs);
    result.List = ChooseList(state, request, result.Settings, result.ListPath, fs);
    if (result.List == TListOutcome::Loaded) {
        try {
            LoadPets(state, result.ListPath, fs);
            state.Settings.FileName = result.ListPath;
            return result;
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
    return result;
}

} // namespace furwatch
