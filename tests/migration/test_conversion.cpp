/*
 * Checks the conversion of an earlier edition's vantrelw.mdb into the template's layout: single
 * values through CarryValue, whole runs through ConvertToVersion21, and the same work started from
 * the frmTran form. The database tests share a fixture that builds a small old database in the
 * test folder before each test; a successful run puts the new file in its place and keeps the old
 * one as a backup. Results are mostly read by opening the file again from disk. Tests that loop
 * over several runs empty the folder and call TearDown and SetUp themselves, so that each round
 * starts from the same old database.
 */
#include "migration/conversion.h"
#include "migration/frm_tran.h"
#include "migration_fixture.h"

#include "platform/core/number_text.h"
#include "schema_and_helpers/passwords.h"
#include "schema_and_helpers/value_texts.h"
#include "shell/frm_create_short_cut.h"
#include "shell/login_check.h"
#include "users/user_rules.h"

#include <QProgressBar>
#include <cmath>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using vw::db::DataType;
using vw::db::FieldDef;
using vw::migration::Carry;
using vw::migration::CarryValue;
using vw::migration::ConvertToVersion21;

// Null and empty texts become one blank, while a text of blanks or a Boolean passes through as it
// is. Numbers round to whole ones with halves away from zero: 2.75 gives 3, -1.5 gives -2, and
// "1,234.5" gives 1235 once its comma is read. A text that is no number gives 0, and true gives
// -1.
TEST(CarryValueTest, TextsAndNumbersAsTheyArrive) {
    struct Case {
        QVariant old;
        Carry how;
        // Holds the expected type as well as the value: each Number case expects a double, even
        // when the old value is a qint64 or a text.
        QVariant carried;
    } cases[] = {
        {QVariant(), Carry::Text, QStringLiteral(" ")},
        {QStringLiteral(""), Carry::Text, QStringLiteral(" ")},
        {QStringLiteral("ยา"), Carry::Text, QStringLiteral("ยา")},
        {QStringLiteral("  "), Carry::Text, QStringLiteral("  ")},
        {QVariant(true), Carry::Text, QVariant(true)},
        // Numbers arrive as whole numbers, never as texts.
        {QVariant(), Carry::Number, 0.0},
        {QStringLiteral(""), Carry::Number, 0.0},
        {QStringLiteral("abc"), Carry::Number, 0.0},
        {QVariant(2.75), Carry::Number, 3.0},
        {QStringLiteral("2.75"), Carry::Number, 3.0},
        {QVariant(2.4449), Carry::Number, 2.0},
        {QVariant(-1.5), Carry::Number, -2.0},
        {QStringLiteral("1,234.5"), Carry::Number, 1235.0},
        {QVariant(qint64(12)), Carry::Number, 12.0},
        {QVariant(true), Carry::Number, -1.0},
    };
    for (const Case& c : cases) {
        const QVariant carried = CarryValue(c.old, c.how);
        EXPECT_EQ(carried, c.carried) << c.old.toString().toStdString();
        // QVariant compares numbers of different types by value, so an integer 12 would pass as
        // 12.0 above; only the type shows the difference.
        EXPECT_EQ(carried.typeId(), c.carried.typeId()) << c.old.toString().toStdString();
    }
}

