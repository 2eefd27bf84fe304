#include "ui/frameextents.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(FURWATCH_HAVE_XCB) && QT_CONFIG(xcb)
#define FURWATCH_ASKS_X11
#endif

#ifdef FURWATCH_ASKS_X11
#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#endif

namespace furwatch {

#ifdef FURWATCH_ASKS_X11
namespace {

template <class TReply> using TReplyPtr = std::unique_ptr<TReply, decltype(&std::free)>;

template <class TReply> TReplyPtr<TReply> Own(TReply* reply) {
    return TReplyPtr<TReply>(reply, &std::free);
}

struct TAtoms {
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t Request = XCB_ATOM_NONE;
    xcb_atom_t Extents = XCB_ATOM_NONE;
};

// An atom lives as long as the server: the three are asked for once, in one round trip.
const TAtoms& AtomsOf(xcb_connection_t* connection) {
    static xcb_connection_t* asked = nullptr;
    static TAtoms atoms;
    if (asked == connection)
        return atoms;
    const auto intern = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t cookies[] = {intern("_NET_SUPPORTED"),
                                                intern("_NET_REQUEST_FRAME_EXTENTS"),
                                                intern("_NET_FRAME_EXTENTS")};
    xcb_atom_t* const fields[] = {&atoms.Supported, &atoms.Request, &atoms.Extents};
    for (std::size_t i = 0; i < std::size(cookies); ++i) {
        const auto reply = Own(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *fields[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    asked = connection;
    return atoms;
}

// Whether the window manager says it answers _NET_REQUEST_FRAME_EXTENTS.
bool AnswersRequests(xcb_connection_t* connection, xcb_window_t root, const TAtoms& names) {
    const auto reply = Own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, names.Supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, names.Request) != atoms + count;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
    const auto reply = Own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property holds left, right, top, bottom.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// What a request for one window needs; nothing where the platform or the window manager
// cannot answer one.
struct TRequest {
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Window = 0;
    xcb_window_t Root = 0;
    xcb_atom_t Request = XCB_ATOM_NONE;
    xcb_atom_t Extents = XCB_ATOM_NONE;
};

std::optional<TRequest> Prepare(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    // The window's type and decorations are set when it is made; the estimate follows them.
    const auto id = xcb_window_t(window.winId());
    // What the request for this window found holds for the answer too; asking again costs
    // two round trips.
    static std::optional<TRequest> prepared;
    if (prepared && prepared->Connection == connection && prepared->Window == id)
        return prepared;
    const auto geometry =
        Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const TAtoms& names = AtomsOf(connection);
    if (names.Supported == XCB_ATOM_NONE || names.Request == XCB_ATOM_NONE ||
        names.Extents == XCB_ATOM_NONE || !AnswersRequests(connection, geometry->root, names))
        return std::nullopt;
    prepared = TRequest{connection, id, geometry->root, names.Request, names.Extents};
    return prepared;
}

void Send(const TRequest& request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = request.Window;
    message.type = request.Request;
    xcb_send_event(request.Connection, 0, request.Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(request.Connection);
}

} // namespace
#endif

void RequestFrameExtents(QWidget& window) {
#ifdef FURWATCH_ASKS_X11
    if (const std::optional<TRequest> request = Prepare(window))
        Send(*request);
#else
    Q_UNUSED(window);
#endif
}

std::optional<QMargins> AskFrameExtents(QWidget& window) {
#ifdef FURWATCH_ASKS_X11
    const std::optional<TRequest> request = Prepare(window);
    if (!request)
        return std::nullopt;
    // Asked early, the answer is there already.
    if (const auto margins = ReadExtents(request->Connection, request->Window, request->Extents))
        return margins;
    // The window manager answers by setting the property, within a fraction of a millisecond
    // as a rule, so it is read again soon (each read is a round trip of its own). One that is
    // still starting drops requests, so the request is sent again until an answer comes; one
    // that claims the request but never answers costs the wait once, not the centring.
    static bool unanswered = false;
    if (unanswered)
        return std::nullopt;
    const QDeadlineTimer deadline(3000);
    QDeadlineTimer again(0);
    for (;;) {
        if (again.hasExpired()) {
            Send(*request);
            again.setRemainingTime(50);
        }
        QThread::usleep(100);
        if (const auto margins =
                ReadExtents(request->Connection, request->Window, request->Extents))
            return margins;
        if (deadline.hasExpired()) {
            unanswered = true;
            return std::nullopt;
        }
    }
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

} // namespace furwatch
