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

TWindowActions::TWindowActions(QWidget& window) : QObject(&window) {
    for (std::size_t i = 0; i < std::size(WindowKeys); ++i) {
        const TWindowKey& key = WindowKeys[i];
        auto* action = new QAction(Text(key.Text), this);
        action->setShortcuts(Shortcuts(key.Shortcuts));
        // A modal box or the edit dialog is another window, so the keys stay with it.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(Text(key.Tip));
        window.addAction(action);
        Actions_[i] = action;
    }
}

QAction& TWindowActions::Of(TWindowCommand command) const {
    for (std::size_t i = 0; i < std::size(WindowKeys); ++i) {
        if (WindowKeys[i].Id == command)
            return *Actions_[i];
    }
    return *Actions_[0];
}

} // namespace furwatch