// A number carried is the number its text with no decimals stands for, whatever the value:
// halves, the fifteen digits a double holds, numbers past them, negative zero, texts.
TEST(CarryValueTest, ANumberIsWhatItsTextWouldHaveBeen) {
    // 999999999999999 and 1e15 stand on the two sides of the fifteen-digit limit, and
    // 1234567890123456789 is past 2^53, where a double can no longer hold each whole number.
    const QVariant values[] = {0.0,
                               -0.0,
                               7.0,
                               -3.0,
                               0.5,
                               -0.4,
                               2.675,
                               0.125,
                               99999999999999.5,
                               999999999999999.0,
                               1e15,
                               1234567890123456789.0,
                               -1e17,
                               QVariant(qint64(1) << 53),
                               QStringLiteral(" 42 "),
                               QStringLiteral("1,234"),
                               QStringLiteral("-0"),
                               QVariant(false),
                               QStringLiteral("1e3")};
    for (const QVariant& v : values) {
        // The expected number is made by the long way round, formatted without decimals and parsed
        // back, so CarryValue has to agree with the formatter's rounding: 0.5 and 2.675 must land
        // where their texts do.
        const double text = vw::parseNumberText(Vantrel_Module::FormatNumberText(v, 0, 0)).value();
        const QVariant carried = CarryValue(v, Carry::Number);
        EXPECT_EQ(carried.toDouble(), text) << v.toString().toStdString();
        // Doubles treat -0.0 and 0.0 as equal, so the comparison above cannot see a wrong sign.
        // Rounding -0.4 is the typical way to get a negative zero.
        EXPECT_EQ(std::signbit(carried.toDouble()), std::signbit(text)) << v.toString().toStdString();  // no -0
    }
}

namespace {

// Zero length is allowed because the rows below store '' in many columns, and the conversion has
// to meet both '' and NULL.
FieldDef txt(const char* name, int size = 50) {
    FieldDef f = FieldDef::text(QString::fromLatin1(name), size);
    f.allowZeroLength = true;
    return f;
}

}  // namespace

// A database of an earlier edition as vantrelw.mdb: numbers kept as texts, a constant table
// without the hospital name, no editrpt.
class ConversionTest : public MigrationTest {
protected:
    // The base class lays in the folder with the template, which stays for the conversion to read;
    // only vantrelw.mdb is removed and built again in the old layout.
    void SetUp() override {
        MigrationTest::SetUp();
        QFile::remove(dbPath());
        auto d = vw::db::createDatabase(dbPath());
        auto table = [&](const char* name, std::vector<FieldDef> fields) {
            auto def = d.createTableDef(QString::fromLatin1(name));
            for (const auto& f : fields) def.appendField(f);
            d.appendTableDef(def);
        };
        // dcode is 30 wide here so that the old table accepts a code too long for the new one,
        // which a later test depends on. dbott as a text is what isEarlier recognises the old
        // layout by.
        table("pharm", {txt("dcode", 30), txt("dname"), txt("dbott"), txt("ddefa"), txt("dpack"), txt("ddesc"),
                        txt("dsuggest"), txt("dexpand1")});
        // One list serves both vantrel and printpack. It has no id column, so the ids found in the
        // converted vantrel are given during the conversion, in row order.
        std::vector<FieldDef> repack;
        for (const char* n : {"dcode", "dtime", "dname", "dunit1", "dunit2", "dlotno", "dvantrel", "dvantrelok",
                              "dproduce", "dpack", "dexp", "dusername", "dexpand1"})
            repack.push_back(txt(n));
        table("vantrel", repack);
        table("printpack", repack);
        table("user", {txt("username"), txt("password"), FieldDef::of(QStringLiteral("level"), DataType::Integer)});
        table("constant", {txt("rptname"), txt("exp"), txt("produce"), txt("pack"), txt("autocal"), txt("pharmrpt"),
                           txt("vantrelrpt")});
        // Stands outside the six tables, to show that a run leaves such a table behind.
        table("rpttable", {txt("rptcode")});
        // A1 holds ordinary values and B2 the awkward ones: NULL and 'abc' where the new table
        // wants numbers, NULL and '' where it wants texts.
        d.execute(QStringLiteral("INSERT INTO pharm VALUES ('A1', 'พาราเซตามอล', '12', '2.75', 'เม็ด', NULL, '', 'S1'),"
                                 " ('B2', NULL, NULL, 'abc', '', 'desc', 'advice', '')"));
        // Two of the rows share the code A1, so later queries pick a row by its lot number, or by
        // B2, which occurs once.
        d.execute(QStringLiteral("INSERT INTO vantrel VALUES ('A1', '101010', 'พารา', '2.75', '', 'L1', NULL, 'abc',"
                                 " '25610305', '25610306', '25630305', 'somchai', 'เม็ด'),"
                                 " ('B2', NULL, '', '10', '1', '', '5', '5', '', '', '', '', ''),"
                                 " ('A1', '111111', 'พารา', '1', '1', 'L2', '1', '1', '1', '1', '1', '', '')"));
        d.execute(QStringLiteral("INSERT INTO printpack VALUES ('A1', '101010', 'พารา', '1.5', '1', 'L1', '1', '1',"
                                 " '1', '1', '1', '', '')"));
        d.execute(QStringLiteral("INSERT INTO user VALUES ('admin', 'scrambled', 2), ('staff', '', 0)"));
        d.execute(QStringLiteral("INSERT INTO constant VALUES ('sticker0.rpt', '30', '730.4', '180', '1', 'pharm01.rpt',"
                                 " 'pack001.rpt')"));
        d.execute(QStringLiteral("INSERT INTO rpttable VALUES ('0001')"));
        d.close();
        // Level 2 is the administrator's; at level 0 the form refuses before it does anything, so
        // form tests would stop there.
        Vantrel_Module::LoginLevel = 2;
    }

