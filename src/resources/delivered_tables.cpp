#include "delivered_tables.h"

namespace vw::delivered {

using vw::db::DataType;
using vw::db::FieldDef;

namespace {

FieldDef text(const char* name, int size) { return FieldDef::text(QString::fromLatin1(name), size); }
FieldDef of(const char* name, DataType t) { return FieldDef::of(QString::fromLatin1(name), t); }

// The columns a repack record and its print batch share, in the list query's order.
std::vector<FieldDef> repackColumns(bool printBatch) {
    std::vector<FieldDef> f = {
        text("dcode", 20),     text("dtime", 6),          text("dname", 50),     of("dunit1", DataType::Double),
        of("dunit2", DataType::Double), text("dlotno", 50), of("dvantrel", DataType::Double),
        of("dvantrelok", DataType::Double), text("dproduce", 50), text("dpack", 50), text("dexp", 50),
        text("dusername", 50), text("dexpand1", 20),
        // Shelf-life days in a record; the drug's description and advice in a print batch.
        text("dexpand2", 50),  text("dexpand3", 50),
    };
    for (int i = 4; i <= 10; ++i) f.push_back(FieldDef::text(QStringLiteral("dexpand%1").arg(i), 20));
    f.push_back(printBatch ? of("id", DataType::Long) : FieldDef::counter(QStringLiteral("id")));
    return f;
}

}  // namespace

const std::vector<TableLayout>& expectedTables() {
    static const std::vector<TableLayout> tables = {
        {"pharm",
         {text("dcode", 20), text("dname", 40), of("dbott", DataType::Double), of("ddefa", DataType::Double),
          text("dpack", 20), text("ddesc", 50), text("dsuggest", 50), text("dexpand1", 20), text("dexpand2", 20)}},
        {"vantrel", repackColumns(false)},
        {"printpack", repackColumns(true)},
        // The password column holds the salted hash form, far longer than a typed password.
        {"user", {text("username", 20), text("password", 255), of("level", DataType::Integer)}},
        {"constant",
         {text("rptname", 20), of("exp", DataType::Long), of("produce", DataType::Long), of("pack", DataType::Long),
          of("autocal", DataType::Long), text("hospitalname", 100), text("pharmrpt", 20), text("vantrelrpt", 20)}},
        {"editrpt",
         {text("data1", 50), text("data2", 50), text("data3", 50), text("data4", 50), text("data5", 50),
          text("data6", 50), of("use", DataType::Boolean)}},
    };
    return tables;
}

QString qvantrelSql() {
    QString cols = QStringLiteral("dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok");
    for (const char* d : {"dproduce", "dpack", "dexp"}) {
        const QString c = QString::fromLatin1(d);
        cols += QStringLiteral(", Right([%1],2)+' / '+Mid([%1],5,2)+' / '+Left([%1],4) AS d%1, %1").arg(c);
    }
    cols += QStringLiteral(", dusername");
    for (int i = 1; i <= 10; ++i) cols += QStringLiteral(", dexpand%1").arg(i);
    return QStringLiteral("SELECT %1, id FROM vantrel;").arg(cols);
}

void createExpectedTables(const vw::db::Database& db) {
    vw::db::Transaction t(db);
    for (const TableLayout& layout : expectedTables()) {
        auto def = db.createTableDef(QString::fromLatin1(layout.name));
        for (const FieldDef& f : layout.fields) def.appendField(f);
        db.appendTableDef(def);
    }
    // The searches of the drug lookups and the repack lists.
    db.tableDef(QStringLiteral("pharm")).createIndex(QStringLiteral("pharm_dcode"), {QStringLiteral("dcode")});
    db.tableDef(QStringLiteral("pharm")).createIndex(QStringLiteral("pharm_dname"), {QStringLiteral("dname")});
    db.tableDef(QStringLiteral("vantrel")).createIndex(QStringLiteral("vantrel_dcode"), {QStringLiteral("dcode")});
    db.tableDef(QStringLiteral("vantrel")).createIndex(QStringLiteral("vantrel_dname"), {QStringLiteral("dname")});
    // The repack list in id order: its keys read from this narrow index, not the whole table.
    db.tableDef(QStringLiteral("vantrel")).createIndex(QStringLiteral("vantrel_id"), {QStringLiteral("id")});
    db.createQueryDef(QStringLiteral("qvantrel"), qvantrelSql());
    t.commit();
}

}  // namespace vw::delivered
