#pragma once

#include <QString>
#include <QVariant>

#include "platform/core/number_text.h"

namespace vw::forms {

// The number texts are the core's, shared with the shared module's number texts.
using vw::decimalText;
using vw::groupedText;

// The number format "Standard": a number, or a text that reads as one, with grouped
// thousands and two decimals ("1,234.50"); Null shows empty; any other text as it stands.
QString formatStandard(const QVariant& value);

// A value as a grid or a label shows it without a format: Null empty, numbers in their
// shortest form ("1.5", "1234567"), Yes/No as "True"/"False", texts as they stand.
QString plainText(const QVariant& value);

// A named format applied to a value: "" (none) or "Standard".
QString formatValue(const QVariant& value, const QString& format);

}  // namespace vw::forms