    static QVariant at(const vw::db::Database& d, const QString& sql) { return d.scalar(sql); }

    // The converted database holds the template's tables with every carried row.
    void expectConverted() {
        // Runs after first and repeated conversions alike, so it checks only what both must leave
        // the same. The counts are the fixture's own rows, plus one added user.
        auto d = openLive();
        EXPECT_EQ(d.quickCheck(), QStringLiteral("ok"));
        EXPECT_EQ(count(d, QStringLiteral("pharm")), 2);
        EXPECT_EQ(count(d, QStringLiteral("vantrel")), 3);
        EXPECT_EQ(count(d, QStringLiteral("printpack")), 1);
        // The two carried users and the reserved administrator, whom they lack, without a
        // password (carried again by a second conversion, as one blank).
        EXPECT_EQ(count(d, QStringLiteral("user")), 3);
        EXPECT_EQ(at(d, QStringLiteral(
                            "SELECT level FROM user WHERE username = 'tavlen' AND trim(ifnull(password, '')) = ''")),
                  2);
        EXPECT_EQ(count(d, QStringLiteral("constant")), 1);
        EXPECT_EQ(count(d, QStringLiteral("editrpt")), 0);
        EXPECT_TRUE(d.hasQuery(QStringLiteral("qvantrel")));
        // The template's indexes, built again once the rows were in.
        EXPECT_EQ(at(d, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master"
                                       " WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)")),
                  QStringLiteral("pharm_dcode,pharm_dname,vantrel_dcode,vantrel_dname,vantrel_id"));
        EXPECT_EQ(d.tableDef(QStringLiteral("pharm")).field(QStringLiteral("dbott")).type, DataType::Double);
        d.close();
    }
    // Tells the layouts apart by the type of pharm.dbott, a text in the old one and a Double in
    // the new. The file must have a pharm table.
    bool isEarlier(const QString& path) {
        auto d = vw::db::Database::open(path);
        const bool earlier = d.tableDef(QStringLiteral("pharm")).field(QStringLiteral("dbott")).type == DataType::Text;
        d.close();
        return earlier;
    }
};

