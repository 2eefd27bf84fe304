// A stand-in for the desktop's notification service: owns org.freedesktop.Notifications on
// the session bus and appends each Notify call to RECORD as one line, or answers every call
// with the error ERROR-NAME.
// Usage: fake-notifications RECORD [ERROR-NAME ERROR-MESSAGE]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class TFakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    TFakeNotifications(QString record, QString errorName, QString errorMessage)
        : Record(std::move(record)), ErrorName(std::move(errorName)),
          ErrorMessage(std::move(errorMessage)) {}

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        if (!ErrorName.isEmpty()) {
            sendErrorReply(ErrorName, ErrorMessage);
            return 0;
        }
        QStringList hintTexts;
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
        return ++LastId;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QString Record;
    QString ErrorName;
    QString ErrorMessage;
    uint LastId = 0;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fputs("usage: fake-notifications RECORD [ERROR-NAME ERROR-MESSAGE]\n", stderr);
        return 2;
    }
    TFakeNotifications service(QString::fromLocal8Bit(argv[1]),
                               argc == 4 ? QString::fromLocal8Bit(argv[2]) : QString(),
                               argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fputs("fake-notifications: cannot own the service\n", stderr);
        return 1;
    }
    // The record file's existence tells the test that the service answers.
    QFile ready(argv[1]);
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    return app.exec();
}

#include "fakenotifications.moc"
