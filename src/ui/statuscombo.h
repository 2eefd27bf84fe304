#pragma once
// The edit dialog's status box.

#include <QComboBox>

namespace furwatch {

/// An editable box over "Alive", "Dead" and "Gone" that keeps whatever is typed, as typed,
/// as long as a list file can hold it. Assistive tools hear it by its accessible name, its
/// text as the value.
class TStatusCombo final : public QComboBox {
    Q_OBJECT

public:
    explicit TStatusCombo(QWidget* parent);
};

} // namespace furwatch
