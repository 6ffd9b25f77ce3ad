/*
 * Imports DOS drug tables into pharm and checks the counts, the stored rows and the messages,
 * first through ImportDosDrugs and then through the form frmCdata. Each table is built with
 * DbfFixture, written to the test folder and opened with DbfTable before its rows reach the
 * database. Every test starts with the one row P01 in pharm, so the expected row counts are one
 * above the rows added, and a record with that code is a duplicate. In the form tests sink answers
 * the file dialog and collects the messages, so it is scripted before a click and cleared before
 * the next message is counted.
 */
#include "migration/dos_import.h"
#include "migration/frm_cdata.h"
#include "migration_fixture.h"

#include "platform/core/error.h"
#include "platform/forms/conventions.h"

#include <QLabel>
#include <QtEndian>

using vw::migration::DbfTable;
using vw::migration::ImportDosDrugs;

// Adds to the migration fixture an open connection and one known drug, P01, whose name "old" shows
// whether an import overwrote it.
class DosImportTest : public MigrationTest {
protected:
    // The base class sets up first and tears down last, so the connection is opened and closed
    // within the life of what the base provides.
    void SetUp() override {
        MigrationTest::SetUp();
        db = openLive();
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack) VALUES ('P01', 'old', 5, 1, 'x')"));
    }
    // A test may have closed the connection itself, as the one with damaged files does, hence the
    // question before closing.
    void TearDown() override {
        if (db.isOpen()) db.close();
        MigrationTest::TearDown();
    }
    // Reads one column of one drug. A column name cannot be bound as a parameter, so it is put
    // into the SQL text and must be a literal from the test; the code is bound. COLLATE BINARY
    // makes the case count, so a row stored as p01 would not pass for P01. A code that is not
    // there reads as null.
    QVariant cell(const QString& code, const char* column) {
        return db.scalar(QStringLiteral("SELECT %1 FROM pharm WHERE dcode = ? COLLATE BINARY").arg(QLatin1String(column)),
                         {code});
    }
    vw::db::Database db;
};

// Duplicates of pharm and of the table itself, a deleted record and Thai text, the file
// named with two dots.
TEST_F(DosImportTest, AddsNewCodesOnceAndCountsTheRest) {
    DbfFixture t = dosDrugTable();
    // Record by record: A01 is added, p01 repeats the P01 already in pharm, DEL is skipped, the
    // second A01 repeats the first, and B02 is added. That makes four live records, two duplicates
    // and two added.
    t.add({"A01", thai(QStringLiteral("พาราเซตามอล")), "12", thai(QStringLiteral("เม็ด")), "2.50"});
    t.add({"p01", "same code, other case", "1", "x", "1"});
    t.add({"DEL", "deleted", "1", "x", "1"}, true);
    t.add({"A01", "second of the same code", "1", "x", "1"});
    t.add({"B02", "", "", "", ""});
    const QString path = folder.file(QStringLiteral("vantrel2.old.dbf"));
    t.write(path);

    std::vector<int> progress;
    // The callback gets the running number of rows added, so the duplicates between A01 and B02
    // cause no call and the values are 1 and 2.
    const auto r = ImportDosDrugs(db, DbfTable::open(path), [&](int added) { progress.push_back(added); });
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(r.duplicates, 2);
    EXPECT_EQ(r.added, 2);
    EXPECT_TRUE(r.notStored.empty());
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    EXPECT_EQ(count(db, QStringLiteral("pharm")), 3);
    EXPECT_EQ(cell(QStringLiteral("P01"), "dname").toString(), QStringLiteral("old"));  // never changed
    EXPECT_EQ(cell(QStringLiteral("A01"), "dname").toString(), QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(cell(QStringLiteral("A01"), "dpack").toString(), QStringLiteral("เม็ด"));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("A01"), "dbott").toDouble(), 12);
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("A01"), "ddefa").toDouble(), 2.5);
    // Empty cells: blank texts, a count of 0, and the default quantity's blank as read.
    EXPECT_EQ(cell(QStringLiteral("B02"), "dname").toString(), QStringLiteral(" "));
    EXPECT_EQ(cell(QStringLiteral("B02"), "dpack").toString(), QStringLiteral(" "));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("B02"), "dbott").toDouble(), 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ddefa IS NULL FROM pharm WHERE dcode = 'B02'")).toBool());
    EXPECT_TRUE(cell(QStringLiteral("DEL"), "dname").isNull());

    // With nothing left unstored the summary ends after its three lines; the next test shows what
    // follows them otherwise.
    EXPECT_EQ(vw::migration::ImportSummary(r),
              QStringLiteral("ดึงข้อมูลมาเรียบร้อยแลัว\nรายการซ้ำ  2 รายการ\nเพิ่มรายการ  2 รายการ"));

    // The same table again: every record is a duplicate now.
    const auto again = ImportDosDrugs(db, DbfTable::open(path));
    EXPECT_EQ(again.added, 0);
    // All four live records count, including both A01, because each code is now in pharm.
    EXPECT_EQ(again.duplicates, 4);
    EXPECT_EQ(count(db, QStringLiteral("pharm")), 3);
}

