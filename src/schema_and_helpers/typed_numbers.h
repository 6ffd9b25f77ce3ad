#pragma once

#include "platform/db/field_types.h"

#include <QString>
#include <QVariant>
#include <optional>

// What a day count or a quantity typed into a box may be, and the messages that refuse the
// rest. The settings form, the drug form and both repack screens refuse through here, so that
// a day count or a quantity reads the same wherever it is typed.
namespace Vantrel_Module {

// The boxes that hold day counts, as the messages name them.
inline const QString kProduceDaysItem = QStringLiteral("จำนวนวันหมดอายุนับจากวันผลิต");
inline const QString kPackDaysItem = QStringLiteral("จำนวนวันหมดอายุนับจากวันแบ่งบรรจุ");
inline const QString kOwnDaysItem = QStringLiteral("หมดอายุ (วัน)");  // a drug's and a batch's own days

// The days a box's value stands for, decimals as typed: 0 for Null, an empty text or blanks
// (no days given); group separators are read ("1,095" is 1095). Nothing for a text that is
// not a number ("abc", "12abc").
std::optional<double> DayCountOf(const QVariant& value);
// The message refusing the day count of the box `item`: no number, or a number that rounds
// below 0 (an expiry before the drug was made or packed). None when it can be used.
std::optional<QString> RefusedDayCount(const QString& item, const QVariant& value);

// The message refusing a number typed into the box `item` for a column of that type and
// size, once rounded to `decimals` as the screen stores it: more significant digits than the
// number texts keep (15; a Single keeps 7), past the column's range, a fraction for a whole-
// number column, a number text longer than a text column. None for a number the column keeps
// exactly, and for a text that is not a number (the screens store 0 for it).
std::optional<QString> RefusedStoredNumber(const QString& item, const QString& typed, vw::db::DataType type, int size,
                                           int decimals);
// Whether the number texts write the typed number back but for its rounding: at most 15
// significant digits once rounded to hundredths, within a double. True for a text that is
// not a number, which they write as 0.
bool HeldByNumberTexts(const QString& typed);

}  // namespace Vantrel_Module
