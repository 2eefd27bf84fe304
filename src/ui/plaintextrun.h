#pragma once
// The text attributes of a text shown plain.

#include <QString>

namespace furwatch {

/// The attribute run of a plain text of `count` characters at `offset`: one run without
/// attributes over the whole text. (Qt 6.4's own interfaces give an empty run at each offset,
/// which a screen reader joins into one a character short.)
inline QString PlainTextRun(int offset, int count, int* startOffset, int* endOffset) {
    const bool inside = offset >= 0 && offset <= count;
    *startOffset = inside ? 0 : offset;
    *endOffset = inside ? count : offset;
    return QString();
}

} // namespace furwatch
