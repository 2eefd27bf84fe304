#include "ui/accessiblefactory.h"

#include "ui/accessiblecombo.h"
#include "ui/accessiblegrid.h"
#include "ui/accessiblelineedit.h"
#include "ui/accessiblestatuslabel.h"
#include "ui/petgridview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace furwatch {

namespace {

QAccessibleInterface* ProgramInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The plain message box is an alert, as the system's boxes are, not a bare dialog.
    if (className == QLatin1String("furwatch::TMessageBox"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    // A bevel only draws the sunken box around a status label: an area, not a control. Its
    // description says whose box it is.
    if (className == QLatin1String("furwatch::TBevel"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    if (className == QLatin1String("furwatch::TPetGridView"))
        return new TAccessibleGrid(static_cast<TPetGridView*>(widget));
    if (className == QLatin1String("furwatch::TStatusLabel"))
        return new TAccessibleStatusLabel(static_cast<QLabel*>(widget));
    if (className == QLatin1String("furwatch::TStatusCombo"))
        return new TAccessibleCombo(static_cast<QComboBox*>(widget));
    return TAccessibleLineEdit::For(className, object);
}

} // namespace

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&ProgramInterface);
        return true;
    }();
    (void)installed;
}

} // namespace furwatch