TEST_F(ConversionTest, CarriesTheSixTablesFieldByField) {
    // Read before the run, because afterwards the same path holds the new database.
    const QByteArray earlier = [&] {
        QFile f(dbPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    std::vector<std::pair<QString, qint64>> tables;
    vw::migration::ConversionProgress progress;
    // Called once for each of the six tables, even for editrpt, which the old database lacks and
    // which is announced with 0 rows.
    progress.tableStarted = [&](const QString& label, qint64 rows) { tables.push_back({label, rows}); };
    const auto r = ConvertToVersion21(folder.path(), progress);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The first line of the message gives the outcome; the notes on what was absent or added
    // follow it, so they are looked for separately.
    EXPECT_EQ(r.message.section(u'\n', 0, 0), QStringLiteral("แปลงฐานข้อมูลเรียบร้อยแล้ว"));
    EXPECT_TRUE(r.message.contains(QStringLiteral("oldvantrel.mdb")));
    EXPECT_TRUE(r.message.contains(QStringLiteral("ฐานข้อมูลเดิมไม่มีตาราง editrpt")));
    EXPECT_TRUE(r.message.contains(QStringLiteral("ตาราง constant ของฐานข้อมูลเดิมไม่มีฟิลด์ hospitalname")));
    EXPECT_TRUE(r.message.contains(QStringLiteral("เพิ่มผู้ดูแลระบบ tavlen (ยังไม่มีรหัสผ่าน)")));
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(tables[0], (std::pair<QString, qint64>{QStringLiteral("แปลงฐานข้อมูลตาราง PHARM"), 2}));
    EXPECT_EQ(tables[5], (std::pair<QString, qint64>{QStringLiteral("แปลงฐานข้อมูลตาราง EDITRPT"), 0}));
    EXPECT_EQ(r.backupPath, folder.file(QStringLiteral("oldvantrel.mdb")));
    // The backup is the earlier file itself, byte for byte.
    QFile backup(r.backupPath);
    backup.open(QIODevice::ReadOnly);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole databases.
    EXPECT_TRUE(backup.readAll() == earlier);
    EXPECT_TRUE(isEarlier(r.backupPath));
    expectConverted();

    auto d = openLive();
    // Returns the fields of the record the recordset opens on and never moves further, so each
    // query has to select or order its row itself.
    auto row = [&](const QString& sql) {
        auto rs = d.openRecordset(sql);
        QVariantList v;
        for (int i = 0; i < rs.fieldCount(); ++i) v << rs.value(i);
        return v;
    };
    // Texts: Null and empty as one blank; numbers rounded to whole ones, others as 0.
    EXPECT_EQ(row(QStringLiteral("SELECT dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1 FROM pharm ORDER BY rowid LIMIT 1")),
              (QVariantList{QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"), 12.0, 3.0, QStringLiteral("เม็ด"),
                            QStringLiteral(" "), QStringLiteral(" "), QVariant()}));
    // Two ways to 0 and two to a blank: dbott was NULL and ddefa 'abc', while dname was NULL and
    // dpack ''.
    EXPECT_EQ(row(QStringLiteral("SELECT dname, dbott, ddefa, dpack FROM pharm WHERE dcode = 'B2'")),
              (QVariantList{QStringLiteral(" "), 0.0, 0.0, QStringLiteral(" ")}));
    // '2.75' becomes 3, and '', NULL and 'abc' all become 0. dproduce stays a text although it is
    // all digits. dusername and dexpand1 held values in the old row but are Null here, since these
    // two are not carried.
    EXPECT_EQ(row(QStringLiteral("SELECT id, dtime, dunit1, dunit2, dvantrel, dvantrelok, dproduce, dusername, dexpand1 FROM vantrel WHERE dlotno = 'L1'")),
              (QVariantList{qint64(1), QStringLiteral("101010"), 3.0, 0.0, 0.0, 0.0, QStringLiteral("25610305"), QVariant(),
                            QVariant()}));
    EXPECT_EQ(row(QStringLiteral("SELECT id, dtime, dlotno FROM vantrel WHERE dcode = 'B2'")),
              (QVariantList{qint64(2), QStringLiteral(" "), QStringLiteral(" ")}));
    EXPECT_EQ(row(QStringLiteral("SELECT dunit1 FROM printpack")), (QVariantList{2.0}));
    // The stored password passes unchanged, without being scrambled again; otherwise carried users
    // could not log in.
    EXPECT_EQ(row(QStringLiteral("SELECT password, level FROM user WHERE username = 'admin'")),
              (QVariantList{QStringLiteral("scrambled"), qint64(2)}));
    EXPECT_EQ(row(QStringLiteral("SELECT password FROM user WHERE username = 'staff'")), (QVariantList{QStringLiteral(" ")}));
    // '730.4' is rounded to 730, and hospitalname, which the old table does not have, stays Null
    // instead of becoming a blank.
    EXPECT_EQ(row(QStringLiteral("SELECT rptname, exp, produce, autocal, hospitalname FROM constant")),
              (QVariantList{QStringLiteral("sticker0.rpt"), qint64(30), qint64(730), qint64(1), QVariant()}));
    EXPECT_FALSE(d.hasTable(QStringLiteral("rpttable")));  // not carried: the next start creates it
    d.close();
    // The work files start with a dot, which makes them hidden on Unix; without QDir::Hidden the
    // list would be empty even if some were left.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral(".vw-conv-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ConversionTest, ASecondConversionKeepsTheFirstBackup) {
    ASSERT_TRUE(ConvertToVersion21(folder.path()).ok);
    const QByteArray first = [&] {
        QFile f(folder.file(QStringLiteral("oldvantrel.mdb")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The input is now the converted file, with numbers in Double columns and blanks in place of
    // Nulls, and carrying it must change nothing.
    const auto again = ConvertToVersion21(folder.path());
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    // A taken backup name is not overwritten; the next one gets a number, starting at 2.
    EXPECT_EQ(again.backupPath, folder.file(QStringLiteral("oldvantrel-2.mdb")));
    QFile f(folder.file(QStringLiteral("oldvantrel.mdb")));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), first);
    EXPECT_TRUE(isEarlier(folder.file(QStringLiteral("oldvantrel.mdb"))));
    // The second backup holds the new layout already, so the old data survives in the first backup
    // alone.
    EXPECT_FALSE(isEarlier(again.backupPath));
    expectConverted();  // the converted rows, carried once more, are the same rows
}

// The template is looked for before the backup is made, so a refused run leaves no oldvantrel.mdb.
TEST_F(ConversionTest, WithoutTheTemplateNothingHappens) {
    QFile::remove(folder.file(QStringLiteral("newvantrelw.mdb")));
    const auto r = ConvertToVersion21(folder.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("ไม่พบฐานข้อมูลวานเทรล"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("oldvantrel.mdb"))));
    EXPECT_TRUE(isEarlier(dbPath()));
}

// A row the new table cannot hold fails the whole conversion: the old database stays.
TEST_F(ConversionTest, ARowThatCannotBeStoredLeavesTheOldDatabase) {
    auto d = openLive();
    // The code has 23 characters, which fit the old column of 30 but not the new one. It is the
    // third row of pharm, after the fixture's two, so the message has to name record 3.
    d.execute(QStringLiteral("INSERT INTO pharm (dcode) VALUES ('CODE-LONGER-THAN-TWENTY')"));
    d.close();
    const auto r = ConvertToVersion21(folder.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("แปลงฐานข้อมูลไม่สำเร็จ")));
    EXPECT_TRUE(r.message.contains(QStringLiteral("ตาราง pharm ระเบียนที่ 3"))) << r.message.toStdString();
    EXPECT_TRUE(isEarlier(dbPath()));
    EXPECT_EQ(liveCount(QStringLiteral("pharm")), 3);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral(".vw-conv-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The process ended at each point of the conversion: vantrelw.mdb is the old database or the
// whole new one, and a second run finishes the work.
TEST_F(ConversionTest, AConversionEndedAtAnyPointLosesNothing) {
    // Names of the points the conversion reports to its probe. Up to "built" the old file is still
    // in place; only at "replaced" has the new one taken over.
    const char* points[] = {"backup-copied", "backup-written", "first-row", "rows-copied", "built", "replaced"};
    for (const char* point : points) {
        SCOPED_TRACE(point);
        TearDown();
        const QDir dir(folder.path());
        // Clears backups and work files of the round before. A leftover oldvantrel.mdb would push
        // the next backup to oldvantrel-2.mdb and could make the backup check below pass on old
        // data.
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(f));
        SetUp();
        // Empties the output buffers first, since the child gets a copy of them and could write
        // the same text a second time.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            vw::migration::ConversionOptions o;
            const std::string at = point;
            // _exit stops the child without destructors or exit handlers, so half-done work stays
            // on disk much as it would after a kill.
            o.probe = [&](std::string_view p) {
                if (p == at) ::_exit(7);
            };
            ConvertToVersion21(folder.path(), {}, o);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // 7 proves that the child stopped at the named point; 0 would mean the conversion ran
        // through without ever reporting it.
        EXPECT_EQ(WEXITSTATUS(status), 7);
        {
            auto d = openLive();
            EXPECT_EQ(d.quickCheck(), QStringLiteral("ok"));
            d.close();
        }
        const bool replaced = std::string_view(point) == "replaced";
        // Each point but the last must leave the old layout, and the last the new one; quickCheck
        // above rules out a file in between.
        EXPECT_EQ(isEarlier(dbPath()), !replaced);

        // After "replaced" this converts an already converted file, after the other points the old
        // one, and the same checks hold for both.
        const auto r = ConvertToVersion21(folder.path());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        expectConverted();
        // The earlier database itself is kept in the first backup.
        EXPECT_TRUE(isEarlier(folder.file(QStringLiteral("oldvantrel.mdb"))));
        // The ended child could not clean up after itself, so the second run has to remove those
        // leftovers as well as its own.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral(".vw-conv-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A connection opened before the run would keep pointing at the replaced file, so the conversion
// has to close the shared one and open it again.
TEST_F(ConversionTest, TheSharedDatabaseIsOpenAgainOnTheNewFile) {
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    ASSERT_TRUE(ConvertToVersion21(folder.path()).ok);
    ASSERT_TRUE(Vantrel_Module::SharedDatabase.isOpen());
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM vantrel")).toInt(), 3);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.tableDef(QStringLiteral("pharm")).field(QStringLiteral("dbott")).type,
              DataType::Double);
    // Written through the shared connection and counted through a separate one opened by path: 2
    // carried rows and this one make 3 only if both use the same new file.
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("INSERT INTO pharm (dcode) VALUES ('NEW')"));
    EXPECT_EQ(liveCount(QStringLiteral("pharm")), 3);
}

// The form: administrators only, nothing else open, a confirmation first.
TEST_F(ConversionTest, TheFormAsksAndRefusesWhatIsNotSafe) {
    bool othersOpen = false;
    int after = 0;
    // The form asks the first callback whether other windows are open and calls the second after a
    // finished conversion. Both capture by reference, so the test changes the answer between
    // clicks.
    vw::migration::frmTran f([&] { return othersOpen; }, [&] { ++after; });
    EXPECT_EQ(f.windowTitle(), QStringLiteral("แปลงข้อมูลจากเวอร์ชั่นก่อนเป็นเวอร์ 2.1"));
    EXPECT_EQ(f.Command(0)->toolTip(), QStringLiteral("เริ่มการแปลงข้อมูล"));

    Vantrel_Module::LoginLevel = 0;
    f.Command(0)->click();
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("การแปลงฐานข้อมูลทำได้เฉพาะผู้ดูแลระบบ")});
    Vantrel_Module::LoginLevel = 2;
    othersOpen = true;
    sink.clear();
    f.Command(0)->click();
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาปิดหน้าจออื่นทั้งหมดก่อนแปลงฐานข้อมูล")});
    othersOpen = false;
    sink.clear();
    // Answering No must leave everything as it was: one message, no backup and no call of the
    // second callback.
    sink.script({vw::MsgAnswer::No});
    f.Command(0)->click();
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.entries()[0].buttons, vw::MsgButtons::YesNo);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("oldvantrel.mdb")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("oldvantrel.mdb"))));
    EXPECT_EQ(after, 0);

    sink.clear();
    sink.script({vw::MsgAnswer::Yes});
    f.Command(0)->click();
    // The question comes first and the result second.
    ASSERT_EQ(sink.count(), 2);
    EXPECT_TRUE(sink.texts()[1].startsWith(QStringLiteral("แปลงฐานข้อมูลเรียบร้อยแล้ว"))) << sink.texts()[1].toStdString();
    EXPECT_EQ(f.Label1->text(), QStringLiteral("แปลงฐานข้อมูลตาราง EDITRPT"));
    // The bar must reach its end although the last table, EDITRPT, has no rows to move it.
    EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->maximum());
    EXPECT_EQ(after, 1);
    expectConverted();
}

