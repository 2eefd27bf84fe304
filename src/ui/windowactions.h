#pragma once
// The main window's commands as actions, made from the window's key table.

#include "core/windowkeys.h"

#include <QObject>

#include <array>
#include <iterator>

class QAction;
class QWidget;

namespace furwatch {

/// One QAction per command of the window, shared by its button, its keys and its menu
/// entry: text, shortcuts and tooltip come from WindowKeys. The actions belong to `window`,
/// whose keys they take while it is the active window (a box or dialog is another one).
class TWindowActions final : public QObject {
    Q_OBJECT

public:
    explicit TWindowActions(QWidget& window);

    QAction& Of(TWindowCommand command) const;

private:
    std::array<QAction*, std::size(WindowKeys)> Actions_{};
};

} // namespace furwatch
