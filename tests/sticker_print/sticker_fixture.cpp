/*
 * Builds the database and preview window that the sticker printing tests run on, and gives them
 * short ways to add rows. SetUp fills a new database through a connection of its own, closes it,
 * and reopens the file as Vantrel_Module::SharedDatabase. The helpers then go through db() to that
 * shared connection, so they work only between SetUp and TearDown. makeState ties the pieces
 * together: a window, its preview box and the settings recordset in one RendererState.
 */
#include "sticker_fixture.h"

#include "platform/core/app_folder.h"
#include "resources/delivered_tables.h"
#include "resources/factory_layouts.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vwtest::sticker {

using vw::db::Database;

void StickerTest::SetUp() {
    Vantrel_Module::ResetModuleState();
    {
        // The block limits the building connection's life, so the file is closed before it is
        // opened again as the shared one. Tables come first, because the layouts, sheets and
        // settings rows are written into them.
        Database d = vw::db::createDatabase(dbPath());
        vw::delivered::createExpectedTables(d);
        Vantrel_Module::CreateOwnedObjects(d);
        vw::delivered::writeFactoryLayouts(d);
        vw::delivered::writeFactorySheets(d);
        d.execute(QStringLiteral("INSERT INTO constant (rptname, hospitalname) VALUES ('sticker0.rpt', 'โรงพยาบาลทดสอบ')"));
        d.execute(QStringLiteral("INSERT INTO Constant1 (ExpText1, ExpText2, ExpText3, ExpNum1, ExpNum2, ExpNum3) "
                                 "VALUES ('Y', '0001', 'N', 2, 0, 80)"));
        d.execute(QStringLiteral("INSERT INTO editrpt (data3, data5, data6, use) VALUES (?, ?, ?, -1)"),
                  {QStringLiteral("วันผลิต"), QStringLiteral("วันหมดอายุ"), QStringLiteral("Lot No.")});
        d.close();
    }
    vw::setAppFolder(folder.path());
    Vantrel_Module::SharedDatabase = Database::open(dbPath());
    // Goes through db(), so it has to come after the shared connection is open.
    addDrug(QStringLiteral("PARA500"), QString(), QStringLiteral("แก้ปวด ลดไข้"), QStringLiteral("รับประทานหลังอาหาร"));
    // Installed last, so the sink records messages from the test itself and not from the
    // preparation.
    scope = std::make_unique<vw::ScopedMessageSink>(sink);
}

void StickerTest::TearDown() {
    // The window goes first and takes the preview box with it, since Qt deletes children with
    // their parent. From here on preview_ points to nothing usable until makeState runs again.
    host.reset();
    scope.reset();
    Vantrel_Module::ResetModuleState();
    Vantrel_Module::SharedDatabase.close();
    Vantrel_Module::SharedDatabase = Database();
}

Database StickerTest::db() const { return Vantrel_Module::SharedDatabase; }

void StickerTest::sql(const QString& statement, const QVariantList& params) const { db().execute(statement, params); }

QVariant StickerTest::scalar(const QString& statement, const QVariantList& params) const {
    return db().scalar(statement, params);
}

void StickerTest::addLayout(const QString& code, const std::vector<Item>& items) const {
    auto rs = db().openRecordset(QStringLiteral("rpttable"));
    rs.addNew();
    rs.setValue(QStringLiteral("rptcode"), code);
    // Writes 0 for all twenty places first, so those without an item are plainly not in use
    // instead of Null. The items given then overwrite their own, and if two share a number the
    // later one wins.
    for (int n = 1; n <= 20; ++n) rs.setValue(QStringLiteral("F%1_USE").arg(n), 0);
    for (const Item& it : items) {
        // Joins number and suffix into a column name: item 3 with _LEFT goes to F3_LEFT, and the
        // empty suffix gives F3 itself, which holds the source.
        auto put = [&](const char* suffix, const QVariant& v) {
            rs.setValue(QStringLiteral("F%1%2").arg(it.n).arg(QLatin1String(suffix)), v);
        };
        put("", it.source);
        put("_TYPE", it.kind);
        put("_FIELDTYPE", it.format);
        put("_LEFT", it.left);
        put("_TOP", it.top);
        put("_WIDTH", it.width);
        // The item's height is kept in the column ending in _LENGTH.
        put("_LENGTH", it.height);
        put("_FONT", it.font);
        put("_FONTSIZE", it.fontSize);
        put("_FONTTYPE", it.style);
        put("_USE", it.use);
    }
    rs.update();
}

