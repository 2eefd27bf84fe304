#pragma once
// Desktop notifications through the freedesktop notification service on the session bus.

#include <optional>
#include <string>
#include <string_view>

namespace furwatch::cli {

/// The application's icon and desktop entry, as the notification service looks them up.
inline constexpr const char* DesktopEntryName = "org.furwatch.Furwatch";

/// A Windows-1252 message as a notification body: the printed line (UTF-8, controls in
/// caret notation) with &, < and > written as entities, since a service may read the body
/// as markup.
std::string NotificationBody(std::string_view cp1252);

/// The session bus to use: `envAddress` (DBUS_SESSION_BUS_ADDRESS) without its autolaunch
/// entries when set, else `runtimeDir`/bus when that is a socket; nothing otherwise, so that
/// no bus is ever started.
std::optional<std::string> SessionBusAddress(const char* envAddress, const char* runtimeDir);

/// Sends messages to org.freedesktop.Notifications. Connects on first use and again after
/// the bus went away.
class TDesktopNotifier {
public:
    TDesktopNotifier();
    ~TDesktopNotifier();
    TDesktopNotifier(const TDesktopNotifier&) = delete;
    TDesktopNotifier& operator=(const TDesktopNotifier&) = delete;

    /// Shows `cp1252` as a notification. Returns nothing when it was sent; the reason when
    /// there is no session bus or no notification service on it. Throws Exception with the
    /// service's error name and message for any other error reply.
    std::optional<std::string> Notify(const std::string& cp1252);

private:
    bool Connected = false;
};

} // namespace furwatch::cli
