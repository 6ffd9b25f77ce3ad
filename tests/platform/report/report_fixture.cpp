#include "report_fixture.h"

namespace vwtest::report {

using namespace vw::db;

namespace {

void table(const Database& db, const QString& name, const std::vector<FieldDef>& fields) {
    TableDef td = db.createTableDef(name);
    for (const auto& f : fields) td.appendField(f);
    db.appendTableDef(td);
}

FieldDef t(const char* n, int size) { return FieldDef::text(QString::fromLatin1(n), size); }
FieldDef dbl(const char* n) { return FieldDef::of(QString::fromLatin1(n), DataType::Double); }

std::vector<FieldDef> repackColumns() {
    std::vector<FieldDef> f{t("dcode", 20), t("dtime", 6),     t("dname", 50),  dbl("dunit1"),
                            dbl("dunit2"),  t("dlotno", 50),   dbl("dvantrel"), dbl("dvantrelok"),
                            t("dproduce", 50), t("dpack", 50), t("dexp", 50),   t("dusername", 50)};
    for (int i = 1; i <= 10; ++i) f.push_back(FieldDef::text(QStringLiteral("dexpand%1").arg(i), 50));
    return f;
}

// The 67 columns of the central dispensing unit's tables.
std::vector<FieldDef> extColumns() {
    std::vector<FieldDef> f{t("dcode", 20), t("dtime", 6),     t("dname", 50),  dbl("dunit1"),
                            dbl("dunit2"),  t("dlotno", 50),   dbl("dvantrel"), dbl("dvantrelok"),
                            t("dproduce", 50), t("dpack", 50), t("dexp", 50),   t("dusername", 50),
                            t("dexpand1", 20)};
    for (int i = 2; i <= 5; ++i) f.push_back(FieldDef::text(QStringLiteral("dexpand%1").arg(i), 20));
    for (int i = 1; i <= 10; ++i) f.push_back(FieldDef::text(QStringLiteral("date%1").arg(i, 2, 10, QLatin1Char('0')), 8));
    for (int i = 1; i <= 20; ++i)
        f.push_back(FieldDef::text(QStringLiteral("text%1").arg(i, 2, 10, QLatin1Char('0')), i >= 11 && i <= 19 ? 50 : 20));
    for (int i = 1; i <= 20; ++i)
        f.push_back(FieldDef::of(QStringLiteral("num%1").arg(i, 2, 10, QLatin1Char('0')), i <= 10 ? DataType::Double : DataType::Long));
    return f;
}

QString displayDate(const char* c) {
    return QStringLiteral("Right([%1],2)+' / '+Mid([%1],5,2)+' / '+Left([%1],4) AS dd%1").arg(QLatin1String(c));
}

}  // namespace

Database makeReportDatabase(const QString& path) {
    Database db = createDatabase(path);
    table(db, QStringLiteral("pharm"),
          {t("dcode", 20), t("dname", 50), t("dbott", 20), t("ddefa", 20), t("dpack", 20), t("ddesc", 50),
           t("dsuggest", 50), t("dexpand1", 20), t("dexpand2", 20)});

    auto vantrel = repackColumns();
    vantrel.push_back(FieldDef::counter(QStringLiteral("id")));
    table(db, QStringLiteral("vantrel"), vantrel);
    db.createQueryDef(QStringLiteral("qvantrel"),
                      QStringLiteral("SELECT dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, %1, dproduce, "
                                     "%2, dpack, %3, dexp, dusername, dexpand1, dexpand2, dexpand3, dexpand4, dexpand5, "
                                     "dexpand6, dexpand7, dexpand8, dexpand9, dexpand10, id FROM vantrel")
                          .arg(displayDate("dproduce"), displayDate("dpack"), displayDate("dexp")));

    table(db, QStringLiteral("vantrelext"), extColumns());
    QStringList ext;
    for (const auto& f : extColumns()) {
        if (f.name == QLatin1String("dproduce") || f.name == QLatin1String("dpack") || f.name == QLatin1String("dexp"))
            ext << displayDate(f.name.toLatin1().constData());
        ext << f.name;
    }
    db.createQueryDef(QStringLiteral("QVantrelExt"), QStringLiteral("SELECT %1 FROM vantrelext;").arg(ext.join(u',')));

    auto printpack = repackColumns();
    printpack.push_back(FieldDef::of(QStringLiteral("id"), DataType::Long));
    table(db, QStringLiteral("printpack"), printpack);
    table(db, QStringLiteral("printpackext"), extColumns());
    return db;
}

void addDrug(const Database& db, const QString& code, const QString& name, const QString& bott, const QString& defa,
             const QString& unit, const QString& desc, const QString& suggest) {
    db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                              "VALUES (?,?,?,?,?,?,?,?,?)"),
               {code, name, bott, defa, unit, desc.isEmpty() ? QStringLiteral(" ") : desc,
                suggest.isEmpty() ? QStringLiteral(" ") : suggest, QStringLiteral("0001"), QStringLiteral("0")});
}

namespace {
QVariantList batchValues(const Batch& b) {
    return {b.code, b.time, b.name, b.qty, b.perUnit, b.lot, b.split, b.packs, b.produce, b.pack, b.exp, b.user};
}
const QString kBatchColumns = QStringLiteral("dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, dexp, dusername");
}  // namespace

void addBatch(const Database& db, const QString& table, const Batch& b) {
    QVariantList v = batchValues(b);
    v << b.unit;
    db.execute(QStringLiteral("INSERT INTO %1 (%2, dexpand1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                   .arg(quoteIdentifier(table), kBatchColumns),
               v);
}

void addManyBatches(const Database& db, const QString& table, int count, int drugs) {
    Transaction tr(db);
    for (int i = 0; i < count; ++i) {
        Batch b;
        const int d = i % drugs;
        b.code = QStringLiteral("D%1").arg(d, 4, 10, QLatin1Char('0'));
        b.name = QStringLiteral("ยาทดสอบ ผู้ป่วยนอก %1").arg(d);
        b.lot = QStringLiteral("L%1").arg(i);
        b.packs = 10 + i % 7;
        b.pack = QStringLiteral("2567%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        b.time = QStringLiteral("%1").arg(i % 240000, 6, 10, QLatin1Char('0'));
        addBatch(db, table, b);
    }
    tr.commit();
}

void addPrintRow(const Database& db, const QString& table, const Batch& b, const QString& desc, const QString& advice) {
    QVariantList v = batchValues(b);
    v << b.unit << desc << advice;
    db.execute(QStringLiteral("INSERT INTO %1 (%2, dexpand1, dexpand2, dexpand3) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                   .arg(quoteIdentifier(table), kBatchColumns),
               v);
}

}  // namespace vwtest::report
