/*
 * Sets up what assistive tools read in the constructor, before the dialog can show.
 */
#include "ui/messagebox.h"

#include "ui/accessiblefactory.h"

namespace furwatch {

TMessageBox::TMessageBox(const QString& message, QWidget* parent) : QDialog(parent) {
    InstallAccessibleFactory();
    setAccessibleDescription(message);
}

} // namespace furwatch
