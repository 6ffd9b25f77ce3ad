/*
 * Reads typed numbers and writes rounded ones, working on decimal digits rather than on scaled
 * doubles so that halves round as a reader expects. numberText ties the parts together:
 * numericValue turns the value into a double, through parseNumberText if it is a text, and
 * decimalText or groupedText writes it. The point is "." and the group separator "," throughout,
 * whatever the locale.
 */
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
        // Separators are dropped without checking group sizes, so "1,2" reads as 12, but "1,,2" is
        // refused.
        if (t[i] == u',') {
            if (!lastWasDigit) return std::nullopt;  // a separator needs a digit before it
            lastWasDigit = false;
        } else {
            // isDigit also accepts digits of other scripts, such as Thai numerals; these are
            // refused here.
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
    // Refuses leftovers such as a second point or a letter, and texts without a digit such as "-"
    // or ".".
    if (i != n || !anyDigit) return std::nullopt;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<double> numericValue(const QVariant& v) {
    if (isNull(v)) return std::nullopt;
    switch (v.typeId()) {
    // True counts as -1, so numberText writes it as "-1.00" with two decimals.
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

// Rounds by looking at the first digit dropped. For 2.675 and two decimals the digits are 2675 and
// zeros, pointAt is 1 and keep is 3; the digit at 3 is 5, so 267 becomes 268 and the text "2.68".
// decimals must not be negative.
QString decimalText(double value, int decimals) {
    if (!std::isfinite(value)) return QString::number(value);
    const bool negative = value < 0;
    // Fifteen significant digits: what the double holds, without its binary tail.
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
    const int ePos = e.indexOf(u'e');
    QString digits = e.left(ePos).remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    // digits[0] stands for 10^exponent; the point falls after pointAt digits.
    int pointAt = exponent + 1;
    // Below 1, zeros go in front so that one digit precedes the point: 0.05 has exponent -2, gets
    // two zeros and becomes 005.
    if (pointAt <= 0) {
        digits.prepend(QString(1 - pointAt, u'0'));
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
    // Large values or many decimals can need more than the fifteen digits; padding makes sure a
    // digit exists at keep.
    if (digits.size() < keep + 1) digits.append(QString(keep + 1 - digits.size(), u'0'));
    const bool up = digits.at(keep) >= u'5';
    QString kept = digits.left(keep);
    if (up) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept.at(i) == u'9') {
                kept[i] = u'0';
                --i;
            } else {
                kept[i] = QChar(kept.at(i).unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit: 9.996 keeps 999, which turns to 000 and then 1000, so
        // the point moves one place right to give "10.00".
        if (i < 0) {
            kept.prepend(u'1');
            ++pointAt;
        }
    }
    QString whole = kept.left(pointAt);
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString out = whole;
    if (decimals > 0) out += u'.' + kept.mid(pointAt, decimals);
    bool zero = true;
    for (QChar c : out)
        if (c.isDigit() && c != u'0') zero = false;
    // The sign is decided after rounding, so -0.004 with two decimals gives "0.00".
    if (negative && !zero) out.prepend(u'-');
    return out;
}

QString groupedText(double value, int decimals) {
    QString t = decimalText(value, decimals);
    const bool negative = t.startsWith(u'-');
    if (negative) t.remove(0, 1);
    const int point = t.indexOf(u'.');
    QString whole = point < 0 ? t : t.left(point);
    const QString rest = point < 0 ? QString() : t.mid(point);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. The sign is already off, or -123 would become "-,123".
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QString numberText(const QVariant& value, int decimals, bool grouped) {
    const auto n = numericValue(value);
    if (!n) return grouped ? QString() : QStringLiteral("0");
    if (decimals < 0 || decimals > 2) return QString();
    // First to hundredths, then to the decimals asked: 2.496 becomes 2.50 and then "3".
    const double hundredths = parseNumberText(decimalText(*n, 2)).value_or(0);
    return grouped ? groupedText(hundredths, decimals) : decimalText(hundredths, decimals);
}

}  // namespace vw
