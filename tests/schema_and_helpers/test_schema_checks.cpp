#include "platform/db/jet_errors.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_fixture.h"

#include <functional>

using namespace Vantrel_Module;
namespace db = vw::db;

namespace {

void runAllChecks() { RunSchemaChecks(); }

QString join(std::initializer_list<QString> parts) {
    QStringList l(parts);
    return l.join(u' ');
}

const QString kExtColumns = join({
    QStringLiteral("dcode:T20 dtime:T6 dname:T50 dunit1:D dunit2:D dlotno:T50 dvantrel:D dvantrelok:D "
                   "dproduce:T50 dpack:T50 dexp:T50 dusername:T50 dexpand1:T20 dexpand2:T20 dexpand3:T20 "
                   "dexpand4:T20 dexpand5:T20"),
    QStringLiteral("date01:T8 date02:T8 date03:T8 date04:T8 date05:T8 date06:T8 date07:T8 date08:T8 date09:T8 "
                   "date10:T8"),
    QStringLiteral("text01:T20 text02:T20 text03:T20 text04:T20 text05:T20 text06:T20 text07:T20 text08:T20 "
                   "text09:T20 text10:T20"),
    QStringLiteral("text11:T50 text12:T50 text13:T50 text14:T50 text15:T50 text16:T50 text17:T50 text18:T50 "
                   "text19:T50 text20:T20"),
    QStringLiteral("num01:D num02:D num03:D num04:D num05:D num06:D num07:D num08:D num09:D num10:D"),
    QStringLiteral("num11:L num12:L num13:L num14:L num15:L num16:L num17:L num18:L num19:L num20:L"),
});

}  // namespace

class SchemaChecksTest : public SharedDbTest {};

TEST_F(SchemaChecksTest, AnEmptyDatabaseGetsEveryObjectWithItsColumnsSilently) {
    runAllChecks();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'\n').toStdString();
    EXPECT_EQ(db().tableNames(), (QStringList{"rpttable", "RPTTABLE1", "GeneralTable", "Constant1", "RptGabTable",
                                              "TextDescription", "vantrelext", "printpackext", "setprinter"}));
    EXPECT_EQ(db().queryNames(), QStringList{"QVantrelExt"});

    EXPECT_EQ(columnsOf("Constant1"), QStringLiteral("ExpText1:T20 ExpText2:T20 ExpText3:T20 ExpText4:T20 "
                                                     "ExpText5:T20 ExpNum1:L ExpNum2:L ExpNum3:L ExpNum4:L ExpNum5:L"));
    EXPECT_EQ(columnsOf("setprinter"),
              join({QStringLiteral("printer:T20 printer1:T20 printer2:T20 printer3:T20 printer4:T20 printer5:T20"),
                    run("data", 1, 12, 1, "T20"), run("dataNum", 1, 12, 1, "L")}));
    EXPECT_EQ(columnsOf("RPTTABLE1"), join({QStringLiteral("rptcode:T10"), run("F", 1, 10, 2, "T20"),
                                            run("F", 11, 20, 2, "T50"), run("F", 21, 30, 2, "L"),
                                            run("F", 31, 40, 2, "D")}));
    EXPECT_EQ(columnsOf("GeneralTable"), join({run("ExpText", 0, 9, 1, "T20"), run("ExpNum", 0, 9, 1, "L")}));
    EXPECT_EQ(columnsOf("RptGabTable"), join({QStringLiteral("RptCode:T10"), run("F", 0, 29, 2, "L")}));
    EXPECT_EQ(columnsOf("TextDescription"), join({QStringLiteral("code:T2"), run("ExpText", 0, 79, 2, "T20")}));
    EXPECT_EQ(columnsOf("vantrelext"), kExtColumns);
    EXPECT_EQ(columnsOf("printpackext"), kExtColumns);

    // The sticker layouts: 20 items of eleven columns behind the code.
    const auto fields = db().tableDef("rpttable").fields();
    ASSERT_EQ(fields.size(), 221u);
    EXPECT_EQ(fields[0].name, QStringLiteral("rptcode"));
    EXPECT_EQ(fields[99].name, QStringLiteral("F9_USE"));
    EXPECT_EQ(fields[100].name, QStringLiteral("F10"));       // position 101
    EXPECT_EQ(fields[101].name, QStringLiteral("F10_TYPE"));  // position 102
    EXPECT_EQ(fields[220].name, QStringLiteral("F20_USE"));
    for (int n = 1; n <= 20; ++n) {
        const QString expected =
            QStringLiteral("F%1:T50 F%1_TYPE:I F%1_LEFT:L F%1_TOP:L F%1_WIDTH:L F%1_LENGTH:L F%1_FONT:T20 "
                           "F%1_FONTSIZE:I F%1_FONTTYPE:T4 F%1_FIELDTYPE:I F%1_USE:I")
                .arg(n);
        QStringList got;
        for (int i = 0; i < 11; ++i) got << fields[1 + 11 * (n - 1) + i].name + u':' + typeCode(fields[1 + 11 * (n - 1) + i]);
        EXPECT_EQ(got.join(u' '), expected);
    }

    // Nothing but the columns: no rows, keys, indexes, defaults, required flags or empty texts.
    for (const QString& t : db().tableNames()) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(t)).toInt(), 0) << t.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pragma_index_list(?)"), {t}).toInt(), 0);
        for (const auto& f : db().tableDef(t).fields()) {
            EXPECT_FALSE(f.required || f.allowZeroLength || f.autoIncrement || !f.defaultValue.isEmpty())
                << t.toStdString() << '.' << f.name.toStdString();
        }
    }
    auto rs = db().openRecordset(QStringLiteral("Constant1"));
    rs.addNew();
    EXPECT_EQ(vwtest::errorOf([&] { rs.setValue(QStringLiteral("ExpText1"), QString()); }), db::jet::ZeroLength);
}

