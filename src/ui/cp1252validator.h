#pragma once
// Text fields take only characters a list file can hold.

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

} // namespace furwatch
