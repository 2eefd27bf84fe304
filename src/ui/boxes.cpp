/*
 * Stands between Qt's event loop and a handler, turning a thrown std::exception into an error box.
 */
#include "ui/boxes.h"

#include "core/error.h"
#include "ui/qtext.h"

namespace furwatch {

void RunGuarded(TBoxes& boxes, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        boxes.ShowError(FromCp1252(FailureText(failure)));
    }
}

} // namespace furwatch
