// A stand-in for the desktop's notification service: owns org.freedesktop.Notifications on
// the session bus and appends each Notify call to RECORD as one line; then answers it, with
// the error ERROR-NAME when given, or, with --silent, never.
// Usage: fake-notifications RECORD [ERROR-NAME ERROR-MESSAGE | --silent]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

// Qt's meta-object exports the public slots as D-Bus methods under the interface named in the
// class info, so slot names and parameter types form the wire signature. Calls arrive once main
// enters the event loop; Notify first writes its record, then picks the reply from the mode fixed
// at construction.
class TFakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    TFakeNotifications(QString record, bool silent, QString errorName, QString errorMessage)
        : Record(std::move(record)), Silent(silent), ErrorName(std::move(errorName)),
          ErrorMessage(std::move(errorMessage)) {}

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        QStringList hintTexts;
        // The map yields hints in key order, so the text does not depend on the order sent. A
        // string hint category with value im becomes "category=im:QString"; the type name lets a
        // test check the type too.
        for (auto it = hints.begin(); it != hints.end(); ++it)
            hintTexts << it.key() + "=" + it.value().toString() + ":" + it.value().typeName();
        const QStringList fields = {appName,
                                    QString::number(replacesId),
                                    appIcon,
                                    summary,
                                    body,
                                    actions.join(','),
                                    hintTexts.join(','),
                                    QString::number(expireTimeout)};
        QFile file(Record);
        if (file.open(QIODevice::Append))
            file.write((fields.join('|') + '\n').toUtf8());
        // Closing flushes the line before any reply goes out, so a caller that has its answer can
        // already read the record.
        file.close();
        // A delayed reply, like an error reply, makes Qt discard the return value below; with no
        // later send, the caller waits until its own timeout.
        if (Silent)
            setDelayedReply(true);
        else if (!ErrorName.isEmpty())
            sendErrorReply(ErrorName, ErrorMessage);
        // Ids start at 1 and ignore replacesId; silent and failed calls use one up as well.
        return ++LastId;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QString Record;
    bool Silent;
    QString ErrorName;
    QString ErrorMessage;
    uint LastId = 0;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Three arguments are valid only with this flag: "RECORD foo" gets the usage text and exit 2.
    const bool silent = argc == 3 && QByteArray(argv[2]) == "--silent";
    if (argc != 2 && argc != 4 && !silent) {
        std::fputs("usage: fake-notifications RECORD [ERROR-NAME ERROR-MESSAGE | --silent]\n",
                   stderr);
        return 2;
    }
    TFakeNotifications service(QString::fromLocal8Bit(argv[1]), silent,
                               argc == 4 ? QString::fromLocal8Bit(argv[2]) : QString(),
                               argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object comes before the name, so whoever sees the name owned finds the object there.
    if (!bus.registerObject("/org/freedesktop/Notifications", &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fputs("fake-notifications: cannot own the service\n", stderr);
        return 1;
    }
    // The record file's existence tells the test that the service answers.
    QFile ready(argv[1]);
    // WriteOnly also empties an earlier record. No Notify line is lost, as calls are dispatched
    // only in exec below.
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    return app.exec();
}

#include "fakenotifications.moc"
