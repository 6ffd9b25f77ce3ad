#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>

namespace Vantrel_Module {

// Null and the empty text become one blank " "; every other value passes unchanged.
QVariant NullToBlank(const QVariant& value);
// A field read for its value; a field that cannot be read is shown and gives " ".
QVariant NullToBlank(const vw::db::Field& field);

// A value as a number text with 0, 1 or 2 decimals, plain ("0.00") or grouped ("#,0.00"),
// rounded first to hundredths and then to the decimals asked, halves away from zero.
// Not numeric: "0" plain, "" grouped. Other decimals: "" for a numeric value.
// The work is vw::numberText's (platform/core/number_text.h).
QString FormatNumberText(const QVariant& value, qint16 decimals, qint16 grouped);
// A field that cannot be read is shown and gives "".
QString FormatNumberText(const vw::db::Field& field, qint16 decimals, qint16 grouped);

}  // namespace Vantrel_Module
