// Windows and boxes open centred with their frames, on an X server with a window manager.

#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/testsupport.h"
#include "ui/centre.h"
#include "ui/mainwindow.h"
#include "ui/peteditdialog.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using namespace furwatch;
using namespace furwatch::test;

namespace {

const TDateTime March10At14 = 730189.0 + 14.0 / 24; // 10 March 2000, 14:00

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <class TReply> std::unique_ptr<TReply, decltype(&std::free)> Own(TReply* reply) {
    return {reply, &std::free};
}

bool WindowManagerRuns() {
    xcb_connection_t* c = Connection();
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    const auto atom = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

// The outermost window under the root that holds `window`: its frame once framed, the
// window itself before. `framed` tells whether a frame holds it and is on the screen.
QRect OuterRect(const QWidget& window, bool* framed) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = xcb_window_t(window.winId());
    *framed = false;
    for (;;) {
        const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        id = tree->parent;
        *framed = true;
    }
    const auto attributes =
        Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        *framed = false; // not seen yet, wherever it is
    const auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

struct TFrameSeen {
    QRect First; ///< where the frame was first seen
    QRect Last;  ///< where it stayed
};

// Watches `window` from its showing until its frame has stayed put for a while.
std::optional<TFrameSeen> WatchFrame(const QWidget& window) {
    std::optional<TFrameSeen> seen;
    QElapsedTimer clock;
    clock.start();
    int steady = 0;
    while (clock.elapsed() < 5000 && steady < 15) {
        bool framed = false;
        const QRect rect = window.isVisible() ? OuterRect(window, &framed) : QRect();
        if (framed) {
            if (!seen)
                seen = TFrameSeen{rect, rect};
            steady = rect == seen->Last ? steady + 1 : 0;
            seen->Last = rect;
        }
        QTest::qWait(10);
    }
    return seen;
}

QRect Centred(QSize size, const QWidget& window) {
    QRect rect(QPoint(), size);
    rect.moveCenter(window.screen()->availableGeometry().center());
    return rect;
}

struct TWindow {
    TWindow() : Clock(March10At14), Window(Boxes, Clock, TDateTimeForm{}, Dir.File("pet.dat")) {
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
    void initTestCase() {
        QVERIFY(Connection());
        QElapsedTimer clock;
        clock.start();
        while (!WindowManagerRuns() && clock.elapsed() < 10000)
            QTest::qWait(20);
        QVERIFY(WindowManagerRuns());
    }

    void mainWindowOpensCentredWithItsFrame() {
        TWindow w;
        CentreOnScreen(w.Window); // as the program's start does
        w.Window.show();
        const std::optional<TFrameSeen> seen = WatchFrame(w.Window);
        QVERIFY(seen);
        QVERIFY(seen->Last.size() != w.Window.size()); // there is a frame to centre
        QCOMPARE(seen->Last, Centred(seen->Last.size(), w.Window));
        QCOMPARE(seen->First, seen->Last); // no jump
    }

    void editDialogOpensCentredAtEveryShowing() {
        TWindow w;
        CentreOnScreen(w.Window);
        w.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
        for (int showing = 1; showing <= 2; ++showing) {
            std::optional<TFrameSeen> seen;
            OnNextModal([&](QWidget* dialog) {
                seen = WatchFrame(*dialog);
                qobject_cast<QDialog*>(dialog)->reject();
            });
            Find<QPushButton>(w.Window, "EditButton")->click();
            QVERIFY2(seen, qPrintable(QString::number(showing)));
            QCOMPARE(seen->Last, Centred(seen->Last.size(), w.Window.EditDialog()));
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
                seen = WatchFrame(*box);
                if (seen)
                    centred = Centred(seen->Last.size(), *box);
            }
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
