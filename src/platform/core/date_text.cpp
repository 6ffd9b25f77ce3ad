/*
 * Cuts and rejoins date texts by character position, and turns typed dates into QDate values and
 * back. A screen text goes through dmyToYmd into storage order, and that order is what the display
 * functions and dmyTextToDate take apart. Years stay in the Buddhist era in the texts; 543 is
 * subtracted or added only where a QDate is made or printed. The text converters test at most for
 * blank input, while dmyTextToDate checks the parts in separate steps and falls back to zeroDate.
 */
#include "date_text.h"

#include "error.h"
#include "number_text.h"
#include "steps.h"

#include <array>
#include <cmath>

namespace vw {

namespace {

struct Month {
    const char16_t* key;
    const char16_t* shortName;
    const char16_t* fullName;
    const char16_t* english;
};

// The order of the rows matters: englishMonthName indexes them with month - 1, while the Thai
// names are found by key.
const std::array<Month, 12>& months() {
    static const std::array<Month, 12> m{{
        {u"01", u"ม.ค.", u"มกราคม", u"January"},
        {u"02", u"ก.พ.", u"กุมภาพันธ์", u"February"},
        {u"03", u"มี.ค.", u"มีนาคม", u"March"},
        {u"04", u"เม.ย.", u"เมษายน", u"April"},
        {u"05", u"พ.ค.", u"พฤษภาคม", u"May"},
        {u"06", u"มิ.ย.", u"มิถุนายน", u"June"},
        {u"07", u"ก.ค.", u"กรกฏาคม", u"July"},
        {u"08", u"ส.ค.", u"สิงหาคม", u"August"},
        {u"09", u"ก.ย.", u"กันยายน", u"September"},
        {u"10", u"ต.ค.", u"ตุลาคม", u"October"},
        {u"11", u"พ.ย.", u"พฤศจิกายน", u"November"},
        {u"12", u"ธ.ค.", u"ธันวาคม", u"December"},
    }};
    return m;
}

// Only space characters count as blanks; tabs and line breaks are kept.
QString trimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return s.mid(a, b - a);
}

bool isBlank(const QString& s) { return trimBlanks(s).isEmpty(); }

QString right(const QString& s, qsizetype n) { return n >= s.size() ? s : s.right(n); }
// Characters from the 1-based position, as many as there are.
QString mid(const QString& s, qsizetype from1, qsizetype n) {
    // A text that is too short gives an empty part here, so an incomplete date still passes
    // through the text converters. For "25610105", from1 5 and n 2 give "01".
    if (from1 - 1 >= s.size()) return QString();
    return s.mid(from1 - 1, n);
}

// A two-character part read as a whole number; anything else fails the step.
int wholeNumber(const QString& part) {
    auto v = parseNumberText(part);
    if (!v) raiseTypeMismatch();
    // Halves go to the even neighbour, so 2.5 becomes 2. The range test comes before the cast and
    // keeps the result within 16 bits, which dmyTextToDate relies on when it narrows the month to
    // qint16.
    const double r = roundHalfEven(*v);
    if (r < -32768 || r > 32767) raiseOverflow();
    return static_cast<int>(r);
}

// The number a text begins with, as a whole number; 0 when it begins with none.
double leadingNumber(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    QString num;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) num += s[i++];
    // A sign or a point alone is no number: without a digit the result is 0. A fraction is kept,
    // so "12.7" gives 12.7 and dmyTextToDate truncates it to 12.
    bool digits = false;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        num += s[i++];
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            num += s[i++];
            digits = true;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

}  // namespace

// This is a valid QDate, so isValid() does not reveal a failed conversion; compare with this value
// instead. dateToDmyText prints it as "30/12/2442".
QDate zeroDate() { return QDate(1899, 12, 30); }

// The key must match in full: "1" finds no month, only "01" does.
QString thaiShortMonthName(const QString& monthKey) {
    for (const auto& m : months())
        if (monthKey == QStringView(m.key)) return QString::fromUtf16(m.shortName);
    return QString();
}

QString thaiFullMonthName(const QString& monthKey) {
    for (const auto& m : months())
        if (monthKey == QStringView(m.key)) return QString::fromUtf16(m.fullName);
    return QString();
}

QString englishMonthName(qint16 month) {
    if (month < 1 || month > 12) return QString();
    return QString::fromUtf16(months()[month - 1].english);
}

QString twoDigitText(qint16 number) {
    const QString digits = QString::number(number);
    return number < 10 ? u'0' + digits : digits;
}

// Separators are skipped by position, whatever they are, so "05-01-2561" gives "25610105" just as
// slashes do.
QString dmyToYmd(const QString& dmy) {
    const QString t = trimBlanks(dmy);
    return right(t, 4) + mid(t, 4, 2) + t.left(2);
}

QString ymdToDmy(const QString& ymd) {
    if (isBlank(ymd)) return QStringLiteral("__/__/____");
    const QString t = trimBlanks(ymd);
    return right(t, 2) + u'/' + mid(t, 5, 2) + u'/' + t.left(4);
}

// An unknown month leaves its place empty: "25611305" gives "05", two spaces and "2561".
QString ymdToThaiShortDate(const QString& ymd) {
    if (isBlank(ymd)) return QStringLiteral("__/__/____");
    const QString t = trimBlanks(ymd);
    return right(t, 2) + u' ' + thaiShortMonthName(mid(t, 5, 2)) + u' ' + t.left(4);
}

QString ymdToThaiLongDate(const QString& ymd) {
    if (isBlank(ymd)) return QStringLiteral("__/__/____");
    const QString t = trimBlanks(ymd);
    return right(t, 2) + u' ' + thaiFullMonthName(mid(t, 5, 2)) + u' ' + t.left(4);
}

// A failed step leaves its part at 0 and the later steps still run. A 0 in any part then fails the
// last check as well, so one bad part can be reported twice.
QDate dmyTextToDate(const QString& dmy) {
    const QString ymd = dmyToYmd(dmy);
    int day = 0, month = 0, year = 0;
    step([&] { day = wholeNumber(right(ymd, 2)); });
    step([&] { month = wholeNumber(mid(ymd, 5, 2)); });
    step([&] {
        const double y = std::trunc(leadingNumber(ymd.left(4)));
        if (y < -32768 || y > 32767) raiseOverflow();
        year = static_cast<int>(y);
    });
    QDate result = zeroDate();
    step([&] {
        // Month name, day and year, the year read in the Buddhist era: its Christian year
        // decides the month lengths. A month without a name is no date.
        const QDate d(year - 543, month, day);
        // The Christian year settles leap days: 29/02/2563 is tested as 2020 and passes,
        // 29/02/2561 as 2018 and fails. QDate accepts negative years, so a Buddhist year below 543
        // needs the test of its own.
        if (englishMonthName(static_cast<qint16>(month)).isEmpty() || !d.isValid() || year - 543 < 1)
            raiseTypeMismatch();
        result = d;
    });
    return result;
}

QString dateToDmyText(const QDate& date) {
    if (!date.isValid()) return QStringLiteral("__/__/____");
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() + 543, 4, 10, QLatin1Char('0'));
}

}  // namespace vw
