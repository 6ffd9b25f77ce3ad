#include "value_texts.h"

#include "platform/core/number_text.h"
#include "platform/core/steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vantrel_Module {

namespace {

// A decimal number as its digits and the place of its decimal point, read from the value's
// 15 significant digits as the screens show a double. Rounding works on these digits, so
// that an exact half is a half (0.125 is 0.125, not 0.12499...).
struct Decimal {
    bool negative = false;
    QString digits;  // no leading zeros needed; "0" for zero
    int point = 1;   // digits before the decimal point (may be <= 0 or > size)
};

Decimal toDecimal(double v) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return d;
    }
    d.negative = v < 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'e');
    d.digits = s.left(e).remove(u'.');
    d.point = s.mid(e + 1).toInt() + 1;
    while (d.digits.size() > 1 && d.digits.endsWith(u'0')) d.digits.chop(1);
    return d;
}

// Rounds to the given number of decimals, an exact half away from zero.
Decimal roundDecimal(Decimal d, int places) {
    const int keep = d.point + places;  // digits that stay
    if (keep >= d.digits.size()) return d;
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return d;
    }
    const bool up = d.digits[keep] >= u'5';
    QString kept = d.digits.left(keep);
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == u'9') kept[i--] = u'0';
        if (i >= 0) kept[i] = QChar(kept[i].unicode() + 1);
        else {
            kept.prepend(u'1');
            ++d.point;
        }
    }
    if (kept.isEmpty()) kept = QStringLiteral("0");
    d.digits = kept;
    return d;
}

QString formatDecimal(const Decimal& d, int places, bool grouped) {
    // Whole part and exactly `places` decimals.
    QString whole, frac;
    for (int i = 0; i < d.point; ++i) whole += i < d.digits.size() ? d.digits[i] : u'0';
    for (int i = 0; i < places; ++i) {
        const int at = d.point + i;
        frac += at >= 0 && at < d.digits.size() ? d.digits[at] : u'0';
    }
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    QString out = whole;
    if (places > 0) out += u'.' + frac;
    const bool zero = std::none_of(out.begin(), out.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return d.negative && !zero ? u'-' + out : out;
}

}  // namespace

QVariant NullToBlank(const QVariant& value) {
    if (vw::isNull(value)) return QStringLiteral(" ");
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return QStringLiteral(" ");
    return value;
}

QVariant NullToBlank(const vw::db::Field& field) {
    QVariant v;
    if (!vw::step([&] { v = field.value(); })) return QStringLiteral(" ");
    return NullToBlank(v);
}

QString FormatNumberText(const QVariant& value, qint16 decimals, qint16 grouped) {
    const auto n = vw::numericValue(value);
    if (!n) return grouped ? QString() : QStringLiteral("0");
    if (decimals < 0 || decimals > 2) return QString();
    // First to hundredths, then to the decimals asked: 2.496 becomes 2.50 and then "3".
    const Decimal hundredths = roundDecimal(toDecimal(*n), 2);
    return formatDecimal(roundDecimal(hundredths, decimals), decimals, grouped != 0);
}

QString FormatNumberText(const vw::db::Field& field, qint16 decimals, qint16 grouped) {
    QVariant v;
    if (!vw::step([&] { v = field.value(); })) return QString();
    return FormatNumberText(v, decimals, grouped);
}

}  // namespace Vantrel_Module
