/*
 * Turns one message into a line for the notification helper, and the helper's answer into a
 * TNotifyResult. Notify starts the helper when Child is empty, waits for its ready line, then
 * writes the escaped body and reads one status line back. Outcome judges both waits. A result
 * other than Sent drops Child, so a helper kept after Notify returns is one whose last message
 * went out.
 */
#include "cli/desktopnotifier.h"

#include "cli/childprocess.h"
#include "cli/installedpath.h"
#include "cli/notifyprotocol.h"
#include "cli/output.h"
#include "core/cp1252.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace furwatch::cli {

namespace {

constexpr const char* NoBus = "no session bus";
constexpr std::chrono::seconds AnswerLimit{AnswerSeconds};
const std::string Within = " within " + std::to_string(AnswerSeconds) + " s";

TNotifyResult Unavailable(std::string reason) {
    return {TNotifyOutcome::Unavailable, std::move(reason)};
}

// What a wait for the helper's line tells, while it connects or after a message.
TNotifyResult Outcome(TChildRead read, const std::string& line, bool connecting) {
    switch (read) {
    case TChildRead::Stopped:
        return {TNotifyOutcome::Stopped, ""};
    case TChildRead::TimedOut:
        if (connecting)
            return Unavailable("the session bus did not answer" + Within);
        return {TNotifyOutcome::Failed, "the notification service did not answer" + Within};
    case TChildRead::Ended:
        break;
    case TChildRead::Line:
        // An empty result carries the default outcome Sent. For the ready line it means only that
        // the helper can take a message, which Notify relies on to go on.
        if (line == (connecting ? HelperReady : HelperSent))
            return {};
        if (line == HelperNoBus)
            return Unavailable(NoBus);
        if (!connecting && line == HelperNoService)
            return Unavailable("no notification service on the session bus");
        if (!connecting && line == HelperNoAnswer)
            return {TNotifyOutcome::Failed, "the notification service did not answer" + Within};
        if (!connecting && line.starts_with(HelperError))
            return {TNotifyOutcome::Failed,
                    "the notification service failed (" + line.substr(HelperError.size()) + ")"};
        break;
    }
    // Reached when the helper ended, and for a line that does not fit the phase, such as "sent"
    // while connecting.
    return Unavailable("the notification helper ended unexpectedly");
}

} // namespace

std::string NotificationBody(std::string_view cp1252) {
    std::string body;
    // Controls are escaped first: a raw newline would split the body into two messages for the
    // helper, which reads one a line. Going byte by byte is sound, as no byte of a multi-byte
    // UTF-8 character equals &, < or >.
    for (const char c : Cp1252ToUtf8(EscapeControls(cp1252))) {
        switch (c) {
        case '&':
            body += "&amp;";
            break;
        case '<':
            body += "&lt;";
            break;
        case '>':
            body += "&gt;";
            break;
        default:
            body += c;
        }
    }
    return body;
}

std::optional<std::string> SessionBusAddress(const char* envAddress, const char* runtimeDir) {
    if (envAddress && *envAddress) {
        // An address is a list of transports tried in turn; "autolaunch:" would start a bus.
        std::string kept;
        std::string_view rest = envAddress;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            const std::string_view entry = rest.substr(0, end);
            // "autolaunch:;unix:path=/a;;unix:path=/b" becomes "unix:path=/a;unix:path=/b".
            if (!entry.empty() && !entry.starts_with("autolaunch:")) {
                if (!kept.empty())
                    kept += ';';
                kept += entry;
            }
            // The last entry needs its own case: npos + 1 wraps to 0, so substr would give the
            // same rest again and the loop would not end.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        // A set address with nothing usable means no bus; runtimeDir is not tried then.
        if (kept.empty())
            return std::nullopt;
        return kept;
    }
    if (!runtimeDir || *runtimeDir != '/')
        return std::nullopt;
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return std::nullopt;
    return "unix:path=" + socket;
}

std::string NotifyHelperPath() {
    return PrivateFolder() + "/" + NotifyHelperName;
}

TDesktopNotifier::TDesktopNotifier(int stopFd, std::string helper)
    : Helper(std::move(helper)), StopFd(stopFd) {}

// Defined here because the header only declares TChildProcess, and unique_ptr needs the complete
// type to delete it.
TDesktopNotifier::~TDesktopNotifier() = default;

void TDesktopNotifier::Close() {
    Child.reset();
}

TNotifyResult TDesktopNotifier::Start() {
    // Never the library's own session bus: it may autolaunch one.
    const std::optional<std::string> address =
        SessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (!address)
        return Unavailable(NoBus);
    try {
        // The helper compares the pid with its own parent's and quits if they differ, so it cannot
        // outlive a parent that died early.
        Child = std::make_unique<TChildProcess>(
            Helper, std::vector<std::string>{*address, std::to_string(::getpid())});
    } catch (const std::system_error& e) {
        return Unavailable("cannot run the notification helper " + Helper + ": " +
                           e.code().message());
    }
    std::string line;
    const TChildRead read = Child->ReadLine(line, AnswerLimit, StopFd);
    return Outcome(read, line, true);
}

TNotifyResult TDesktopNotifier::Notify(const std::string& cp1252) {
    TNotifyResult result;
    // The result starts as Sent, so a helper already running skips Start and still passes the
    // check below.
    if (!Child)
        result = Start();
    if (result.Outcome == TNotifyOutcome::Sent) {
        std::string line;
        // A failed write counts as an ended helper, hence Unavailable, and a later message may try
        // again.
        const TChildRead read = Child->WriteLine(NotificationBody(cp1252))
                                    ? Child->ReadLine(line, AnswerLimit, StopFd)
                                    : TChildRead::Ended;
        result = Outcome(read, line, false);
    }
    // A helper that did not send is of no further use: the next message starts afresh.
    if (result.Outcome != TNotifyOutcome::Sent)
        Close();
    return result;
}

} // namespace furwatch::cli
