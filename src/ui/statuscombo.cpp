#include "ui/statuscombo.h"

#include "ui/accessiblefactory.h"
#include "ui/cp1252validator.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace furwatch {

TStatusCombo::TStatusCombo(QWidget* parent) : QComboBox(parent) {
    InstallAccessibleFactory();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // Enter must not add to the list
    setCompleter(nullptr);                // "dead" must stay "dead"
    setValidator(new TCp1252Validator(this));
    addItems({QStringLiteral("Alive"), QStringLiteral("Dead"), QStringLiteral("Gone")});
    setAccessibleName(QStringLiteral("Status"));
    // The field and the list say whose they are.
    lineEdit()->setAccessibleName(QStringLiteral("Status text"));
    view()->setAccessibleName(QStringLiteral("Status choices"));
}

} // namespace furwatch