TEST_F(SchemaChecksTest, ASecondRunChangesNothingAndShowsNothing) {
    runAllChecks();
    const QString before = schemaText();
    runAllChecks();
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(SchemaChecksTest, AnExistingTableInAnotherCaseIsLeftAsItIs) {
    // Other letter case, other columns: each passes the test and stays as it is.
    for (const char* name : {"RptTable", "rptgabtable", "CONSTANT1", "VantrelExt", "SETPRINTER"}) {
        auto td = db().createTableDef(QString::fromLatin1(name));
        td.appendField(db::FieldDef::text(QStringLiteral("other"), 5));
        db().appendTableDef(td);
    }
    db().execute(QStringLiteral("INSERT INTO rpttable (other) VALUES ('kept')"));
    const QString before = schemaText();
    CreateRptTable();
    CreateRptGabTable();
    CreateConstant1Table();
    CreateVantrelExtTable();
    CreateSetPrinterTable();
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT other FROM RPTTABLE")).toString(), QStringLiteral("kept"));
}

TEST_F(SchemaChecksTest, AFailingCreationIsShownOnceAndLeavesNoTable) {
    // A read-only connection: every creation fails at its store.
    db().close();
    db() = db::Database::open(path, {.exclusive = false, .readOnly = true});
    runAllChecks();
    EXPECT_EQ(sink.count(), 10);  // one box for each of the ten objects, not one per column
    for (const auto& e : sink.entries()) {
        EXPECT_EQ(e.buttons, vw::MsgButtons::Ok);
        EXPECT_TRUE(e.title.isEmpty());
        EXPECT_FALSE(e.text.isEmpty());
    }
    EXPECT_TRUE(db().tableNames().isEmpty());
    EXPECT_TRUE(db().queryNames().isEmpty());
}

TEST_F(SchemaChecksTest, AColumnThatCannotBeMadeLeavesNoPartialTable) {
    TableLayout faulty{QStringLiteral("faulty"), QStringLiteral("faulty"),
                       {db::FieldDef::text(QStringLiteral("a"), 10), db::FieldDef::text(QStringLiteral("b"), 300),
                        db::FieldDef::text(QStringLiteral("c"), 10)}};
    EXPECT_THROW(EnsureTable(db(), faulty), vw::Error);
    EXPECT_FALSE(db().hasTable(QStringLiteral("faulty")));
    faulty.columns[1] = db::FieldDef::text(QStringLiteral("A"), 10);  // a name taken twice
    EXPECT_EQ(vwtest::errorOf([&] { EnsureTable(db(), faulty); }), db::jet::FieldDefinedTwice);
    EXPECT_FALSE(db().hasTable(QStringLiteral("faulty")));
}

TEST_F(SchemaChecksTest, TheStoredQueryListsSeventyColumnsWithDisplayDates) {
    CreateVantrelExtTable();
    CreateQVantrelExt();
    ASSERT_EQ(sink.count(), 0);
    ASSERT_EQ(QVantrelExtSql().size(), 771);
    EXPECT_TRUE(QVantrelExtSql().contains(QLatin1String("text16,  text17 ,")));

    auto rs = db().openRecordset(QStringLiteral("select * from qvantrelext order by dpack,dtime"));
    QStringList expected{"dcode", "dtime", "dname", "dunit1", "dunit2", "dlotno", "dvantrel", "dvantrelok",
                         "ddproduce", "dproduce", "ddpack", "dpack", "ddexp", "dexp", "dusername"};
    for (int i = 1; i <= 5; ++i) expected << QStringLiteral("dexpand%1").arg(i);
    for (int i = 1; i <= 10; ++i) expected << QStringLiteral("date%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 20; ++i) expected << QStringLiteral("text%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 4; ++i) expected << QStringLiteral("num%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 5; i <= 20; ++i) expected << QStringLiteral("Num%1").arg(i, 2, 10, QLatin1Char('0'));
    // Names compare without regard to case.
    EXPECT_EQ(rs.fieldNames().join(u' ').toLower().toStdString(), expected.join(u' ').toLower().toStdString());
    ASSERT_TRUE(rs.updatable());

    // Rows are added and changed through the query, as the extended screen does.
    auto add = [&](const QString& code, const QString& time, const QVariant& produce, const QString& pack,
                   const QVariant& exp) {
        rs.addNew();
        rs.setValue("dcode", code);
        rs.setValue("dtime", time);
        rs.setValue("dproduce", produce);
        rs.setValue("dpack", pack);
        rs.setValue("dexp", exp);
        rs.setValue("dunit1", QStringLiteral("12.50"));
        rs.setValue("Num20", 7);
        rs.update();
    };
    add("B", "101500", QStringLiteral("25670101"), QStringLiteral("25670315"), QVariant());
    add("A", "090000", QVariant(), QStringLiteral("25670315"), QStringLiteral("25680315"));
    add("C", "080000", QStringLiteral("25661231"), QStringLiteral("25660101"), QStringLiteral(" "));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(), 3);

    rs.requery();
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) order << rs.value("dcode").toString();
    EXPECT_EQ(order, (QStringList{"C", "A", "B"}));  // by packing date, then time of adding

    rs.moveFirst();
    rs.moveNext();  // A
    EXPECT_TRUE(vw::isNull(rs.value("ddproduce")));
    EXPECT_EQ(rs.value("ddpack").toString(), QStringLiteral("15 / 03 / 2567"));
    EXPECT_EQ(rs.value("ddexp").toString(), QStringLiteral("15 / 03 / 2568"));
    EXPECT_DOUBLE_EQ(rs.value("dunit1").toDouble(), 12.5);
    EXPECT_EQ(rs.value("num20").toInt(), 7);
    rs.edit();
    EXPECT_EQ(vwtest::errorOf([&] { rs.setValue("ddexp", QStringLiteral("x")); }), db::jet::FieldNotUpdatable);
    rs.setValue("dexp", QVariant());
    rs.setValue("text08", QStringLiteral("หมายเหตุ"));
    rs.update();
    EXPECT_TRUE(vw::isNull(rs.value("ddexp")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT text08 FROM vantrelext WHERE dcode = 'A'")).toString(),
              QStringLiteral("หมายเหตุ"));
    rs.moveNext();  // B
    EXPECT_TRUE(vw::isNull(rs.value("ddexp")));
    EXPECT_EQ(rs.value("ddproduce").toString(), QStringLiteral("01 / 01 / 2567"));
    rs.deleteCurrent();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(), 2);
}

