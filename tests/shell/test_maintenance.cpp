/*
 * Runs the start-up maintenance on databases in different states and checks what it creates,
 * copies and reports. A bare database receives the application's tables, its query, the default
 * units, a settings row and the factory report layouts, and a second run must add nothing. Other
 * tests make the factory database missing or incomplete, and one drives the same work through the
 * intro form's timer. The last two tests need no database: they check the welcome text and measure
 * the delivered layouts against their stickers.
 */
#include "shell_fixture.h"
#include "resources/delivered_tables.h"
#include "resources/factory_layouts.h"
#include "schema_and_helpers/schema_layouts.h"
#include "shell/frm_intro.h"
#include "shell/maintenance.h"

using namespace vw::shell;

class MaintenanceTest : public ShellTest {
protected:
    // A database that holds only the tables the application never creates.
    void bareDatabase() {
        // The fixture's own file is replaced, and the new one is closed again before the module
        // opens it under the same path.
        QFile::remove(dbPath());
        auto d = vw::db::createDatabase(dbPath());
        vw::delivered::createExpectedTables(d);
        d.close();
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    }
    // An empty name means the fixture's data.mdb. The counter starts at 0 for each run, so shown
    // tells how often this run called back to open the main window.
    void run(const QString& factory = QString()) {
        shown = 0;
        RunStartupMaintenance(factory.isEmpty() ? folder.file(QStringLiteral("data.mdb")) : factory, nullptr,
                              [this] { ++shown; });
    }
    // A table name cannot be bound as a parameter, so it is put into the text; callers pass fixed
    // names.
    int count(const QString& table) {
        return Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
    int shown = 0;
};

TEST_F(MaintenanceTest, AnEmptyDatabaseGetsEverythingOnce) {
    bareDatabase();
    run();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(shown, 1);
    for (const auto* layout : Vantrel_Module::OwnedTableLayouts())
        EXPECT_TRUE(Vantrel_Module::SharedDatabase.hasTable(layout->name)) << layout->name.toStdString();
    EXPECT_TRUE(Vantrel_Module::SharedDatabase.hasQuery(QStringLiteral("qvantrelext")));
    QStringList units;
    auto rs = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("select * from generaltable"));
    // The units are collected in the order the table returns them, so the comparison below checks
    // their sequence as well as their number.
    for (; !rs.eof(); rs.moveNext()) {
        units << rs.value(QStringLiteral("ExpText0")).toString();
        EXPECT_TRUE(vw::isNull(rs.value(QStringLiteral("ExpText1"))));
        EXPECT_TRUE(vw::isNull(rs.value(QStringLiteral("ExpNum0"))));
    }
    EXPECT_EQ(units, (QStringList{"เม็ด", "TAB", "ขวด", "มล.", "ซอง"}));
    // The settings row the database starts with: login off, the question not asked yet.
    EXPECT_EQ(count(QStringLiteral("constant1")), 1);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT expnum4 FROM constant1")).toInt(), 1);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT expnum5 FROM constant1")).toInt(), 0);
    // The factory layouts, every column as data.mdb holds it, in its order.
    ASSERT_EQ(count(QStringLiteral("rpttable")), static_cast<int>(vw::delivered::factoryLayouts().size()));
    auto factory = vw::db::Database::open(folder.file(QStringLiteral("data.mdb")));
    // The factory row is read by position and the copied row by the name at that position. The
    // columns of the two tables may therefore differ in order, but the rows may not.
    auto want = factory.openRecordset(QStringLiteral("rpttable"));
    auto got = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("rpttable"));
    ASSERT_EQ(got.fieldCount(), 221);
    for (; !want.eof(); want.moveNext(), got.moveNext())
        for (int c = 0; c < 221; ++c)
            EXPECT_EQ(got.value(want.fieldNames()[c]), want.value(c)) << want.fieldNames()[c].toStdString();

    run();  // the next start adds nothing and shows nothing
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(count(QStringLiteral("generaltable")), 5);
    EXPECT_EQ(count(QStringLiteral("constant1")), 1);
    EXPECT_EQ(count(QStringLiteral("rpttable")), static_cast<int>(vw::delivered::factoryLayouts().size()));
}

// Seeding depends on whether a table has any row, not on which rows it has. One blank unit keeps
// the five defaults out, and one remaining layout keeps the others from being copied again.
TEST_F(MaintenanceTest, FilledTablesGetNothing) {
    bareDatabase();
    run();
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("DELETE FROM generaltable"));
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("INSERT INTO generaltable (ExpText0) VALUES (' ')"));
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("DELETE FROM rpttable WHERE rptcode <> '0001'"));
    run();
    EXPECT_EQ(count(QStringLiteral("generaltable")), 1);  // one blank unit is a row
    EXPECT_EQ(count(QStringLiteral("rpttable")), 1);
}

