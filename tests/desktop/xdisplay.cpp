/*
 * Finds where the window manager puts windows and tells when it has finished, by asking the X
 * server over Qt's own connection. A hidden probe window carries the exchange: a request for its
 * frame extents goes out, and the property that appears on it is the answer. That answer shows
 * first that a manager is running, and later that it has caught up with earlier requests. Watching
 * a frame joins this with a climb through the window tree, once when the frame appears and once
 * after the manager has caught up. Connection() must be checked for null before the rest is used.
 */
#include "xdisplay.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cstring>

namespace furwatch::test {

namespace {

// Long enough for any machine under any load; only a fault runs into it.
constexpr int Deadline = 30000;

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// A window of this program's own that is never shown, to ask the window manager about.
xcb_window_t Probe() {
    // One probe serves the whole run, since the request and the later look at the property must
    // concern the same window.
    static xcb_window_t probe = XCB_WINDOW_NONE;
    if (probe == XCB_WINDOW_NONE) {
        xcb_connection_t* c = Connection();
        probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, Root(), -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    return probe;
}

// The message goes to the root with the substructure masks because the window manager listens
// there. It may be asked about a window that was never mapped, which is why the probe can stay
// hidden.
void RequestFrameOfProbe() {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Probe();
    message.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(Connection(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
}

bool ProbeAnswered() {
    return Property32(Probe(), Atom("_NET_FRAME_EXTENTS")).size() == 4;
}

} // namespace

// Null when Qt runs on a platform other than X11, such as offscreen.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    const auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length asked for is in 4-byte units, so at most 1024 values come back. The reply's length is
// in bytes: 16 bytes make 4 values. They are copied out before the reply is freed.
std::basic_string<std::uint32_t> Property32(xcb_window_t window, xcb_atom_t name) {
    xcb_connection_t* c = Connection();
    const auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool WaitForWindowManager() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Deadline) {
        RequestFrameOfProbe();
        // After about 100 ms without an answer the outer loop asks again, as a request sent before
        // the manager listened is lost.
        for (int poll = 0; poll < 10; ++poll) {
            QTest::qWait(10);
            if (ProbeAnswered())
                return true;
        }
    }
    return false;
}

bool SyncWithWindowManager() {
    // The old answer is removed first; otherwise ProbeAnswered() would be true at once and prove
    // nothing about the requests sent before.
    xcb_delete_property(Connection(), Probe(), Atom("_NET_FRAME_EXTENTS"));
    RequestFrameOfProbe();
    QElapsedTimer clock;
    clock.start();
    while (!ProbeAnswered()) {
        if (clock.elapsed() > Deadline)
            return false;
        QTest::qWait(5);
    }
    return true;
}

QRect OuterRect(xcb_window_t window, bool* framed) {
    xcb_connection_t* c = Connection();
    xcb_window_t id = window;
    *framed = false;
    for (;;) {
        const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
        // The climb ends at the child of the root. A window that is already there takes no step
        // and stays unframed.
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
    // X gives the position of the border's outer corner but a size without the border, so a width
    // of 100 with a border of 1 makes 102.
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

std::optional<TFrameSeen> WatchFrame(xcb_window_t window) {
    QElapsedTimer clock;
    clock.start();
    bool framed = false;
    QRect first = OuterRect(window, &framed);
    while (!framed) {
        if (clock.elapsed() > Deadline)
            return std::nullopt;
        QTest::qWait(5);
        first = OuterRect(window, &framed);
    }
    // Whatever was asked of the window manager until the frame showed is done after this.
    if (!SyncWithWindowManager())
        return std::nullopt;
    // Measured again after the sync, so a frame that appeared in one place and was then moved
    // gives a Last that differs from First.
    const QRect last = OuterRect(window, &framed);
    if (!framed)
        return std::nullopt;
    return TFrameSeen{first, last};
}

QRect Centred(QSize size) {
    QRect rect(QPoint(), size);
    // Panels are left out of the free area. With 1920x1080 free at the origin, a 400x300 frame
    // lands at 760, 390.
    rect.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return rect;
}

} // namespace furwatch::test