void StickerTest::addSheet(const QString& code, QVariant type, std::vector<QVariant> f) const {
    auto rs = db().openRecordset(QStringLiteral("rptgabtable"));
    rs.addNew();
    rs.setValue(QStringLiteral("RptCode"), code);
    rs.setValue(QStringLiteral("F00"), type);
    // Columns count from 1 and are padded to two digits, unlike those of a layout row: f[0] goes
    // to F01 and f[9] to F10. A shorter list leaves the remaining columns unset, and more than ten
    // values would name columns past F10.
    for (int i = 0; i < static_cast<int>(f.size()); ++i)
        rs.setValue(QStringLiteral("F%1").arg(i + 1, 2, 10, QLatin1Char('0')), f[i]);
    rs.update();
}

void StickerTest::setSetting(const QString& column, const QVariant& value) const {
    // A column name cannot be bound as a parameter, so it is quoted into the statement while the
    // value is bound. There is no WHERE, so every row changes; SetUp writes just one.
    sql(QStringLiteral("UPDATE Constant1 SET %1 = ?").arg(vw::db::quoteIdentifier(column)), {value});
}

qint32 StickerTest::addRecord(const Record& r) const {
    // Fourteen values are bound, the last two being the unit in dexpand1 and the shelf life in
    // dexpand2. The other six columns get fixed texts, so a change to the column list must keep
    // both counts in step.
    sql(QStringLiteral("INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                       "dproduce, dpack, dexp, dusername, dexpand1, dexpand2, dexpand4, dexpand5, dexpand6, "
                       "dexpand7, dexpand8, dexpand9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "'n1', ' ', ' ', ' ', ' ', 'n6')"),
        {r.dcode, r.time, r.dname, r.dunit1, r.dunit2, r.dlotno, r.dvantrel, r.dvantrelok, r.dproduce, r.dpack,
         r.dexp, r.dusername, r.unit, r.shelfLife});
    // The highest id is that of the row just added as long as ids rise and nothing else inserts in
    // between.
    return scalar(QStringLiteral("SELECT max(id) FROM vantrel")).toInt();
}

void StickerTest::addDrug(const QString& code, const QString& ownCode, const QString& desc, const QString& advice) const {
    // The code serves as the drug's name too, and an empty own code is stored as a single space,
    // not as empty text or Null.
    sql(QStringLiteral("INSERT INTO pharm (dcode, dname, ddesc, dsuggest, dexpand1) VALUES (?, ?, ?, ?, ?)"),
        {code, code, desc, advice, ownCode.isEmpty() ? QVariant(QStringLiteral(" ")) : QVariant(ownCode)});
}

void StickerTest::addBatchRow(const Record& r, const QString& table) const {
    // The table name is placed in the statement unquoted, so it must be a plain identifier. Unlike
    // addRecord, this leaves the shelf life out.
    sql(QStringLiteral("INSERT INTO %1 (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                       "dproduce, dpack, dexp, dusername, dexpand1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table),
        {r.dcode, r.time, r.dname, r.dunit1, r.dunit2, r.dlotno, r.dvantrel, r.dvantrelok, r.dproduce, r.dpack,
         r.dexp, r.dusername, r.unit});
}

std::unique_ptr<vw::sticker_print::RendererState> StickerTest::makeState(vw::sticker_print::Host h,
                                                                         const QString& code) {
    // A second call replaces the window and so deletes the earlier preview box. A state from an
    // earlier call still points to that box and must not be used afterwards.
    host = std::make_unique<QWidget>();
    host->resize(900, 500);
    preview_ = new vw::forms::PreviewBox(host.get());
    preview_->setObjectName(QStringLiteral("Preview1"));
    preview_->setGeometry(20, 230, 760, 330);
    auto s = std::make_unique<vw::sticker_print::RendererState>(h);
    // The state only borrows the preview box, which belongs to the window, so the caller should
    // let go of the state before TearDown.
    s->preview = preview_;
    s->rsConstant1 = db().openRecordset(QStringLiteral("Constant1"));
    s->stickerCode = code;
    return s;
}

}  // namespace vwtest::sticker
