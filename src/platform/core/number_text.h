#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace vw {

// Null as the database and the screens know it: no value at all. An empty text is a value.
inline bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Reads a text as a decimal number the way the screens type them: blanks around it, an
// optional sign, digits with group separators "," in the whole part, an optional "."
// and decimals. Returns nothing for a text that is not such a number.
std::optional<double> parseNumberText(const QString& text);

// The number a value stands for: a number, a boolean, or a text read as above.
std::optional<double> numericValue(const QVariant& v);

// Rounds to the nearest whole number, ties to even, as the 16- and 32-bit conversions do.
double roundHalfEven(double v);

// A number rounded to a number of decimals, halves away from zero, taken at the fifteen
// digits a double holds (so 2.675 gives 2.68, 0.125 gives 0.13), as plain digits with a "."
// ("1234.50"); -0.00 is written 0.00.
QString decimalText(double value, int decimals);
// The same with thousands grouped by ",": "1,234.50".
QString groupedText(double value, int decimals);

// A value as a number text with 0, 1 or 2 decimals, plain ("0.00") or grouped ("#,0.00"),
// rounded first to hundredths and then to the decimals asked, halves away from zero.
// Not numeric: "0" plain, "" grouped. Other decimals: "" for a numeric value.
// The one home of the number texts: the shared module's FormatNumberText, the forms'
// "Standard" format and the reports' number fields all come here.
QString numberText(const QVariant& value, int decimals, bool grouped);

}  // namespace vw