namespace {

// Every file of the folder, hidden ones included, with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder) {
    // Keyed by name, so comparing two maps finds added and removed files as well as changed bytes,
    // whatever order the folder lists them in.
    std::map<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        out[name] = f.readAll();
    }
    return out;
}

}  // namespace

// Another program's database as vantrelw.mdb, converted through the form: refused in Thai,
// and no file of the folder changes, not even by a backup.
TEST_F(ConversionTest, ASourceWithoutTheSixTablesChangesNoFile) {
    QFile::remove(dbPath());
    {
        auto d = vw::db::createDatabase(dbPath());
        d.execute(QStringLiteral("CREATE TABLE customers (name VARCHAR(20))"));
        d.execute(QStringLiteral("INSERT INTO customers VALUES ('somchai')"));
        d.close();
    }
    // Taken after the database is closed, so that it shows the files at rest.
    const auto before = filesOf(folder.path());
    int after = 0;
    vw::migration::frmTran f({}, [&] { ++after; });
    f.Command(0)->click();
    // Said before the question whether to convert, which is not asked.
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(sink.entries()[0].buttons, vw::MsgButtons::Ok);
    // Only the first two lines are compared, so more text may follow them. The second line names
    // all six tables as absent; having just some of them is a different case, as the fixture
    // without editrpt shows.
    EXPECT_EQ(sink.texts()[0].section(u'\n', 0, 1),
              QStringLiteral("แปลงฐานข้อมูลไม่สำเร็จ ฐานข้อมูลเดิมยังใช้งานอยู่ตามเดิม\n"
                             "แฟ้ม vantrelw.mdb ไม่ใช่ฐานข้อมูลของโปรแกรมรุ่นก่อน: ไม่มีตาราง pharm, vantrel, "
                             "printpack, user, constant, editrpt เลยสักตาราง"));
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(filesOf(folder.path()) == before);
    // The conversion itself refuses it the same way.
    const auto r = ConvertToVersion21(folder.path());
    EXPECT_FALSE(r.ok);
    // The form and the direct call must give the same text, so the reason for a refusal is worded
    // alike on both ways in.
    EXPECT_EQ(r.message, sink.texts()[0]);
    EXPECT_TRUE(filesOf(folder.path()) == before);
}

