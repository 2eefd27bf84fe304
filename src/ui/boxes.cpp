#include "ui/boxes.h"

#include "core/error.h"
#include "ui/qtext.h"

#include <new>

namespace furwatch {

void RunGuarded(TBoxes& boxes, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& failure) {
        boxes.ShowError(FromCp1252(failure.what()));
    } catch (const std::bad_alloc&) {
        boxes.ShowError(QStringLiteral("Out of memory"));
    } catch (const std::exception& failure) {
        boxes.ShowError(FromCp1252(failure.what()));
    }
}

} // namespace furwatch
