#pragma once
// Small controls of the edit dialog.

#include <QGroupBox>
#include <QSpinBox>
#include <QValidator>

namespace furwatch {

/// Takes only characters a list file can hold (Windows-1252): a typed character that it
/// cannot hold is refused with a beep, pasted text loses such characters.
class TCp1252Validator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

/// A quantity, 1 to 10000, changed only by its arrows and the Up and Down keys in steps of
/// 1; typed characters are refused with a beep.
class TQuantityEdit final : public QSpinBox {
    Q_OBJECT

public:
    explicit TQuantityEdit(QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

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
