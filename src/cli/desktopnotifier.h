#pragma once
// Desktop notifications through the freedesktop notification service on the session bus,
// sent by a helper process: QtDBus has no deadline of its own for a bus or a service that
// hangs, and a process can be killed wherever it waits.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace furwatch::cli {

class TChildProcess;

/// A Windows-1252 message as a notification body: the printed line (UTF-8, controls in
/// caret notation) with &, < and > written as entities, since a service may read the body
/// as markup.
std::string NotificationBody(std::string_view cp1252);

/// The session bus to use: `envAddress` (DBUS_SESSION_BUS_ADDRESS) without its autolaunch
/// entries when set, else `runtimeDir`/bus when that is a socket; nothing otherwise, so that
/// no bus is ever started.
std::optional<std::string> SessionBusAddress(const char* envAddress, const char* runtimeDir);

/// The notification helper of the running program, in its PrivateFolder().
std::string NotifyHelperPath();

/// What became of a message.
enum class TNotifyOutcome {
    Sent,
    Unavailable, ///< no bus, no service or no helper for now; a later message may try again
    Failed,      ///< the service erred or did not answer, so it is to get no further call
    Stopped,     ///< the stop descriptor ended the wait: the run is to end
};

struct TNotifyResult {
    TNotifyOutcome Outcome = TNotifyOutcome::Sent;
    std::string Reason; ///< why it was not sent, as one line; empty when Sent or Stopped
};

/// Sends messages to org.freedesktop.Notifications through the helper, started at the first
/// message and again after a message that was not sent. Every wait for the helper, to
/// connect or for one answer, lasts AnswerSeconds at most; then the helper is killed.
class TDesktopNotifier {
public:
    /// `stopFd`, unless -1, ends a wait for the helper when it becomes readable.
    explicit TDesktopNotifier(int stopFd = -1, std::string helper = NotifyHelperPath());
    ~TDesktopNotifier();
    TDesktopNotifier(const TDesktopNotifier&) = delete;
    TDesktopNotifier& operator=(const TDesktopNotifier&) = delete;

    /// Shows `cp1252` as a notification.
    TNotifyResult Notify(const std::string& cp1252);
    /// Ends the helper; the next message starts another.
    void Close();

private:
    TNotifyResult Start();

    std::string Helper;
    int StopFd;
    std::unique_ptr<TChildProcess> Child;
};

} // namespace furwatch::cli
