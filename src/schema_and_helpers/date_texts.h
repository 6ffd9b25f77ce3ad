#pragma once

#include <QDate>
#include <QString>

// Dates as the screens type them (dd/mm/yyyy) and store them (yyyymmdd), both with the
// Buddhist-era year as entered; date values (for arithmetic) are of the Christian calendar.
namespace Vantrel_Module {

QString ThaiShortMonthName(const QString& monthKey);  // "01" -> "ม.ค."; anything else -> ""
QString ThaiFullMonthName(const QString& monthKey);   // "01" -> "มกราคม"
QString EnglishMonthName(qint16 month);               // 1 -> "January"; others -> ""
QString TwoDigitText(qint16 number);                  // 7 -> "07", 123 -> "123"
QString DmyToYmd(const QString& dmy);                 // "05/01/2561" -> "25610105", unchecked
QString YmdToDmy(const QString& ymd);                 // "25610105" -> "05/01/2561"; blank -> "__/__/____"
QString YmdToThaiShortDate(const QString& ymd);       // "05 ม.ค. 2561"
QString YmdToThaiLongDate(const QString& ymd);        // "05 มกราคม 2561"
// The typed date as a Christian-calendar date (2561 gives 2018). A failing step is shown;
// a text that is no date gives the zero date.
QDate DmyTextToDate(const QString& dmy);

// The value a failed date conversion leaves: 30 December 1899.
QDate ZeroDate();

}  // namespace Vantrel_Module
