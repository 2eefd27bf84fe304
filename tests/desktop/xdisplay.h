#pragma once
// What the desktop tests ask the X server and its window manager, through Qt's connection.

#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace furwatch::test {

template <class TReply> std::unique_ptr<TReply, decltype(&std::free)> Own(TReply* reply) {
    return {reply, &std::free};
}

xcb_connection_t* Connection();
xcb_atom_t Atom(const char* name);
/// The 32-bit values of a property, empty when the window has none.
std::basic_string<std::uint32_t> Property32(xcb_window_t window, xcb_atom_t name);

/// Waits until a window manager runs and answers requests for frames (one that is still
/// starting drops them); false after a generous deadline.
bool WaitForWindowManager();
/// Returns once the window manager has handled everything this program sent before.
bool SyncWithWindowManager();

/// The outermost window under the root that holds `window`: its frame once framed, the
/// window itself before. `framed` tells whether a frame holds it and is on the screen.
QRect OuterRect(xcb_window_t window, bool* framed);

struct TFrameSeen {
    QRect First; ///< where the frame was first seen
    QRect Last;  ///< where it is once the window manager has done all it was asked
};

/// Watches `window` from its showing until its frame is on the screen and the window
/// manager has handled all requests made until then; nothing when no frame appears.
std::optional<TFrameSeen> WatchFrame(xcb_window_t window);

/// A rectangle of `size` centred in the primary screen's free area.
QRect Centred(QSize size);

} // namespace furwatch::test