// The failed copy leaves rpttable empty, and that emptiness is what makes the next run try again.
// The callback still has to come once, so a missing file does not stop the start.
TEST_F(MaintenanceTest, AMissingFactoryDatabaseIsReportedAndTheMainWindowStillOpens) {
    bareDatabase();
    run(folder.file(QStringLiteral("none.mdb")));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("ไม่พบแฟ้ม none.mdb"))) << sink.texts()[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("rpttable")), 0);
    EXPECT_EQ(shown, 1);
    sink.clear();
    run();  // the next start copies
    EXPECT_EQ(count(QStringLiteral("rpttable")), static_cast<int>(vw::delivered::factoryLayouts().size()));
}

TEST_F(MaintenanceTest, AFactoryTableWithoutAColumnIsReportedPerRow) {
    bareDatabase();
    const QString factory = folder.file(QStringLiteral("short.mdb"));
    {
        auto d = vw::db::createDatabase(factory);
        auto def = d.createTableDef(QStringLiteral("rpttable"));
        // The factory table is built from the application's own layout with F20_USE left out, so
        // that this column is the one difference between them.
        for (const auto& f : Vantrel_Module::RptTableLayout().columns)
            if (f.name != QLatin1String("F20_USE")) def.appendField(f);
        d.appendTableDef(def);
        for (const char* code : {"0101", "0102"})
            d.execute(QStringLiteral("INSERT INTO rpttable (rptcode, F1_USE) VALUES (?, 1)"), {QString::fromLatin1(code)});
        d.close();
    }
    run(factory);
    // The two rows give two messages, yet both are copied, with Null in the column that the
    // factory table lacks.
    EXPECT_EQ(sink.count(), 2);  // one per factory row
    EXPECT_EQ(count(QStringLiteral("rpttable")), 2);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM rpttable WHERE F20_USE IS NULL")).toInt(), 2);
}

// The timer's handler is called directly, so the test need not wait the 2000 milliseconds.
// Interval and single shot are checked separately; a repeating timer would start the maintenance
// again.
TEST_F(MaintenanceTest, TheIntroRunsTheMaintenanceOnce) {
    bareDatabase();
    auto* intro = new frmIntro;
    intro->show();
    EXPECT_EQ(intro->Timer1->interval(), 2000);
    EXPECT_TRUE(intro->Timer1->isSingleShot());
    EXPECT_EQ(intro->Label1(0)->text(), QStringLiteral("ขอต้อนรับเข้าสู่rerudidovururiสำหรับวินโดวส์ Version 2.6.4"));
    intro->Timer1_Timer();
    QApplication::processEvents();
    EXPECT_NE(window(QStringLiteral("frmMain")), nullptr);
    EXPECT_EQ(window(QStringLiteral("frmIntro")), nullptr);
    EXPECT_TRUE(Vantrel_Module::SharedDatabase.hasTable(QStringLiteral("rpttable")));
}

// A minor number of 10 must stay "10" with nothing padded or cut, so 2, 10, 4 gives "2.10.4".
TEST(IntroText, VersionNumbersAreJoinedPlainly) {
    EXPECT_TRUE(frmIntro::WelcomeText(2, 10, 4).endsWith(QStringLiteral("Version 2.10.4")));
    EXPECT_TRUE(frmIntro::WelcomeText(2, 6, 4).endsWith(QStringLiteral("วินโดวส์ Version 2.6.4")));
}

// Every item of a delivered layout lies inside one sticker of its sheet: the standard sheets
// place their stickers 43 mm across and 26, 16 or 13 mm down (type 1 is one 85 x 48 mm
// sticker), a custom grid has its own sticker size.
TEST(FactoryLayouts, EveryItemFitsItsSticker) {
    const std::map<int, QSizeF> standard{{1, {85, 48}}, {2, {43, 26}}, {3, {43, 16}}, {4, {43, 13}}};
    for (const auto& layout : vw::delivered::factoryLayouts()) {
        // A default QSizeF counts as empty. A sheet type that is neither 11 nor in the map leaves
        // it so, and the check below then stops the test instead of measuring against nothing.
        QSizeF cell;
        // On a custom sheet, grid[4] is used as the sticker's width and grid[5] as its height.
        if (layout.sheet.type == 11) cell = QSizeF(layout.sheet.grid[4], layout.sheet.grid[5]);
        else if (auto it = standard.find(layout.sheet.type); it != standard.end()) cell = it->second;
        ASSERT_FALSE(cell.isEmpty()) << layout.code;
        for (const auto& item : layout.items) {
            // An item may end exactly on the edge: on a type 2 sheet, left 3 and width 40 reach 43
            // and still pass, while width 41 fails.
            EXPECT_LE(item.left + item.width, cell.width()) << layout.code << " " << item.text;
            EXPECT_LE(item.top + item.height, cell.height()) << layout.code << " " << item.text;
        }
    }
}