// Rows the drug list cannot hold are reported and not counted; the others are stored.
TEST_F(DosImportTest, ReportsRowsItCouldNotStore) {
    DbfFixture t;
    // DEFA is a text field here so that "abc" reaches the importer. In a numeric field the reader
    // would already have turned it into Null.
    t.fields = {{"DCODE", 'C', 30}, {"DNAME", 'C', 60}, {"DEFA", 'C', 6}};
    t.add({"OK1", "fine", "1"});
    t.add({"", "no code", "1"});
    // This code has 22 characters and the name in the next record 45, both within the widths of
    // the dbf fields, so it is the import that turns them down and not the reader.
    t.add({"C123456789012345678901", "code longer than the drug list keeps", "1"});
    t.add({"N1", QByteArray(45, 'n'), "1"});
    t.add({"D1", "default quantity that is no number", "abc"});
    t.add({"OK2", "fine too", ""});
    const QString path = folder.file(QStringLiteral("mixed.dbf"));
    t.write(path);

    const auto r = ImportDosDrugs(db, DbfTable::open(path));
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.duplicates, 0);
    // Two stored and four refused make up the six records. OK2 comes last, so a refused row does
    // not stop the ones behind it.
    ASSERT_EQ(r.notStored.size(), 4u);
    EXPECT_EQ(r.notStored[0].record, 2);
    EXPECT_EQ(r.notStored[0].reason, QStringLiteral("ไม่มีรหัสยา"));
    EXPECT_EQ(r.notStored[1].code, QStringLiteral("C123456789012345678901"));
    // Records are numbered from 1 in file order: the refused ones are 2, 3, 4 and 5, and D1 is the
    // fifth.
    EXPECT_EQ(r.notStored[3].record, 5);
    // Missing fields other than the code do not stop the import. They are listed, and their
    // columns get the same 0 and single blank as empty cells.
    EXPECT_EQ(r.missingFields, (QStringList{QStringLiteral("bott"), QStringLiteral("pack")}));
    EXPECT_EQ(count(db, QStringLiteral("pharm")), 3);
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("OK1"), "dbott").toDouble(), 0);
    EXPECT_EQ(cell(QStringLiteral("OK1"), "dpack").toString(), QStringLiteral(" "));
    const QString summary = vw::migration::ImportSummary(r);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("ดึงข้อมูลมาเรียบร้อยแลัว\nรายการซ้ำ  0 รายการ\nเพิ่มรายการ  2 รายการ\n")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("บันทึกไม่ได้  4  รายการ")));
    EXPECT_TRUE(summary.contains(QStringLiteral("ระเบียนที่ 2 รหัส \"\": ไม่มีรหัสยา")));
}

TEST_F(DosImportTest, ATableWithoutCodesIsRefusedBeforeAnythingIsWritten) {
    DbfFixture t;
    // No code field at all, which refuses the whole table, whereas a record with an empty code
    // only loses its own row.
    t.fields = {{"DNAME", 'C', 10}};
    t.add({"x"});
    t.write(folder.file(QStringLiteral("nocode.dbf")));
    EXPECT_THROW(ImportDosDrugs(db, DbfTable::open(folder.file(QStringLiteral("nocode.dbf")))), vw::Error);
    EXPECT_EQ(count(db, QStringLiteral("pharm")), 1);
    // A table with the right fields and no records is no error; it just adds nothing.
    DbfFixture empty = dosDrugTable();
    empty.write(folder.file(QStringLiteral("empty.dbf")));
    const auto r = ImportDosDrugs(db, DbfTable::open(folder.file(QStringLiteral("empty.dbf"))));
    EXPECT_EQ(r.added + r.duplicates, 0);
}

