/*
 * Reads typed numbers as strings of decimal digits, rounds them the way the number texts do and
 * refuses what a column would not give back unchanged. RefusedStoredNumber and HeldByNumberTexts
 * share one path: readDecimal, then rounding, then a look at the significant digits and the
 * magnitude. Day counts take another path, through DayCountOf and a double. Nothing is kept
 * between calls, and a refusal is a returned message.
 */
#include "typed_numbers.h"

#include "value_texts.h"

#include "platform/core/number_text.h"

#include <cmath>
#include <limits>

namespace Vantrel_Module {

using vw::db::DataType;

namespace {

// A typed number kept as its digits: through a double, 99999999999999999999 would already
// be 100000000000000000000.
struct Decimal {
    bool negative = false;
    QString whole;     // no leading zeros; empty for a whole part of 0
    QString fraction;  // as typed
};

// The numbers vw::parseNumberText reads, in the same form: blanks around, a sign, digits with
// "," between groups, a "." and decimals.
std::optional<Decimal> readDecimal(const QString& text) {
    const QString t = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) d.negative = t[i++] == u'-';
    // `any` demands at least one digit; `lastWasDigit` demands a digit before a comma, so ",5" and
    // "1,,2" fail. Group lengths are not checked: "1,2" reads as 12.
    bool any = false, lastWasDigit = false;
    for (; i < t.size() && (t[i].isDigit() || t[i] == u','); ++i) {
        if (t[i] == u',') {
            if (!lastWasDigit) return std::nullopt;
            lastWasDigit = false;
            continue;
        }
        // isDigit also accepts the digits of other scripts, Thai ones among them; the rounding
        // below does its arithmetic on '0' to '9' alone.
        if (t[i].unicode() > 127) return std::nullopt;
        // Leading zeros are dropped here: "007.50" gives whole "7" and fraction "50", and "0.5"
        // leaves whole empty.
        if (!d.whole.isEmpty() || t[i] != u'0') d.whole += t[i];
        any = lastWasDigit = true;
    }
    // A comma also needs a digit after it: "1," and "1,.5" end here.
    if (any && !lastWasDigit) return std::nullopt;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].unicode() < 128 && t[i].isDigit(); ++i) {
            d.fraction += t[i];
            any = true;
        }
    }
    // Fails on leftovers ("12abc") and on a text without digits ("-" or "."). "5." and ".5" both
    // pass.
    if (i != t.size() || !any) return std::nullopt;
    return d;
}

// Rounded to `decimals`, halves away from zero.
Decimal rounded(Decimal d, int decimals) {
    // A short fraction is returned without padding, so fraction may hold fewer than `decimals`
    // digits; storedText fills it up.
    if (d.fraction.size() <= decimals) return d;
    // Whole part and kept decimals become one string, so that a carry crosses the point. 9.995 to
    // 2 decimals: "999" turns into "000", the 1 in front makes "1000", and the split gives 10 and
    // "00".
    QString digits = d.whole + d.fraction.left(decimals);
    if (d.fraction.at(decimals) >= u'5') {
        qsizetype k = digits.size() - 1;
        for (; k >= 0 && digits[k] == u'9'; --k) digits[k] = u'0';
        // k is below 0 when every kept digit was 9, or when none was kept: 0.5 to 0 decimals
        // starts from an empty string and becomes "1".
        if (k < 0) digits.prepend(u'1');
        else digits[k] = QChar(digits[k].unicode() + 1);
    }
    d.fraction = digits.right(decimals);
    d.whole = digits.left(digits.size() - decimals);
    while (d.whole.startsWith(u'0')) d.whole.remove(0, 1);
    return d;
}

// As the number texts round: to hundredths first, then to the decimals asked.
Decimal asStored(const Decimal& d, int decimals) {
    // The two roundings can differ from a single one: 1.495 to 0 decimals goes to 1.50 and then to
    // 2, where one step would give 1.
    const Decimal hundredths = rounded(d, 2);
    return decimals < 2 ? rounded(hundredths, decimals) : hundredths;
}

// The digits from the first to the last that is not 0: 1200 gives "12", 1.05 gives "105", and zero
// gives the empty text.
QString significant(const Decimal& d) {
    QString s = d.whole + d.fraction;
    while (s.startsWith(u'0')) s.remove(0, 1);
    while (s.endsWith(u'0')) s.chop(1);
    return s;
}

// The size without the sign. A number past a double's range comes back infinite, which the callers
// test for.
double magnitude(const Decimal& d) {
    return QString(d.whole.isEmpty() ? QStringLiteral("0") : d.whole).append(u'.').append(d.fraction).toDouble();
}

bool hasFraction(const Decimal& d) {
    for (QChar c : d.fraction)
        if (c != u'0') return true;
    return false;
}

