#pragma once
// Where each control of a window sits: one table per window, read by the code that builds
// it, so every pixel place of a window can be read in one spot.

#include <QRect>
#include <QStringView>

#include <span>

class QWidget;

namespace furwatch {

/// A control's object name and its rectangle in its parent.
struct TPlace {
    const char* ObjectName;
    QRect Rect;
};

/// The places of the main window, its pages and the controls on them.
std::span<const TPlace> MainWindowPlaces();
/// The places of the edit dialog and its controls.
std::span<const TPlace> EditDialogPlaces();

/// The rectangle of `objectName` in `places`; the name must be in the table.
QRect PlaceOf(const char* objectName, std::span<const TPlace> places);

/// Names `widget` and puts it at its place in `places`; the name must be in the table.
void Place(QWidget& widget, const char* objectName, std::span<const TPlace> places);

} // namespace furwatch
