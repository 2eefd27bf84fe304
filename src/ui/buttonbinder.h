#pragma once
// A push button that stands for an action.

class QAction;
class QPushButton;

namespace furwatch {

/// The button triggers `action`, and its enabled state and tooltip follow the action's from
/// here on: a QPushButton cannot hold an action, and a tool button would look different.
void BindButton(QPushButton& button, QAction& action);

} // namespace furwatch
