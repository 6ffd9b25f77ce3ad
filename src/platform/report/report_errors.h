#pragma once

#include "platform/core/error.h"

#include <QString>

namespace vw::report {

// The report control's own failure numbers; the description says what went wrong and where.
namespace rpterr {
inline constexpr int CannotOpenReport = 20504;  // the template file is missing or unreadable
inline constexpr int UnknownFormulaName = 20510;
inline constexpr int FormulaError = 20515;      // a selection or formula text that does not read
inline constexpr int InvalidTemplate = 20525;   // the template's content does not read
inline constexpr int CannotOpenData = 20532;    // the data file, its table or its fields
inline constexpr int OutputFailed = 20540;      // the printer or the PDF file
}  // namespace rpterr

// The failure as the user reads it: `text` (what went wrong and where, in Thai), what to do
// where the text does not say it, and the number.
QString reportDescription(int number, const QString& text);
[[noreturn]] void raiseReport(int number, const QString& text);

}  // namespace vw::report
