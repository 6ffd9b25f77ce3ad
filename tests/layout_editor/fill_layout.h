#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace vwtest::layout {

// Fills a layout row as the editor stores it: every item not given is a blank item not in use.
inline void fillLayoutRow(const vw::db::Database& db, const QString& code) {
    QStringList sets;
    for (int n = 1; n <= 20; ++n) {
        sets << QStringLiteral("F%1 = COALESCE(F%1, ' ')").arg(n);
        for (const char* c : {"_TYPE", "_LEFT", "_TOP", "_WIDTH", "_LENGTH", "_FONTSIZE", "_FIELDTYPE"})
            sets << QStringLiteral("F%1%2 = COALESCE(F%1%2, 0)").arg(n).arg(QLatin1String(c));
        sets << QStringLiteral("F%1_FONT = COALESCE(F%1_FONT, ' ')").arg(n)
             << QStringLiteral("F%1_FONTTYPE = COALESCE(F%1_FONTTYPE, '0000')").arg(n);
    }
    db.execute(QStringLiteral("UPDATE rpttable SET %1 WHERE rptcode = ?").arg(sets.join(QStringLiteral(", "))), {code});
}

}  // namespace vwtest::layout
