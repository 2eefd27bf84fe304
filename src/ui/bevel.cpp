/*
 * Builds a sunken one-pixel frame, calling InstallAccessibleFactory each time one is made.
 */
#include "ui/bevel.h"

#include "ui/accessiblefactory.h"

namespace furwatch {

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
    InstallAccessibleFactory();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

} // namespace furwatch
