#pragma once
// A combo box as assistive tools see it, named by its accessible name.

#include <QAccessibleWidget>

class QComboBox;

namespace furwatch {

/// Qt's own interface names a combo box by its current text on Linux and leaves the name to
/// a label; a box without a caption then has no name of its own. This one takes the
/// accessible name and gives the text as the value; its children are the list and the
/// field, as in Qt's, and it can open its list.
class TAccessibleCombo final : public QAccessibleWidget {
public:
    explicit TAccessibleCombo(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* Combo() const;
};

} // namespace furwatch
