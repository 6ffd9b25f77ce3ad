#pragma once

#include "platform/db/database.h"
#include "schema_layouts.h"

// The start-up checks that create the owned tables and the stored query when missing.
namespace Vantrel_Module {

// Each check works on SharedDatabase: it opens its test name, and only when that fails
// (silently) creates the object. A creation is whole or nothing; its failure is shown once.
void CreateRptTable();
void CreateRptTable1();
void CreateGeneralTable();
void CreateConstant1Table();
void CreateRptGabTable();
void CreateTextDescriptionTable();
void CreateVantrelExtTable();
void CreateQVantrelExt();
void CreatePrintPackExtTable();
void CreateSetPrinterTable();

// One start-up check: its routine's name, the routine, and the layout of the table it makes
// (none for the stored query).
struct SchemaCheck {
    const char* name;
    void (*run)();
    const TableLayout& (*layout)();
};
// The ten checks in the start-up order. The maintenance, CreateOwnedObjects,
// OwnedTableLayouts, the tests and the benchmarks all take the order from here.
const std::vector<SchemaCheck>& SchemaChecks();
// Runs every check of the list in its order.
void RunSchemaChecks();
// The indexes that the repack list's order and searches and the drug lookups need, for a database
// made before it carried them: each is made, in one transaction, when no index of its table
// begins with its column. Returns how many were made.
int EnsureSearchIndexes(const vw::db::Database& db);
// The same on SharedDatabase, its failure shown once.
void CreateSearchIndexes();

// The same checks on any database, with failures raised to the caller: for the tools that
// build the delivered databases. Each returns true when it created the object.
bool EnsureTable(const vw::db::Database& db, const TableLayout& layout);
bool EnsureQVantrelExt(const vw::db::Database& db);
// Every owned table and the stored query, in the start-up order, in one transaction.
void CreateOwnedObjects(const vw::db::Database& db);

}  // namespace Vantrel_Module
