#include "ui/cp1252validator.h"

#include "core/cp1252.h"

#include <QApplication>

#include <algorithm>

namespace furwatch {

QValidator::State TCp1252Validator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptPos = pos;
    bool dropped = false;
    for (qsizetype at = 0; at < input.size();) {
        const char32_t code = input.at(at).isHighSurrogate() && at + 1 < input.size()
                                  ? QChar::surrogateToUcs4(input.at(at), input.at(at + 1))
                                  : input.at(at).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        if (UnicodeToCp1252(code)) {
            kept += input.mid(at, width);
        } else {
            dropped = true;
            if (at < pos)
                keptPos -= int(std::min<qsizetype>(width, pos - at));
        }
        at += width;
    }
    if (dropped) {
        QApplication::beep();
        input = kept;
        pos = keptPos;
    }
    return Acceptable;
}

} // namespace furwatch
