#include "number_text.h"

#include <cmath>

namespace vw {

std::optional<double> parseNumberText(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    QString digits;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-') digits += u'-';
        ++i;
    }
    bool anyDigit = false;
    bool lastWasDigit = false;
    while (i < n && (t[i].isDigit() || t[i] == u',')) {
        if (t[i] == u',') {
            if (!lastWasDigit) return std::nullopt;  // a separator needs a digit before it
            lastWasDigit = false;
        } else {
            if (t[i].digitValue() < 0 || t[i].unicode() > 127) return std::nullopt;
            digits += t[i];
            anyDigit = true;
            lastWasDigit = true;
        }
        ++i;
    }
    if (anyDigit && !lastWasDigit) return std::nullopt;  // "12," is not a number
    if (i < n && t[i] == u'.') {
        digits += u'.';
        ++i;
        while (i < n && t[i].unicode() < 128 && t[i].isDigit()) {
            digits += t[i];
            anyDigit = true;
            ++i;
        }
    }
    if (i != n || !anyDigit) return std::nullopt;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<double> numericValue(const QVariant& v) {
    if (isNull(v)) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QString: return parseNumberText(v.toString());
    default: return std::nullopt;
    }
}

double roundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace vw
