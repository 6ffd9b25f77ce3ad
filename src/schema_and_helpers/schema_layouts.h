#pragma once

#include "platform/db/field_types.h"

#include <QString>
#include <vector>

// The tables and the stored query the application owns and creates when they are missing.
namespace Vantrel_Module {

// A table as it is created: its columns in order, each with name, type and (for text)
// length, and nothing else (no key, index, default or required flag).
struct TableLayout {
    QString testName;  // the name the check opens to see whether the table is there
    QString name;      // the name it is created under
    std::vector<vw::db::FieldDef> columns;
};

const TableLayout& RptTableLayout();          // rpttable, 221 columns
const TableLayout& RptTable1Layout();         // RPTTABLE1, 41
const TableLayout& GeneralTableLayout();      // GeneralTable, 20
const TableLayout& Constant1Layout();         // Constant1, 10
const TableLayout& RptGabTableLayout();       // RptGabTable, 31
const TableLayout& TextDescriptionLayout();   // TextDescription, 81
const TableLayout& VantrelExtLayout();        // vantrelext, 67
const TableLayout& PrintPackExtLayout();      // printpackext, the same 67
const TableLayout& SetPrinterLayout();        // setprinter, 30

// The nine tables in the order the start-up checks them.
const std::vector<const TableLayout*>& OwnedTableLayouts();  // in schema_checks.cpp, from SchemaChecks()

// The stored query over vantrelext: every column in the table's order, each of the three
// dates preceded by its display form "dd / mm / yyyy"; 70 columns.
inline constexpr char kQVantrelExtName[] = "QVantrelExt";
inline constexpr char kQVantrelExtTestName[] = "qvantrelext";
// Its text in Jet's SQL, as stored queries of this name have always read.
QString QVantrelExtSql();

}  // namespace Vantrel_Module
