#include "ui/buttonbinder.h"

#include <QAction>
#include <QPushButton>

namespace furwatch {

namespace {

// An action without a tooltip of its own answers its text (without the keys a menu shows
// after a tab); its button then has none.
QString OwnToolTip(const QAction& action) {
    QString tip = action.toolTip();
    for (QString text : {action.text(), action.text().section(u'\t', 0, 0)}) {
        text.remove(QStringLiteral("...")).remove(u'&');
        if (tip == text.trimmed())
            return {};
    }
    return tip;
}

} // namespace

void BindButton(QPushButton& button, QAction& action) {
    const auto follow = [&button, &action] {
        button.setEnabled(action.isEnabled());
        button.setToolTip(OwnToolTip(action));
    };
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
    QObject::connect(&button, &QPushButton::clicked, &action, &QAction::trigger);
}

} // namespace furwatch