// Whatever users the earlier database carries, the new one opens for an administrator through
// the start-up's and the login's own rules: the reserved administrator is there, and the
// login is off unless an administrator can log in.
TEST_F(ConversionTest, TheNewDatabaseOpensForAnAdministrator) {
    // The queries and cases below spell the name out, so a changed constant stops the test here
    // instead of failing in puzzling ways later.
    ASSERT_STREQ(vw::users::kReservedUser, "tavlen");
    // Users are stored with scrambled passwords, so the cases need the stored form while
    // CheckLogin is given the typed one.
    auto scrambled = [](const char* typed) {
        QString out;
        Vantrel_Module::ScramblePassword(QString::fromLatin1(typed), out);
        return out;
    };
    using Road = vw::shell::frmCreateShortCut::Road;
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QVariant>> users;  // name, stored password; levels below
        // Runs parallel to users: entry i is the level of user i, so it needs at least as many
        // entries.
        std::vector<int> levels;
        bool loginOnInTemplate;  // else the template has no settings row (as delivered)
        Road road;
        // Null means that no login is tried, which goes with the cases that expect the Intro road.
        const char* logsIn = nullptr;
        const char* password = nullptr;
    } cases[] = {
        {"no users, the delivered template", {}, {}, false, Road::Intro},
        {"no users, a template with the login on", {}, {}, true, Road::Intro},
        {"staff only", {{"staff", scrambled("pw")}}, {0}, true, Road::Intro},
        {"an administrator with a blank password", {{"admin", QStringLiteral("  ")}}, {2}, true, Road::Intro},
        {"an administrator with a password", {{"admin", scrambled("pw")}}, {2}, true, Road::Login, "admin", "pw"},
        {"the reserved administrator with a password",
         {{"TAVLEN", scrambled("Tv1")}},
         {2},
         true,
         Road::Login,
         "tavlen",
         "Tv1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        const QDir dir(folder.path());
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(f));
        SetUp();
        {
            auto old = openLive();
            // Drops the fixture's admin and staff, so that the case's own users are the only ones
            // carried.
            old.execute(QStringLiteral("DELETE FROM user"));
            for (size_t i = 0; i < c.users.size(); ++i)
                old.execute(QStringLiteral("INSERT INTO user VALUES (?, ?, ?)"),
                            {c.users[i].first, c.users[i].second, c.levels[i]});
            old.close();
        }
        // The settings go into the template because the new database is built from it; the old
        // database has no such table.
        if (c.loginOnInTemplate) {
            auto t = vw::db::Database::open(folder.file(QStringLiteral("newvantrelw.mdb")));
            t.execute(
                QStringLiteral("CREATE TABLE Constant1 (ExpText1 VARCHAR(20), ExpNum4 INTEGER, ExpNum5 INTEGER)"));
            t.execute(QStringLiteral("INSERT INTO Constant1 VALUES ('Y', 0, 1)"));
            t.close();
        }
        const auto r = ConvertToVersion21(folder.path());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // Must be one whether the user was carried or had to be added, so a carried TAVLEN may not
        // lead to a second entry.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM user WHERE username = 'tavlen' AND level = 2")), 1);
        // The note appears only if there was a login to turn off and nobody to pass it: staff only
        // with the login on gets it, while the delivered template without a settings row does not.
        EXPECT_EQ(r.message.contains(QStringLiteral("ปิดการป้อนชื่อและรหัสผ่าน")),
                  c.loginOnInTemplate && c.road == Road::Intro);

        // Forgets what the conversion and earlier rounds left in the module, so the start-up
        // decides from the files alone.
        Vantrel_Module::ResetModuleState();
        vw::shell::frmCreateShortCut start;
        EXPECT_EQ(start.Form_Load(), c.road);
        EXPECT_EQ(start.LoginRequired, c.road == Road::Login);
        if (c.logsIn) {
            // The last case types the name in small letters though it is stored as TAVLEN, so the
            // login must not depend on case.
            const auto login = vw::shell::CheckLogin(Vantrel_Module::SharedDatabase, QString::fromLatin1(c.logsIn),
                                                     QString::fromLatin1(c.password));
            EXPECT_EQ(login.outcome, vw::shell::LoginOutcome::LoggedIn);
            EXPECT_EQ(login.level, std::optional<qint16>(2));
        }
    }
}

