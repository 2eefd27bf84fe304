/*
 * Has each new label call for the accessible factory's installation.
 */
#include "ui/statuslabel.h"

#include "ui/accessiblefactory.h"

namespace furwatch {

TStatusLabel::TStatusLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessibleFactory();
}

} // namespace furwatch
