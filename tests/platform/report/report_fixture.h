#pragma once

#include "platform/db/database.h"

#include <QString>

namespace vwtest::report {

// A data file with the tables and stored queries the factory report templates read:
// pharm, vantrel with the stored query qvantrel, vantrelext with QVantrelExt, printpack
// and printpackext.
vw::db::Database makeReportDatabase(const QString& path);

struct Batch {
    QString code, name, lot;
    double qty = 1, perUnit = 100, split = 10, packs = 10;
    QString produce = QStringLiteral("25670101");
    QString pack = QStringLiteral("25670115");
    QString exp = QStringLiteral("25680101");
    QString user = QStringLiteral("somchai");
    QString unit = QStringLiteral("เม็ด");
    QString time = QStringLiteral("090000");
};

void addDrug(const vw::db::Database& db, const QString& code, const QString& name, const QString& bott = QStringLiteral("100.00"),
             const QString& defa = QStringLiteral("10.00"), const QString& unit = QStringLiteral("เม็ด"),
             const QString& desc = QString(), const QString& suggest = QString());

// A repack batch into vantrel or vantrelext.
void addBatch(const vw::db::Database& db, const QString& table, const Batch& b);
// count batches of one drug each, in one transaction: for long reports.
void addManyBatches(const vw::db::Database& db, const QString& table, int count, int drugs);

// A print-batch row into printpack or printpackext.
void addPrintRow(const vw::db::Database& db, const QString& table, const Batch& b, const QString& desc,
                 const QString& advice);

}  // namespace vwtest::report