// The form: Start follows the folder box, a pick takes the table up to the first dot, and
// the import runs over the form's own connection.
TEST_F(DosImportTest, TheFormPicksAFileAndImportsIt) {
    DbfFixture t = dosDrugTable();
    t.add({"X1", "one", "1", "u", "1"});
    t.add({"P01", "dup", "1", "u", "1"});
    QDir().mkpath(folder.file(QStringLiteral("dos")));
    t.write(folder.file(QStringLiteral("dos/DRUGS.X.DBF")));
    DbfFixture other = dosDrugTable();
    other.add({"WRONG", "from the other table", "1", "u", "1"});
    // By the lookup rule this file would win for the table name DRUGS. The import must therefore
    // use the file that was picked: X1 and P01 give one added and one duplicate, while this table
    // would give no duplicate.
    other.write(folder.file(QStringLiteral("dos/drugs.dbf")));

    vw::migration::frmCdata f;
    EXPECT_FALSE(f.Command(1)->isEnabled());
    EXPECT_EQ(f.SourceTable(), QStringLiteral("Vantrel2"));
    // Any text in the folder box enables Start; whether the table is there is found out when the
    // import begins.
    f.Text(0)->setText(QStringLiteral("x"));
    EXPECT_TRUE(f.Command(1)->isEnabled());
    f.Text(0)->clear();
    EXPECT_FALSE(f.Command(1)->isEnabled());

    // Has to come before the click, which opens the file dialog that this answers.
    sink.scriptFile(folder.file(QStringLiteral("dos/DRUGS.X.DBF")));
    f.Command(0)->click();
    ASSERT_EQ(sink.fileRequests.size(), 1u);
    EXPECT_EQ(sink.fileRequests[0].directory, folder.path());
    EXPECT_EQ(sink.fileRequests[0].filter, QStringLiteral("แฟ้มข้อมูล DOS (*.dbf)"));
    EXPECT_EQ(f.SourceTable(), QStringLiteral("DRUGS"));
    EXPECT_EQ(f.Text(1)->text(), QStringLiteral("DRUGS.X.DBF"));
    EXPECT_TRUE(f.Command(1)->isEnabled());

    f.Command(1)->click();
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(sink.texts()[0], QStringLiteral("ดึงข้อมูลมาเรียบร้อยแลัว\nรายการซ้ำ  1 รายการ\nเพิ่มรายการ  1 รายการ"));
    EXPECT_EQ(count(db, QStringLiteral("pharm")), 2);
    // The bar's range is the two records of the table but its value counts rows added, so it stops
    // at 1 when the other record is a duplicate.
    EXPECT_EQ(f.ProgressBar1->value(), 1);
    EXPECT_EQ(f.ProgressBar1->maximum(), 2);

    // A folder without the table says so and stores nothing.
    sink.clear();
    // The parent folder holds no DRUGS table. Changing the folder box drops the picked file but
    // keeps its table name, which the message then shows.
    f.Text(0)->setText(folder.path());
    f.Command(1)->click();
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ไม่พบแฟ้ม DRUGS.dbf"))) << sink.texts()[0].toStdString();
}

// A cut file and a file whose header lies, picked and started in the form: one Thai message
// says the file is damaged, and the database is not touched.
TEST_F(DosImportTest, TheFormRefusesADamagedFileBeforeItWritesAnything) {
    DbfFixture t = dosDrugTable();
    for (int i = 0; i < 5000; ++i) t.add({"N" + QByteArray::number(i), "name", "1", "u", "1"});
    const QByteArray whole = t.bytes();
    const int header = 193, record = 62;
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut half-way through a record", whole.left(header + 2499 * record + 40)},
        {"a header length that lies",
         [&] {
             QByteArray b = whole;
             qToLittleEndian<quint16>(header + 13, b.data() + 8);
             return b;
         }()},
    };
    db.close();
    const QByteArray before = [&] {
        QFile f(dbPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file(QStringLiteral("VANTREL2.DBF"));
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(c.bytes);
        out.close();
        sink.clear();
        {
            vw::migration::frmCdata f;
            f.PickFile(path);
            f.Command(1)->click();
            ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
            EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("VANTREL2.DBF เสียหาย")))
                << sink.texts()[0].toStdString();
            EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->minimum());
        }
        QFile now(dbPath());
        now.open(QIODevice::ReadOnly);
        EXPECT_TRUE(now.readAll() == before);
        EXPECT_EQ(liveCount(QStringLiteral("pharm")), 1);
    }
}

// A table of 50 MB (40,000 records of 1,332 bytes) goes in whole.
TEST_F(DosImportTest, AFiftyMegabyteTableGoesInWhole) {
    DbfFixture t = dosDrugTable();
    for (const char* note : {"NOTE1", "NOTE2", "NOTE3", "NOTE4", "NOTE5"}) t.fields.push_back({note, 'C', 254});
    const int rows = 40000;
    for (int i = 0; i < rows; ++i)
        t.add({"L" + QByteArray::number(i), "name " + QByteArray::number(i), "12", "u", "1.5", QByteArray(200, 'x')});
    const QString path = folder.file(QStringLiteral("LARGE.DBF"));
    t.write(path);
    ASSERT_GT(QFileInfo(path).size(), 50ll * 1000 * 1000);

    const auto r = ImportDosDrugs(db, DbfTable::open(path));
    EXPECT_EQ(r.records, rows);
    EXPECT_EQ(r.added, rows);
    EXPECT_TRUE(r.notStored.empty());
    EXPECT_EQ(count(db, QStringLiteral("pharm")), rows + 1);
    EXPECT_EQ(cell(QStringLiteral("L39999"), "dname").toString(), QStringLiteral("name 39999"));
}

// Before any import the bar stands empty (not the busy animation of an empty range), and
// the default-path hint shows whole in the application's Thai face.
TEST_F(DosImportTest, TheFormOpensIdleWithItsHintWhole) {
    vw::forms::applyFormConventions();
    vw::migration::frmCdata f;
    EXPECT_LT(f.ProgressBar1->minimum(), f.ProgressBar1->maximum());
    EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->minimum());
    auto* hint = f.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(hint, nullptr);
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->contentsRect().width());
    EXPECT_LE(hint->geometry().right(), f.width());
}