// The new vantrelw.mdb, and the backup of the old one, are as open to others as the old file
// was, whatever the user's mask.
TEST_F(ConversionTest, TheNewDatabaseKeepsTheOldFilesMode) {
    // The mask drops the file type bits and keeps the permissions. The zeroed struct makes a
    // failed stat return 0, which equals none of the expected modes.
    auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // A file simply created with 0666 would get 0644, 0666, 0666 and 0600 under these masks, so
    // none of the cases passes unless the old mode is really copied.
    const struct { mode_t mode, mask; } cases[] = {{0600, 022}, {0600, 0}, {0640, 0}, {0644, 077}};
    for (const auto& c : cases) {
        // The trace prints the mode in decimal: 384 is 0600, 416 is 0640 and 420 is 0644.
        SCOPED_TRACE(c.mode);
        TearDown();
        const QDir dir(folder.path());
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(f));
        SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(dbPath()).constData(), c.mode), 0);
        // The mask belongs to the whole process, so it is put back right after the run, before an
        // ASSERT can leave the test and pass it on to others.
        const mode_t was = ::umask(c.mask);
        const auto r = ConvertToVersion21(folder.path());
        ::umask(was);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(modeOf(dbPath()), c.mode);
        EXPECT_EQ(modeOf(r.backupPath), c.mode);
    }
}
