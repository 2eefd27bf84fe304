// furwatch-notify: furwatch-cli's link to the desktop's notification service, a process of
// its own so that a bus or a service that hangs cannot hang furwatch-cli, which kills it
// when it does not answer in time. What it reads and writes: cli/notifyprotocol.h.

#include "cli/notifyprotocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

using namespace furwatch::cli;

void Say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Notify(const QDBusConnection& bus, const std::string& body) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    const QString entry = QString::fromLatin1(DesktopEntryName);
    call << QStringLiteral("Furwatch") << 0u << entry << QStringLiteral("Furwatch")
         << QString::fromStdString(body) << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), entry}} << -1;
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerSeconds * 1000);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return std::string(HelperSent);
    const QDBusError error(reply);
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return std::string(HelperNoService);
    case QDBusError::Disconnected:
        return std::string(HelperNoBus);
    case QDBusError::NoReply:
    case QDBusError::Timeout:
        return std::string(HelperNoAnswer);
    default:
        return std::string(HelperError) +
               OneLine((error.name() + ": " + error.message()).toStdString());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Never outlive furwatch-cli, wherever this process waits; a parent that went before the
    // request took hold is checked for after it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 3 || std::to_string(::getppid()) != argv[2]) {
        std::fputs("usage: furwatch-notify ADDRESS PARENT-PID (furwatch-cli runs it)\n", stderr);
        return 2;
    }
    // QtDBus wants an application object for its threads.
    QCoreApplication app(argc, argv);
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromUtf8(argv[1]), "furwatch-notifications");
    if (!bus.isConnected()) {
        Say(HelperNoBus);
    } else {
        Say(HelperReady);
        for (std::string body; std::getline(std::cin, body);)
            Say(Notify(bus, body));
    }
    // A normal exit would join QtDBus's bus thread from a static destructor that runs after
    // Qt's registry of types is gone, and a message arriving in between makes that thread
    // warn; everything is said by now.
    std::_Exit(0);
}
