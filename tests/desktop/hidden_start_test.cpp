// `furwatch hide` under a window manager: the main window starts as an icon titled
// "Furwatch" and opens centred with its frame when restored.

#include "support/testsupport.h"
#include "xdisplay.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace furwatch::test;

namespace {

constexpr int Deadline = 30000;
constexpr std::uint32_t WithdrawnState = 0;
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t IconicState = 3;

// The window the window manager has taken in for the process `pid`, or none yet.
xcb_window_t ManagedWindowOf(qint64 pid) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    for (const xcb_window_t window : Property32(root, Atom("_NET_CLIENT_LIST"))) {
        const auto owner = Property32(window, Atom("_NET_WM_PID"));
        if (owner.size() == 1 && owner[0] == std::uint32_t(pid))
            return window;
    }
    return XCB_WINDOW_NONE;
}

// The state the window manager gives the window; withdrawn before it takes it in.
std::uint32_t WmState(xcb_window_t window) {
    const auto state = Property32(window, Atom("WM_STATE"));
    return state.empty() ? WithdrawnState : state[0];
}

QString Title(xcb_window_t window) {
    xcb_connection_t* c = Connection();
    const auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
        nullptr));
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// The size of the window with the frame the window manager says it has.
QSize FrameSize(xcb_window_t window) {
    xcb_connection_t* c = Connection();
    const auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const auto extents = Property32(window, Atom("_NET_FRAME_EXTENTS")); // left, right, top, bottom
    if (!geometry || extents.size() != 4)
        return {};
    return {geometry->width + int(extents[0] + extents[1]),
            geometry->height + int(extents[2] + extents[3])};
}

// As a task bar asks for the window when the user picks it.
void Activate(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // from a pager or task bar
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    xcb_send_event(Connection(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
}

} // namespace

class TestHiddenStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Connection());
        QVERIFY(WaitForWindowManager());
    }

    void hideStartsAsAnIconThatOpensCentred() {
        TTempDir folder; // no "pet.dat": an untitled list
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(folder.Path()));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(FURWATCH_APP_PATH), {QStringLiteral("hide")});
        QVERIFY(program.waitForStarted());

        xcb_window_t window = XCB_WINDOW_NONE;
        QTRY_VERIFY_WITH_TIMEOUT((window = ManagedWindowOf(program.processId())) != 0, Deadline);
        QTRY_VERIFY_WITH_TIMEOUT(WmState(window) != WithdrawnState, Deadline);
        QCOMPARE(WmState(window), IconicState);
        QCOMPARE(Title(window), QStringLiteral("Furwatch"));

        Activate(window);
        QTRY_COMPARE_WITH_TIMEOUT(WmState(window), NormalState, Deadline);
        // The window manager may draw the frame growing out of the task bar; it is in place
        // once it has its full size.
        const QSize frame = FrameSize(window);
        QVERIFY(!frame.isEmpty());
        bool framed = false;
        QTRY_VERIFY_WITH_TIMEOUT(OuterRect(window, &framed).size() == frame && framed, Deadline);
        QCOMPARE(OuterRect(window, &framed), Centred(frame));
        QTRY_COMPARE_WITH_TIMEOUT(Title(window), QStringLiteral("Furwatch - Untitled"), Deadline);

        program.terminate();
        QVERIFY(program.waitForFinished(Deadline));
    }
};

QTEST_MAIN(TestHiddenStart)
#include "hidden_start_test.moc"