TEST_F(SchemaChecksTest, OnlyTheMissingQueryIsCreatedBesideItsTable) {
    CreateVantrelExtTable();
    db().execute(QStringLiteral("INSERT INTO vantrelext (dcode, dpack) VALUES ('X', '25670315')"));
    const QString table = columnsOf("vantrelext");
    CreateVantrelExtTable();
    CreateQVantrelExt();
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(columnsOf("vantrelext"), table);
    auto rs = db().openRecordset(QStringLiteral("qvantrelext"));
    EXPECT_EQ(rs.value("ddpack").toString(), QStringLiteral("15 / 03 / 2567"));
}

TEST_F(SchemaChecksTest, AQueryWhoseTableIsGoneFailsOnceAndStays) {
    CreateVantrelExtTable();
    CreateQVantrelExt();
    db().deleteTableDef(QStringLiteral("vantrelext"));
    const QString before = schemaText();
    CreateQVantrelExt();
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.entries()[0].text, db::jetDescription(db::jet::ObjectExists, QStringLiteral("QVantrelExt")));
    EXPECT_EQ(schemaText(), before);
}

TEST_F(SchemaChecksTest, AQueryIsNotMadeBeforeItsTable) {
    CreateQVantrelExt();
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(db().queryNames().isEmpty());
    sink.clear();
    CreateVantrelExtTable();
    CreateQVantrelExt();
    EXPECT_EQ(sink.count(), 0);
    EXPECT_TRUE(db().openRecordset(QStringLiteral("qvantrelext")).updatable());
}

