#pragma once

#include <QString>
#include <QVariant>

namespace vw::forms {

// A number rounded to a number of decimals, halves away from zero, taken at the fifteen
// digits a double holds (so 2.675 gives 2.68), as plain digits with a "." ("1234.50").
QString decimalText(double value, int decimals);
// The same with thousands grouped by ",": "1,234.50".
QString groupedText(double value, int decimals);

// The number format "Standard": a number, or a text that reads as one, with grouped
// thousands and two decimals ("1,234.50"); Null shows empty; any other text as it stands.
QString formatStandard(const QVariant& value);

// A value as a grid or a label shows it without a format: Null empty, numbers in their
// shortest form ("1.5", "1234567"), Yes/No as "True"/"False", texts as they stand.
QString plainText(const QVariant& value);

// A named format applied to a value: "" (none) or "Standard".
QString formatValue(const QVariant& value, const QString& format);

}  // namespace vw::forms
