#include "ui/windowactions.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

namespace furwatch {

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QList<QKeySequence> Shortcuts(std::string_view keys) {
    QList<QKeySequence> shortcuts;
    if (keys.empty())
        return shortcuts;
    for (const QString& one : Text(keys).split(QStringLiteral(", ")))
        shortcuts << QKeySequence::fromString(one, QKeySequence::PortableText);
    return shortcuts;
}

} // namespace

TWindowActions::TWindowActions(QWidget& window, QWidget& grid) : QObject(&window) {
    for (std::size_t i = 0; i < std::size(WindowKeys); ++i) {
        const TWindowKey& key = WindowKeys[i];
        QString text = Text(key.Text);
        // An Alt key or Enter on an action would take the key from its button or the grid.
        if (key.Shortcuts.empty() && !key.Keys.empty())
            text += u'\t' + Text(key.Keys);
        auto* action = new QAction(text, this);
        action->setShortcuts(Shortcuts(key.Shortcuts));
        action->setToolTip(Text(key.Tip));
        if (key.OnGridOnly) {
            action->setShortcutContext(Qt::WidgetShortcut);
            grid.addAction(action);
        } else {
            // A modal box or the edit dialog is another window, so the keys stay with it.
            action->setShortcutContext(Qt::WindowShortcut);
            window.addAction(action);
        }
        Actions_[i] = action;
    }
}

QAction& TWindowActions::Of(TWindowCommand command) const {
    // The key table holds the commands in their order.
    return *Actions_[static_cast<std::size_t>(command)];
}

} // namespace furwatch
