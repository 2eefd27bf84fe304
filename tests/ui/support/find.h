#pragma once
// Finding a window's controls by their object names.

#include "core/pettable.h"
#include "ui/birthdayclock.h"
#include "ui/listdocument.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QTableView>

#include <vector>

namespace furwatch::test {

/// The control named `name` under `root`; a missing one fails the test at once.
template <class TControl = QWidget> TControl* Find(const QObject& root, const char* name) {
    auto* control = root.findChild<TControl*>(QLatin1String(name));
    if (!control)
        qFatal("no control named %s", name);
    return control;
}

inline QTableView* Grid(const QObject& window) {
    return Find<QTableView>(window, "PetGrid");
}

/// The text of a grid cell; empty for a cell that never showed one.
inline QString CellText(const QObject& window, int row, int column) {
    return Grid(window)->model()->index(row, column).data().toString();
}

inline int GridRows(const QObject& window) {
    return Grid(window)->model()->rowCount();
}

/// Entries 1..n become `pets` and the grid shows them.
inline void SetTable(TMainWindow& window, const std::vector<TPet>& pets) {
    SetListEntries(window.Document().TableForTests(), pets);
    window.RefreshGrid();
}

} // namespace furwatch::test
