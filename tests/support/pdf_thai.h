#pragma once

#include <QString>

namespace vwtest {

// Thai as pdftotext gives it back: the marks above and below the line come back as the
// font's private shifted forms (U+F700..U+F71F), so both sides of a comparison go without
// any marks and without blanks (sara am as the sara aa it is drawn with).
inline QString bareThai(const QString& s) {
    QString out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (c.isSpace() || u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E) ||
            (u >= 0xF700 && u <= 0xF71F))
            continue;
        out += u == 0x0E33 ? QChar(0x0E32) : c;
    }
    return out;
}

}  // namespace vwtest
