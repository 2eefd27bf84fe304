// Drives the desktop program from inside for its process tests. Loaded as a Qt generic
// plugin (QT_QPA_GENERIC_PLUGINS=furwatchdriver), it writes each box that opens to stderr
// and closes it, then, once the main window shows its title, writes that (and "minimised"
// when it is) and closes the window as the user would, so that the program ends through its
// close handler.

#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

class TAppDriver final : public QObject {
public:
    TAppDriver() {
        connect(&Poll_, &QTimer::timeout, this, [this] { Step(); });
        Poll_.start(20);
    }

private:
    void Step() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal == LastBox_)
                return;
            LastBox_ = modal;
            auto* box = qobject_cast<QMessageBox*>(modal);
            std::fprintf(stderr, "box: %s\n",
                         qPrintable(box ? box->text() : modal->metaObject()->className()));
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("MainWindow") || !window->isVisible())
                continue;
            // The title follows the list file from the first paint on, which a minimised
            // window may never have.
            if (!window->isMinimized() &&
                !window->windowTitle().startsWith(QLatin1String("Furwatch - ")) && ++Waits_ < 100)
                return;
            std::fprintf(stderr, "title: %s\n", qPrintable(window->windowTitle()));
            if (window->isMinimized())
                std::fputs("minimised\n", stderr);
            Poll_.stop();
            window->close();
            return;
        }
    }

    QTimer Poll_;
    QPointer<QWidget> LastBox_;
    int Waits_ = 0;
};

class TAppDriverPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "appdriver.json")

public:
    QObject* create(const QString& key, const QString&) override {
        return key == QLatin1String("furwatchdriver") ? new TAppDriver : nullptr;
    }
};

} // namespace

#include "appdriver.moc"
