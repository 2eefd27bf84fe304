/*
 * Looks the parent up anew on each call instead of keeping an interface pointer.
 */
#include "ui/accessiblegriditem.h"

#include "ui/petgridview.h"

namespace furwatch {

QAccessibleInterface* TAccessibleGridItem::parent() const {
    return QAccessible::queryAccessibleInterface(Grid_.data());
}

} // namespace furwatch
