#pragma once
// A group box that can hold the keyboard focus itself.

#include <QGroupBox>

namespace furwatch {

/// A group box that can hold the keyboard focus itself instead of handing it to its first
/// child; Tab never stops on it.
class TFocusGroupBox final : public QGroupBox {
    Q_OBJECT

public:
    TFocusGroupBox(const QString& title, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace furwatch
