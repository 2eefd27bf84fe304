#pragma once
// The entry of the print module: Qt's print support lives in a library of its own, which
// only the first print loads, so that it costs the program's start nothing.

class QPagedPaintDevice;
class QWidget;

namespace furwatch {

/// Paints the document on the page device it is given (the preview's printer).
using TPaintPages = void (*)(QPagedPaintDevice& device, void* context);

/// Shows the print preview of what `paint` paints, modal over `parent`, until it is closed;
/// the preview prints to a printer or a PDF file. Never throws.
using TPrintPreviewEntry = void (*)(QWidget* parent, TPaintPages paint, void* context);

/// The module's file and the name of its entry.
inline constexpr const char* PrintModuleFile = "libfurwatch-print.so";
inline constexpr const char* PrintPreviewEntryName = "furwatch_print_preview";

} // namespace furwatch
