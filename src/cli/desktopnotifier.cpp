#include "cli/desktopnotifier.h"

#include "cli/output.h"
#include "core/cp1252.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <sys/stat.h>

namespace furwatch::cli {

namespace {

constexpr const char* ConnectionName = "furwatch-notifications";
constexpr const char* NoBus = "no session bus";

// QtDBus wants an application object for its threads; furwatch-cli has none of its own.
void EnsureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "furwatch-cli";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QCoreApplication> app =
        std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

std::string NotificationBody(std::string_view cp1252) {
    std::string body;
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
            if (!entry.empty() && !entry.starts_with("autolaunch:")) {
                if (!kept.empty())
                    kept += ';';
                kept += entry;
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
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

TDesktopNotifier::TDesktopNotifier() = default;

TDesktopNotifier::~TDesktopNotifier() {
    if (Connected)
        QDBusConnection::disconnectFromBus(ConnectionName);
}

std::optional<std::string> TDesktopNotifier::Notify(const std::string& cp1252) {
    EnsureCoreApplication();
    QDBusConnection bus(ConnectionName);
    if (Connected && !bus.isConnected()) {
        QDBusConnection::disconnectFromBus(ConnectionName);
        Connected = false;
    }
    if (!Connected) {
        // Never QDBusConnection::sessionBus(): its library may autolaunch a bus.
        const std::optional<std::string> address = SessionBusAddress(
            std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
        if (!address)
            return NoBus;
        bus = QDBusConnection::connectToBus(QString::fromStdString(*address), ConnectionName);
        Connected = true;
        if (!bus.isConnected())
            return NoBus;
    }

    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    const QString entry = QString::fromLatin1(DesktopEntryName);
    call << QStringLiteral("Furwatch") << 0u << entry << QStringLiteral("Furwatch")
         << QString::fromStdString(NotificationBody(cp1252)) << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), entry}} << -1;
    const QDBusMessage reply = bus.call(call, QDBus::Block);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return std::nullopt;
    const QDBusError error(reply);
    if (error.type() == QDBusError::ServiceUnknown)
        return "no notification service on the session bus";
    if (error.type() == QDBusError::Disconnected)
        return NoBus;
    throw Exception((error.name() + ": " + error.message()).toStdString());
}

} // namespace furwatch::cli
