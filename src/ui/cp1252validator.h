#pragma once
// Text fields take only characters a list file can hold.

#include <QValidator>

namespace furwatch {

/// Takes only characters a list file can hold (Windows-1252). A change that brings in one it
/// cannot hold, typed, pasted or dropped, is refused whole with a beep: the line edit goes
/// back to the text and selection it had before.
class TCp1252Validator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    /// True when every character of `text` has a Windows-1252 byte.
    static bool Holds(const QString& text);
};

} // namespace furwatch
