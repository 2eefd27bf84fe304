#include "ui/cp1252validator.h"

#include "core/cp1252.h"

#include <QApplication>

namespace furwatch {

bool TCp1252Validator::Holds(const QString& text) {
    for (qsizetype at = 0; at < text.size();) {
        const char32_t code = text.at(at).isHighSurrogate() && at + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                  : text.at(at).unicode();
        if (!UnicodeToCp1252(code))
            return false;
        at += code > 0xFFFF ? 2 : 1;
    }
    return true;
}

QValidator::State TCp1252Validator::validate(QString& input, int&) const {
    // Invalid makes the line edit undo the change, which brings back the selection a typed
    // character replaced; dropping only the character would leave the selection erased. A
    // paste is refused whole too, so the field never holds words the user did not give.
    if (Holds(input))
        return Acceptable;
    QApplication::beep();
    return Invalid;
}

} // namespace furwatch
