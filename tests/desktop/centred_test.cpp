// Windows and boxes open centred with their frames, on an X server with a window manager.

#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/testsupport.h"
#include "ui/centre.h"
#include "ui/mainwindow.h"
#include "ui/peteditdialog.h"
#include "ui/qtboxes.h"
#include "xdisplay.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// The whole part counts days with 1 January of year 1 as day 1, and the fraction is the part of
// the day gone by, so 14.0 / 24 adds fourteen hours.
const TDateTime March10At14 = 730189.0 + 14.0 / 24; // 10 March 2000, 14:00

// winId() makes the native window if the widget has none yet, and on X11 that number is the X
// window's id.
xcb_window_t NativeWindow(QWidget& widget) {
    return xcb_window_t(widget.winId());
}

// Members are built in the order they are declared, whatever the initialiser list says: Window
// takes the boxes, the clock and a path in Dir, so it must stay last.
struct TWindow {
    TWindow()
        : Clock(March10At14),
          Window(Boxes, Clock, HostFileSystem(), TDateTimeForm{}, Dir.File("pet.dat")) {
        Window.Start({});
    }
    TTempDir Dir;
    TFakeBoxes Boxes;
    TFixedClock Clock;
    TMainWindow Window;
};

} // namespace

class TestCentred : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the other tests, so they run only with an X11 connection
    // and a window manager that answers.
    void initTestCase() {
        QVERIFY(Connection());
        QVERIFY(WaitForWindowManager());
    }

    void mainWindowOpensCentredWithItsFrame() {
        TWindow w;
        CentreOnScreen(w.Window); // as the program's start does
        w.Window.show();
        // Watching starts right after show(), so that First is taken as early as possible; a later
        // start could miss a jump.
        const std::optional<TFrameSeen> seen = WatchFrame(NativeWindow(w.Window));
        QVERIFY(seen);
        QVERIFY(seen->Last.size() != w.Window.size()); // there is a frame to centre
        QCOMPARE(seen->Last, Centred(seen->Last.size()));
        QCOMPARE(seen->First, seen->Last); // no jump
    }

    void editDialogOpensCentredAtEveryShowing() {
        TWindow w;
        CentreOnScreen(w.Window);
        w.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
        for (int showing = 1; showing <= 2; ++showing) {
            std::optional<TFrameSeen> seen;
            // The handler is set before the click, because the click returns only when the dialog
            // closes. `seen` is new in each round, so the second showing cannot pass on the first
            // one's result.
            OnNextModal([&](QWidget* dialog) {
                seen = WatchFrame(NativeWindow(*dialog));
                qobject_cast<QDialog*>(dialog)->reject();
            });
            Find<QPushButton>(w.Window, "EditButton")->click();
            QVERIFY2(seen, qPrintable(QString::number(showing)));
            QCOMPARE(seen->Last, Centred(seen->Last.size()));
            QCOMPARE(seen->First, seen->Last);
        }
    }

    void messageBoxOpensCentredWithItsFrame_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("owned");
        QTest::newRow("short") << "Today is Rex's birthday!" << false;
        QTest::newRow("many lines") << QStringLiteral("Fluffy ").repeated(100) << false;
        QTest::newRow("over the main window") << "Today is Rex's birthday!" << true;
    }

    void messageBoxOpensCentredWithItsFrame() {
        QFETCH(QString, text);
        QFETCH(bool, owned);
        // The box belongs to the window active when it opens.
        std::unique_ptr<TWindow> owner;
        if (owned) {
            owner = std::make_unique<TWindow>();
            CentreOnScreen(owner->Window);
            owner->Window.show();
            owner->Window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&owner->Window));
        }
        std::optional<TFrameSeen> seen;
        QRect centred;
        OnNextModal([&](QWidget* box) {
            // A box without the owner asked for leaves `seen` empty, which fails the test.
            if (!owned || box->parentWidget() == &owner->Window) {
                seen = WatchFrame(NativeWindow(*box));
                if (seen)
                    centred = Centred(seen->Last.size());
            }
            // The box is closed even when its parent is wrong; otherwise ShowMessage would go on
            // waiting and the test would hang instead of failing.
            qobject_cast<QDialog*>(box)->reject();
        });
        TQtBoxes boxes;
        boxes.ShowMessage(text);
        QVERIFY(seen);
        QCOMPARE(seen->Last, centred);
        QCOMPARE(seen->First, seen->Last);
    }
};

QTEST_MAIN(TestCentred)
#include "centred_test.moc"
