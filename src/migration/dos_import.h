#pragma once

#include "dbf_table.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

// The DOS edition's drug list taken into pharm: rows whose code pharm lacks are added,
// all in one transaction; rows already there are never changed.
namespace vw::migration {

struct DosImportResult {
    struct NotStored {
        int record = 0;  // 1-based among the records read
        QString code;
        QString reason;
    };
    int records = 0;     // records read (deleted ones are not records)
    int duplicates = 0;
    int added = 0;       // rows stored, and only those
    std::vector<NotStored> notStored;
    QStringList missingFields;  // of bott, dname, pack, defa; their columns get the empty form
};

// The default place of the DOS table.
inline constexpr const char* kDosFolder = "C:\\vantrel\\DBF";
inline constexpr const char* kDosTable = "Vantrel2";

// Imports the table's rows into pharm of db. A table without a dcode field is refused with
// a message before anything is written. progress(added) is called as rows are added. When
// the transaction cannot be committed nothing is stored and the failure is raised.
DosImportResult ImportDosDrugs(const vw::db::Database& db, const DbfTable& source,
                               const std::function<void(int added)>& progress = {});

// The summary the form shows: the counts, then what could not be stored.
QString ImportSummary(const DosImportResult& result);

}  // namespace vw::migration