TEST_F(SchemaChecksTest, AnUnsetSharedDatabaseShowsOneBoxPerObject) {
    db().close();
    db() = db::Database();
    runAllChecks();
    EXPECT_EQ(sink.count(), 10);
}

TEST_F(SchemaChecksTest, TheDeliveredDatabasesGetTheSameObjects) {
    runAllChecks();
    const QString checked = schemaText();
    const QString other = folder.file(QStringLiteral("delivered.mdb"));
    auto fresh = db::createDatabase(other);
    CreateOwnedObjects(fresh);
    CreateOwnedObjects(fresh);  // a second run finds them all
    fresh.close();
    db().close();
    db() = db::Database::open(other);
    EXPECT_EQ(schemaText(), checked);
}

TEST(LayoutConstants, SheetsFormatsCaptionsAndUnits) {
    std::vector<std::pair<int, int>> stickers;
    for (const auto& s : StandardSheetTypes()) stickers.emplace_back(s.type, s.stickers);
    EXPECT_EQ(stickers, (std::vector<std::pair<int, int>>{{1, 1}, {2, 4}, {3, 6}, {4, 6}, {5, 4}}));
    EXPECT_EQ(StandardSheetTypes()[3].caption, QStringLiteral("8.5 x 4.8 ซม.                 8 ดวง(ห้ามรับประทาน)"));
    EXPECT_EQ(kCustomSheetType, 11);

    ASSERT_EQ(ItemFormats().size(), 10u);
    for (size_t i = 0; i < ItemFormats().size(); ++i) EXPECT_EQ(ItemFormats()[i].code, static_cast<qint16>(i + 1));
    EXPECT_EQ(ItemFormats()[6].caption, QStringLiteral("เดือนอย่างย่อ"));
    EXPECT_EQ(ItemKinds()[1].caption, QStringLiteral("ข้อความ"));

    ASSERT_EQ(CaptionSlots().size(), 25u);
    QStringList names;
    for (size_t i = 0; i < CaptionSlots().size(); ++i) {
        EXPECT_EQ(CaptionSlots()[i].slot, static_cast<int>(i));
        names << (CaptionSlots()[i].columnName.isEmpty() ? QStringLiteral("-") : CaptionSlots()[i].columnName);
    }
    EXPECT_EQ(names.join(u' '), QStringLiteral("DCODE DNAME - DVANTREL DLOTNO DVANTRELOK DPRODUCE DPACK DEXP TEXT01 "
                                               "TEXT02 - - - - DEXPAND1 DEXPAND2 DEXPAND3 - TEXT03 TEXT04 TEXT05 "
                                               "TEXT06 TEXT07 TEXT08"));
    EXPECT_EQ(CaptionSlots()[19].defaultCaption, QStringLiteral("หมายเหตุ 3"));
    EXPECT_EQ(CaptionSlots()[24].defaultCaption, QStringLiteral("หมายเหตุ 8"));
    EXPECT_EQ(CaptionSlots()[18].defaultCaption, QStringLiteral("รหัสสติกเกอร์วานเทรล"));

    EXPECT_EQ(DefaultUnits(), (std::vector<QString>{QStringLiteral("เม็ด"), QStringLiteral("TAB"), QStringLiteral("ขวด"),
                                                    QStringLiteral("มล."), QStringLiteral("ซอง")}));
}

// The one list every caller takes the order from: the start-up order, each table's layout
// beside its check, the stored query right after the table it reads.
TEST(SchemaCheckList, TheTenChecksInTheStartupOrder) {
    const char* expected[][2] = {
        {"CreateRptTable", "RptTable"},
        {"CreateRptTable1", "RptTable1"},
        {"CreateGeneralTable", "GeneralTable"},
        {"CreateConstant1Table", "Constant1"},
        {"CreateRptGabTable", "RptGabTable"},
        {"CreateTextDescriptionTable", "TextDescription"},
        {"CreateVantrelExtTable", "vantrelext"},
        {"CreateQVantrelExt", ""},
        {"CreatePrintPackExtTable", "printpackext"},
        {"CreateSetPrinterTable", "setprinter"},
    };
    const auto& checks = SchemaChecks();
    ASSERT_EQ(checks.size(), std::size(expected));
    std::vector<const TableLayout*> tables;
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_STREQ(checks[i].name, expected[i][0]);
        const QString table = checks[i].layout ? checks[i].layout().name : QString();
        EXPECT_EQ(table.compare(QString::fromLatin1(expected[i][1]), Qt::CaseInsensitive), 0) << table.toStdString();
        if (checks[i].layout) tables.push_back(&checks[i].layout());
    }
    EXPECT_EQ(OwnedTableLayouts(), tables);
}
