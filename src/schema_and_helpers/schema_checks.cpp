#include "schema_checks.h"

#include "platform/core/steps.h"
#include "vantrel_module.h"

#include <vector>

namespace Vantrel_Module {

namespace {

using vw::db::Database;

// The existence test: the name opens as a recordset. Any failure means absent.
bool opens(const Database& db, const QString& name) {
    try {
        auto rs = db.openRecordset(name);
        rs.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void createTable(const Database& db, const TableLayout& layout) {
    vw::db::TableDef def = db.createTableDef(layout.name);
    for (const vw::db::FieldDef& c : layout.columns) def.appendField(def.createField(c.name, c.type, c.size));
    vw::db::Transaction t(db);
    db.appendTableDef(def);
    t.commit();
}

void createQuery(const Database& db) {
    // A query made before its table could not be written through later. A taken name is
    // the engine's own failure.
    const QString name = QString::fromLatin1(kQVantrelExtName);
    if (db.storedName(name).isEmpty() && !db.hasTable(VantrelExtLayout().name))
        vw::db::raiseJet(vw::db::jet::InputTableNotFound, VantrelExtLayout().name);
    db.createQueryDef(name, QVantrelExtSql());
}

void checkTable(const TableLayout& layout) {
    if (opens(SharedDatabase, layout.testName)) return;
    vw::step([&] { createTable(SharedDatabase, layout); });
}

}  // namespace

void CreateRptTable() { checkTable(RptTableLayout()); }
void CreateRptTable1() { checkTable(RptTable1Layout()); }
void CreateGeneralTable() { checkTable(GeneralTableLayout()); }
void CreateConstant1Table() { checkTable(Constant1Layout()); }
void CreateRptGabTable() { checkTable(RptGabTableLayout()); }
void CreateTextDescriptionTable() { checkTable(TextDescriptionLayout()); }
void CreateVantrelExtTable() { checkTable(VantrelExtLayout()); }
void CreatePrintPackExtTable() { checkTable(PrintPackExtLayout()); }
void CreateSetPrinterTable() { checkTable(SetPrinterLayout()); }

void CreateQVantrelExt() {
    if (opens(SharedDatabase, QString::fromLatin1(kQVantrelExtTestName))) return;
    vw::step([] { createQuery(SharedDatabase); });
}

const std::vector<SchemaCheck>& SchemaChecks() {
    static const std::vector<SchemaCheck> all{
        {"CreateRptTable", &CreateRptTable, &RptTableLayout},
        {"CreateRptTable1", &CreateRptTable1, &RptTable1Layout},
        {"CreateGeneralTable", &CreateGeneralTable, &GeneralTableLayout},
        {"CreateConstant1Table", &CreateConstant1Table, &Constant1Layout},
        {"CreateRptGabTable", &CreateRptGabTable, &RptGabTableLayout},
        {"CreateTextDescriptionTable", &CreateTextDescriptionTable, &TextDescriptionLayout},
        {"CreateVantrelExtTable", &CreateVantrelExtTable, &VantrelExtLayout},
        // The query after its table: a query made before it could not be written through.
        {"CreateQVantrelExt", &CreateQVantrelExt, nullptr},
        {"CreatePrintPackExtTable", &CreatePrintPackExtTable, &PrintPackExtLayout},
        {"CreateSetPrinterTable", &CreateSetPrinterTable, &SetPrinterLayout},
    };
    return all;
}

void RunSchemaChecks() {
    for (const SchemaCheck& c : SchemaChecks()) c.run();
}

const std::vector<const TableLayout*>& OwnedTableLayouts() {
    static const std::vector<const TableLayout*> all = [] {
        std::vector<const TableLayout*> layouts;
        for (const SchemaCheck& c : SchemaChecks())
            if (c.layout) layouts.push_back(&c.layout());
        return layouts;
    }();
    return all;
}

bool EnsureTable(const Database& db, const TableLayout& layout) {
    if (opens(db, layout.testName)) return false;
    createTable(db, layout);
    return true;
}

bool EnsureQVantrelExt(const Database& db) {
    if (opens(db, QString::fromLatin1(kQVantrelExtTestName))) return false;
    createQuery(db);
    return true;
}

void CreateOwnedObjects(const Database& db) {
    vw::db::Transaction t(db);
    for (const SchemaCheck& c : SchemaChecks()) {
        if (c.layout) EnsureTable(db, c.layout());
        else EnsureQVantrelExt(db);
    }
    t.commit();
}

int EnsureSearchIndexes(const Database& db) {
    struct Wanted {
        const char* table;
        std::vector<const char*> columns;  // the searched or ordered column, then a list's order
    };
    static const Wanted wanted[] = {{"pharm", {"dcode"}}, {"pharm", {"dname"}}, {"vantrel", {"dcode"}},
                                    {"vantrel", {"dname"}},
                                    // the list's id order, read from a narrow index
                                    {"vantrel", {"id"}},
                                    // the extended list's orders, and its searches in their order, so
                                    // that a search is read from its index alone
                                    {"vantrelext", {"dpack", "dtime"}},
                                    {"vantrelext", {"dproduce", "dtime"}},
                                    {"vantrelext", {"dcode", "dproduce", "dtime"}},
                                    {"vantrelext", {"dname", "dproduce", "dtime"}}};
    int made = 0;
    vw::db::Transaction t(db);
    for (const Wanted& w : wanted) {
        const QString table = db.storedName(QString::fromLatin1(w.table));
        const QString column = QString::fromLatin1(w.columns.front());
        if (table.isEmpty() || !db.hasTable(table)) continue;
        vw::db::TableDef def = db.tableDef(table);
        QStringList columns;
        for (const char* c : w.columns) columns << QString::fromLatin1(c);
        bool missing = false;
        for (const QString& c : columns) missing = missing || !def.hasField(c);
        if (missing) continue;
        // Any index that begins with these columns serves.
        const QVariant covered = db.scalar(
            QStringLiteral("SELECT 1 FROM pragma_index_list(?1) AS l WHERE (SELECT group_concat(name, ',') FROM "
                           "(SELECT i.name FROM pragma_index_info(l.name) AS i WHERE i.seqno < ?3 ORDER BY i.seqno)) "
                           "= ?2 COLLATE NOCASE LIMIT 1"),
            {table, columns.join(u','), static_cast<int>(columns.size())});
        if (!covered.isNull()) continue;
        QString name = table.toLower() + u'_' + column;
        for (int n = 2; !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE"), {name}).isNull(); ++n)
            name = table.toLower() + u'_' + column + QString::number(n);
        def.createIndex(name, columns);
        ++made;
    }
    t.commit();
    return made;
}

void CreateSearchIndexes() {
    vw::step([] { EnsureSearchIndexes(SharedDatabase); });
}

}  // namespace Vantrel_Module