// The text a text column would get: as FormatNumberText writes the number.
QString storedText(const Decimal& d, int decimals) {
    QString t = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (decimals > 0) t += u'.' + d.fraction.leftJustified(decimals, u'0');
    // A number that rounds to zero loses its sign: -0.001 with 2 decimals is "0.00".
    if (d.negative && !significant(d).isEmpty()) t.prepend(u'-');
    return t;
}

constexpr int kNumberTextDigits = 15;

QString refusal(const QString& item, const QVariant& typed, const QString& why) {
    return QStringLiteral("%1 \"%2\": %3").arg(item, typed.toString().trimmed(), why);
}

}  // namespace

std::optional<double> DayCountOf(const QVariant& value) {
    if (vw::isNull(value)) return 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        // A blank text is answered before the parser sees it, so an empty box means no days and is
        // not refused.
        if (t.trimmed().isEmpty()) return 0.0;
        return vw::parseNumberText(t);
    }
    return vw::numericValue(value);
}

std::optional<QString> RefusedDayCount(const QString& item, const QVariant& value) {
    const auto days = DayCountOf(value);
    if (!days || !std::isfinite(*days)) return refusal(item, value, QStringLiteral("ไม่ใช่ตัวเลข กรุณาใส่จำนวนวันเป็นตัวเลข"));
    // The sign is judged after rounding to a whole number: -0.4 becomes 0 and passes, -0.5 becomes
    // -1 and is refused.
    if (vw::parseNumberText(FormatNumberText(*days, 0, 0)).value_or(0) < 0)
        return refusal(item, value, QStringLiteral("จำนวนวันต้องไม่ติดลบ กรุณาแก้ไข"));
    return std::nullopt;
}

std::optional<QString> RefusedStoredNumber(const QString& item, const QString& typed, DataType type, int size,
                                           int decimals) {
    const auto read = readDecimal(typed);
    if (!read) return std::nullopt;
    // The checks below judge the rounded number, not the typed one: 12.001 becomes 12.00 and
    // passes for a whole-number column.
    const Decimal d = asStored(*read, decimals);
    const qsizetype digits = significant(d).size();
    const double value = magnitude(d);
    const auto tooManyDigits = [&](int kept) {
        return refusal(item, typed, QStringLiteral("มีตัวเลขเกิน %1 หลัก บันทึกให้ตรงตามที่ป้อนไม่ได้ กรุณาแก้ไข").arg(kept));
    };
    const QString pastRange = refusal(item, typed, QStringLiteral("มากเกินกว่าที่บันทึกได้ กรุณาแก้ไข"));
    switch (type) {
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long: {
        if (hasFraction(d)) return refusal(item, typed, QStringLiteral("ต้องเป็นจำนวนเต็ม กรุณาแก้ไข"));
        const double low = type == DataType::Byte ? 0 : type == DataType::Integer ? -32768 : -2147483648.0;
        const double high = type == DataType::Byte ? 255 : type == DataType::Integer ? 32767 : 2147483647.0;
        const double v = d.negative ? -value : value;
        if (d.whole.size() > 10 || v < low || v > high) return pastRange;
        return std::nullopt;
    }
    case DataType::Single:
        if (digits > 7) return tooManyDigits(7);
        // The range is symmetric, so the unsigned size is enough; an infinite one fails here too.
        if (!(value <= std::numeric_limits<float>::max())) return pastRange;
        return std::nullopt;
    case DataType::Double:
    case DataType::Currency:
        if (digits > kNumberTextDigits) return tooManyDigits(kNumberTextDigits);
        // The digit count alone does not bound the size, since trailing zeros are not counted: 1
        // followed by eighteen zeros has one significant digit and is still past Currency.
        if (!(value <= (type == DataType::Currency ? 922337203685477.5807 : std::numeric_limits<double>::max())))
            return pastRange;
        return std::nullopt;
    case DataType::Text:
    case DataType::Memo:
        // The text is written through the number texts, which keep 15 digits.
        if (digits > kNumberTextDigits) return tooManyDigits(kNumberTextDigits);
        if (!std::isfinite(value)) return pastRange;
        // The sign, the point and the filled-up decimals count towards the length: -7.5 with 2
        // decimals is "-7.50" and needs 5 characters.
        if (type == DataType::Text && storedText(d, decimals).size() > size)
            return refusal(item, typed, QStringLiteral("ยาวเกินกว่าที่บันทึกได้ กรุณาแก้ไข"));
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool HeldByNumberTexts(const QString& typed) {
    const auto read = readDecimal(typed);
    if (!read) return true;
    const Decimal d = rounded(*read, 2);
    // 123456789012345.67 has 17 significant digits and is not held; 1 followed by twenty zeros has
    // one and is.
    return significant(d).size() <= kNumberTextDigits && std::isfinite(magnitude(d));
}

}  // namespace Vantrel_Module
