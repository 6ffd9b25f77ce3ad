#pragma once

#include "platform/core/date_text.h"

#include <QDate>
#include <QString>

// Dates as the screens type them (dd/mm/yyyy) and store them (yyyymmdd), both with the
// Buddhist-era year as entered; date values (for arithmetic) are of the Christian calendar.
// The module's names for the date texts of platform/core/date_text.h, which does the work.
namespace Vantrel_Module {

inline QString ThaiShortMonthName(const QString& monthKey) { return vw::thaiShortMonthName(monthKey); }
inline QString ThaiFullMonthName(const QString& monthKey) { return vw::thaiFullMonthName(monthKey); }
inline QString EnglishMonthName(qint16 month) { return vw::englishMonthName(month); }
inline QString TwoDigitText(qint16 number) { return vw::twoDigitText(number); }
inline QString DmyToYmd(const QString& dmy) { return vw::dmyToYmd(dmy); }
inline QString YmdToDmy(const QString& ymd) { return vw::ymdToDmy(ymd); }
inline QString YmdToThaiShortDate(const QString& ymd) { return vw::ymdToThaiShortDate(ymd); }
inline QString YmdToThaiLongDate(const QString& ymd) { return vw::ymdToThaiLongDate(ymd); }
inline QDate DmyTextToDate(const QString& dmy) { return vw::dmyTextToDate(dmy); }
// 5 January 2018 -> "05/01/2561"; an invalid date -> "__/__/____".
inline QString DateToDmyText(const QDate& date) { return vw::dateToDmyText(date); }

inline QDate ZeroDate() { return vw::zeroDate(); }

}  // namespace Vantrel_Module
