#pragma once
// The frame a window manager will give a window, asked before the window is shown.

#include <QMargins>

#include <optional>

class QWidget;

namespace furwatch {

/// The widths of the frame around `window` (left, top, right, bottom) that the window
/// manager reports for it before it is first shown (_NET_REQUEST_FRAME_EXTENTS); nothing
/// where the platform or the window manager cannot say. Makes the native window on X11.
std::optional<QMargins> AskFrameExtents(QWidget& window);

/// Asks the window manager for the frame of `window` now, without waiting for the answer, so
/// that a later AskFrameExtents finds it there. Makes the native window on X11.
void RequestFrameExtents(QWidget& window);

} // namespace furwatch
