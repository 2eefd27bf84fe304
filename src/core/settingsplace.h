#pragma once
// Where "pet.dat" is kept: the start folder's, or the user's own configuration folder.

#include "core/filesystem.h"

#include <optional>
#include <string>

namespace furwatch {

/// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; nothing when neither
/// can be had.
std::optional<std::string> ConfigHome();
inline constexpr const char* NoConfigHomeMessage =
    "neither XDG_CONFIG_HOME nor HOME names the user's folders";

/// The settings file of a run, and the folder the file dialogs open in first.
class TSettingsPlace {
public:
    /// "pet.dat" at `path`; the dialogs open in its folder and no folder is ever made, so a
    /// start folder removed meanwhile fails the write as it always did.
    TSettingsPlace(std::string path);
    /// ConfigHome()/furwatch/pet.dat; ConfigHome() and its furwatch folder are made (mode
    /// 0700) where missing when it is written, and the dialogs open in the home folder. Throws
    /// Exception when there is no configuration folder.
    static TSettingsPlace ForUser();

    const std::string& Path() const { return Path_; }
    /// Empty for the folder of Path().
    const std::string& DialogFolder() const { return DialogFolder_; }
    /// Before "pet.dat" is written: makes the folders it needs, where this place makes them.
    /// Throws EInOutError.
    void PrepareWrite(TFileSystem& fs) const;

private:
    std::string Path_;
    std::string DialogFolder_;
    /// The folder whose missing folders are made; empty for none.
    std::string ConfigHome_;
};

} // namespace furwatch
