#pragma once
// What furwatch-cli and its notification helper say to each other. The helper, started as
// `furwatch-notify ADDRESS PARENT-PID`, connects to the session bus at ADDRESS and writes
// HelperReady (or HelperNoBus, and ends); then it reads one notification body a line and
// writes one status line for each. It ends at the end of its input or with its parent.

#include <string>
#include <string_view>

namespace furwatch::cli {

/// The helper's file name; it lies in the folder that NotifyHelperPath names.
inline constexpr const char* NotifyHelperName = "furwatch-notify";

/// The application's icon and desktop entry, as the notification service looks them up.
inline constexpr const char* DesktopEntryName = "org.furwatch.Furwatch";

/// How long the helper may take to connect, and the service to answer one call.
inline constexpr int AnswerSeconds = 3;

inline constexpr std::string_view HelperReady = "ready";
inline constexpr std::string_view HelperSent = "sent";
inline constexpr std::string_view HelperNoBus = "no-bus";
inline constexpr std::string_view HelperNoService = "no-service";
inline constexpr std::string_view HelperNoAnswer = "no-answer";
/// Followed by the service's error name and message, as OneLine writes them.
inline constexpr std::string_view HelperError = "error ";

/// UTF-8 text as one line: C0 controls, DEL and C1 controls in the notation of `cat -v`, as
/// the printed lines show them.
std::string OneLine(std::string_view utf8);

} // namespace furwatch::cli
