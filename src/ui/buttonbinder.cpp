#include "ui/buttonbinder.h"

#include <QAction>
#include <QPushButton>

namespace furwatch {

namespace {

// An action without a tooltip of its own answers its text; its button then has none.
QString OwnToolTip(const QAction& action) {
    QString text = action.text();
    text.remove(QStringLiteral("...")).remove(u'&');
    const QString tip = action.toolTip();
    return tip == text.trimmed() ? QString() : tip;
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
