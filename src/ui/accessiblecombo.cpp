/*
 * Answers an assistive tool's questions about a combo box straight from the live widget, keeping
 * no state of its own. Whatever it does not handle itself, such as the name and the other actions,
 * goes on to QAccessibleWidget.
 */
#include "ui/accessiblecombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace furwatch {

TAccessibleCombo::TAccessibleCombo(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* TAccessibleCombo::Combo() const {
    return static_cast<QComboBox*>(widget());
}

QString TAccessibleCombo::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Combo()->currentText();
    return QAccessibleWidget::text(t);
}

// The field exists only while the box is editable, so the count is taken anew on each call. It
// must agree with child and indexOfChild: the list is 0 and the field is 1.
int TAccessibleCombo::childCount() const {
    return Combo()->lineEdit() ? 2 : 1;
}

QAccessibleInterface* TAccessibleCombo::child(int index) const {
    if (index == 0)
        return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->lineEdit())
        return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    return nullptr;
}

int TAccessibleCombo::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    if (child->object() == Combo()->view())
        return 0;
    if (Combo()->lineEdit() && child->object() == Combo()->lineEdit())
        return 1;
    return -1;
}

QStringList TAccessibleCombo::actionNames() const {
    // The action is listed ahead of the inherited ones, and doAction must handle the same name.
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void TAccessibleCombo::doAction(const QString& actionName) {
    if (actionName == showMenuAction())
        Combo()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace furwatch
