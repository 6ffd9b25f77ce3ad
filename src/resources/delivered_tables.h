#pragma once

#include "platform/db/database.h"

#include <vector>

// The tables that the application expects to find and never creates: the drug list, the
// repack records, the print batch, the users, the settings rows, and the stored query
// that the repack report selects on. The delivered database and the version 2.1 template
// are built from these.
namespace vw::delivered {

struct TableLayout {
    const char* name;
    std::vector<vw::db::FieldDef> fields;
};

const std::vector<TableLayout>& expectedTables();

// The repack report's stored query over vantrel: every column, each date preceded by its
// display column "dd / mm / yyyy".
QString qvantrelSql();

// Creates the expected tables (empty) and the stored query, all in one transaction.
void createExpectedTables(const vw::db::Database& db);

}  // namespace vw::delivered
