#pragma once

#include <QDate>
#include <QString>

// Dates as the screens type them (dd/mm/yyyy) and store them (yyyymmdd), both with the
// Buddhist-era year as entered; date values (for arithmetic) are of the Christian calendar.
// The shared module's date routines (schema_and_helpers/date_texts.h) call these.
namespace vw {

QString thaiShortMonthName(const QString& monthKey);  // "01" -> "ม.ค."; anything else -> ""
QString thaiFullMonthName(const QString& monthKey);   // "01" -> "มกราคม"
QString englishMonthName(qint16 month);               // 1 -> "January"; others -> ""
QString twoDigitText(qint16 number);                  // 7 -> "07", 123 -> "123"
QString dmyToYmd(const QString& dmy);                 // "05/01/2561" -> "25610105", unchecked
QString ymdToDmy(const QString& ymd);                 // "25610105" -> "05/01/2561"; blank -> "__/__/____"
QString ymdToThaiShortDate(const QString& ymd);       // "05 ม.ค. 2561"
QString ymdToThaiLongDate(const QString& ymd);        // "05 มกราคม 2561"
// The typed date as a Christian-calendar date (2561 gives 2018). A failing step is shown;
// a text that is no date gives the zero date.
QDate dmyTextToDate(const QString& dmy);
// A date as the screens type it, in the Buddhist era: 5 January 2018 -> "05/01/2561";
// an invalid date -> "__/__/____", as an empty date box shows.
QString dateToDmyText(const QDate& date);

// The value a failed date conversion leaves: 30 December 1899.
QDate zeroDate();

}  // namespace vw
