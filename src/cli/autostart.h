#pragma once
// furwatch-cli autostart: the desktop's autostart entry that starts Furwatch minimised at
// login.

#include "cli/options.h"
#include "core/filesystem.h"

#include <ostream>
#include <string>
#include <string_view>

namespace furwatch::cli {

struct TRunContext;

/// ConfigHome()/autostart/org.furwatch.Furwatch.desktop. Throws Exception when there is no
/// configuration folder.
std::string AutostartPath();

/// The entry that runs `program` (an absolute path) with "--user-settings hide".
std::string AutostartEntry(std::string_view program);

/// On writes the entry, off removes it (nothing when there is none), status prints "on" or
/// "off", each through `fs`. On makes a missing configuration folder and its autostart
/// folder with mode 0700, nothing above them. Throws EInOutError when a folder cannot be made
/// or the file cannot be written or removed, Exception when there is no configuration
/// folder.
void RunAutostart(TAutostartAction action, std::ostream& out, TFileSystem& fs);

/// RunAutostart for the command line's operand.
void AutostartCommand(const TRunContext& ctx);

} // namespace furwatch::cli
