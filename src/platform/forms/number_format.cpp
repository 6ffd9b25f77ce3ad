#include "number_format.h"

#include "platform/core/number_text.h"

#include <cmath>

namespace vw::forms {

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
    if (pointAt <= 0) {
        digits.prepend(QString(1 - pointAt, u'0'));
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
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
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QString formatStandard(const QVariant& value) {
    if (isNull(value)) return QString();
    if (auto n = numericValue(value); n && value.typeId() != QMetaType::Bool) return groupedText(*n, 2);
    return plainText(value);
}

QString plainText(const QVariant& value) {
    if (isNull(value)) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default: return value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& format) {
    if (format.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) return formatStandard(value);
    return plainText(value);
}

}  // namespace vw::forms
