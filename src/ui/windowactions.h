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
/// whose keys they take while it is the active window (a box or dialog is another one);
/// those of the grid only take their keys while `grid` has the focus. A command with keys
/// but no shortcut of its own shows its keys in a menu as text only.
class TWindowActions final : public QObject {
    Q_OBJECT

public:
    TWindowActions(QWidget& window, QWidget& grid);

    QAction& Of(TWindowCommand command) const;

private:
    std::array<QAction*, std::size(WindowKeys)> Actions_{};
};

} // namespace furwatch
