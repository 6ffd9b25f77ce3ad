/*
 * Writes dbf files to a temporary folder and checks what DbfTable makes of them: typed values,
 * refusals, and the lookup of a file by its table name. A DbfFixture builds the bytes, they go to
 * disk, DbfTable::open checks the file, and forEachRecord hands out the records that are not
 * deleted. Refusals are told apart by number: 3024 for a missing file, 3343 for one that is no
 * table, 3049 for a table whose header and contents disagree. The damage cases rest on the byte
 * sizes of dosDrugTable, so a change to its fields shifts their expected numbers.
 */
#include "migration/dbf_table.h"
#include "migration_fixture.h"

#include "platform/core/error.h"
#include "support/error_of.h"

#include <functional>

using vw::migration::DbfTable;

// The reader over a fixture holding every field type, a deleted record and Thai bytes.
TEST(DbfTableTest, ReadsTypedFieldsSkipsDeletedRecordsAndDecodesThai) {
    vwtest::TempFolder folder;
    DbfFixture t;
    t.fields = {{"DCODE", 'C', 8}, {"QTY", 'N', 8, 2}, {"MADE", 'D', 8}, {"USED", 'L', 1}, {"NOTE", 'C', 12}};
    t.add({"A001", "12.50", "19990305", "T", thai(QStringLiteral("ยาเม็ด"))});
    // The second argument marks the record deleted. It still takes its place in the file, hence
    // four stored records but three live ones below.
    t.add({"GONE", "1", "19990101", "F", "x"}, true);
    t.add({"B002", "", "", "?", ""});
    // "abc" is no number and 20001301 has a month 13, so both cells must come back Null, while the
    // lower-case "n" still counts as a false logical.
    t.add({"C003", "abc", "20001301", "n", "  lead"});
    const QString path = folder.file(QStringLiteral("drugs.dbf"));
    t.write(path);

    const DbfTable d = DbfTable::open(path);
    ASSERT_EQ(d.fields().size(), 5u);
    EXPECT_EQ(d.fields()[1].type, 'N');
    EXPECT_EQ(d.fields()[1].decimals, 2);
    // Names match in either case, and an unknown one gives -1 instead of an error.
    EXPECT_EQ(d.fieldIndex(QStringLiteral("note")), 4);
    EXPECT_EQ(d.fieldIndex(QStringLiteral("missing")), -1);
    EXPECT_EQ(d.storedRecordCount(), 4);
    EXPECT_EQ(d.liveRecordCount(), 3);

    std::vector<QVariantList> rows;
    d.forEachRecord([&](const QVariantList& v) { rows.push_back(v); });
    // An ASSERT, because the lines below index rows[0] to rows[2]. GONE is skipped, so rows[2] is
    // C003, the fourth record stored.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("A001")));  // trailing blanks dropped
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 12.5);
    EXPECT_EQ(rows[0][2].toDate(), QDate(1999, 3, 5));
    EXPECT_EQ(rows[0][3], QVariant(true));
    EXPECT_EQ(rows[0][4].toString(), QStringLiteral("ยาเม็ด"));
    // Blank cells: Null numbers, dates and logicals, an empty text.
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_TRUE(rows[1][2].isNull());
    EXPECT_TRUE(rows[1][3].isNull());
    EXPECT_EQ(rows[1][4].toString(), QString());
    // What is no number or date reads as Null; leading blanks of a text stay.
    EXPECT_TRUE(rows[2][1].isNull());
    EXPECT_TRUE(rows[2][2].isNull());
    EXPECT_EQ(rows[2][3], QVariant(false));
    EXPECT_EQ(rows[2][4].toString(), QStringLiteral("  lead"));
}

TEST(DbfTableTest, RefusesWhatIsNoTable) {
    vwtest::TempFolder folder;
    EXPECT_EQ(vwtest::errorOf([&] { DbfTable::open(folder.file(QStringLiteral("none.dbf"))); }), 3024);
    // 0 and 5 bytes are shorter than the 32 bytes a dbf header begins with. 600 bytes are long
    // enough, so that file has to be refused for its content.
    for (const QByteArray& junk : {QByteArray(), QByteArray("hello"), QByteArray(600, 'x')}) {
        QFile f(folder.file(QStringLiteral("bad.dbf")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(junk);
        f.close();
        QString said;
        EXPECT_EQ(vwtest::errorOf([&] { DbfTable::open(f.fileName()); }, &said), 3343) << junk.size();
        // The user picked the file: he is told in Thai that it is no table, and which file.
        EXPECT_TRUE(said.startsWith(QStringLiteral("แฟ้ม "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("bad.dbf")));
    }
}

namespace {
// Overwrites two bytes in place, low byte first as dbf headers store them. Nothing checks the
// range: at + 2 must lie within b. The cases below use offset 8 for the header length and 10 for
// the record length.
void put16(QByteArray& b, int at, int v) { qToLittleEndian<quint16>(static_cast<quint16>(v), b.data() + at); }
// The same for the four bytes of the record count at offset 4. v is a qint64 because 0xFFFFFFFF
// does not fit an int.
void put32(QByteArray& b, int at, qint64 v) { qToLittleEndian<quint32>(static_cast<quint32>(v), b.data() + at); }
}  // namespace

// Five records of 62 bytes after a header of 193: every way the header can disagree with
// the file's size is refused whole, before a record is handed out, saying why.
TEST(DbfTableTest, AHeaderThatDisagreesWithTheFileIsRefusedWhole) {
    vwtest::TempFolder folder;
    DbfFixture t = dosDrugTable();
    for (int i = 0; i < 5; ++i) t.add({"C" + QByteArray::number(i), "name", "1", "u", "1"});
    const QByteArray good = t.bytes();
    const int header = 193, record = 62;
    // 193 + 5 * 62 + 1 = 504 bytes, the last one being the end mark. The expected numbers of the
    // cases are worked out from this, so the test stops here if the fixture's layout changes.
    ASSERT_EQ(good.size(), header + 5 * record + 1);
    // One way to damage the good file. Whole records are counted from the bytes behind the header:
    // chopping 31 of 504 leaves 280, and 280 / 62 gives 4. A record length of 63 gives 311 / 63,
    // again 4. With a count of 4 the table ends at 193 + 248 = 441, which leaves 63 bytes over.
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, since the lambdas written with [&] do
        // not convert to one.
        std::function<void(QByteArray&)> damage;
        // A part of the message that belongs to this damage alone or to its number. It proves that
        // the intended check refused the file, as all cases share one error number.
        const char* says;
    } cases[] = {
        {"cut inside the last record", [](QByteArray& b) { b.chop(1 + 30); }, "มีข้อมูลครบเพียง 4 ระเบียน"},
        {"cut at a record's end", [&](QByteArray& b) { b.chop(1 + record); }, "มีข้อมูลครบเพียง 4 ระเบียน"},
        {"cut after the header", [&](QByteArray& b) { b.truncate(header); }, "มีข้อมูลครบเพียง 0 ระเบียน"},
        {"a count the file cannot hold", [](QByteArray& b) { put32(b, 4, 5000); }, "ระบุว่ามี 5000 ระเบียน"},
        {"a count of four billion", [](QByteArray& b) { put32(b, 4, 0xFFFFFFFFll); }, "ระบุว่ามี 4294967295 ระเบียน"},
        {"a count one short", [](QByteArray& b) { put32(b, 4, 4); }, "มีข้อมูลเกินมา 63 ไบต์"},
        // The end mark fills the one byte short: the first record is read a byte late.
        {"a header length one more", [&](QByteArray& b) { put16(b, 8, header + 1); }, "ระเบียนที่ 1 ไม่ได้เริ่ม"},
        {"a header length one less", [&](QByteArray& b) { put16(b, 8, header - 1); }, "รายการฟิลด์ยาวเกินส่วนหัว"},
        {"a header length a record more", [&](QByteArray& b) { put16(b, 8, header + record); }, "เพียง 4 ระเบียน"},
        {"a header length past the file", [](QByteArray& b) { put16(b, 8, 60000); }, "ระบุว่ายาว 60000 ไบต์"},
        {"a record length one more", [&](QByteArray& b) { put16(b, 10, record + 1); }, "เพียง 4 ระเบียน"},
        {"a record length one less", [&](QByteArray& b) { put16(b, 10, record - 1); }, "ระเบียนหนึ่งยาว 61 ไบต์"},
        {"a record length past the file", [](QByteArray& b) { put16(b, 10, 60000); }, "เพียง 0 ระเบียน"},
        {"two records read as one",
         [&](QByteArray& b) {
             // Two records of 124 bytes end at 193 + 248 = 441, so the fifth record and the end
             // mark, 62 + 1 bytes, are left over.
             put16(b, 10, 2 * record);
             put32(b, 4, 2);
         },
         "มีข้อมูลเกินมา 63 ไบต์"},
        {"a record that begins elsewhere", [&](QByteArray& b) { b[header + 2 * record] = 'X'; }, "ระเบียนที่ 3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case. Writing through it detaches it from good, so damage never
        // adds up from one case to the next.
        QByteArray bytes = good;
        c.damage(bytes);
        QFile f(folder.file(QStringLiteral("VANTREL2.DBF")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        // Closing flushes the buffered bytes. Without it open() could see a shorter file and
        // refuse it for the wrong reason.
        f.close();
        QString said;
        EXPECT_EQ(vwtest::errorOf([&] { DbfTable::open(f.fileName()); }, &said), 3049) << c.what;
        // Whatever the damage, the message names the file, says that it is damaged and says that
        // no data was taken from it.
        EXPECT_TRUE(said.startsWith(QStringLiteral("แฟ้ม ")) && said.contains(QStringLiteral("VANTREL2.DBF")) &&
                    said.contains(QStringLiteral("เสียหาย")) && said.contains(QStringLiteral("ไม่ได้ดึงข้อมูลใด")))
            << c.what << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.what << ": " << said.toStdString();
    }
}

// What FoxPro and the other writers of such tables leave is read whole: the end mark or
// none, padding after it, a Visual FoxPro header, dBase III, an empty table.
TEST(DbfTableTest, ReadsTheFilesRealWritersLeave) {
    vwtest::TempFolder folder;
    // One variation of a sound table; version is the first byte of the file, and records of 0
    // gives a table with a header only.
    struct Case {
        const char* what;
        int records;
        char version;
        bool endMark;
        // Extra bytes between the field list and the first record. Visual FoxPro keeps 263 there,
        // so the start of the records cannot be worked out from the number of fields.
        int headerPadding;
        // Bytes behind the table. A single zero after the end mark is accepted, unlike the 63
        // surplus bytes refused in the test above.
        QByteArray after;
    } cases[] = {
        {"FoxPro 2.x with its end mark", 3, char(0xF5), true, 0, {}},
        {"without the end mark", 3, char(0xF5), false, 0, {}},
        {"the end mark and a zero byte", 3, char(0xF5), true, 0, QByteArray(1, '\0')},
        {"Visual FoxPro's longer header", 3, char(0x30), true, 263, {}},
        {"dBase III", 3, char(0x03), true, 0, {}},
        {"an empty table", 0, char(0xF5), true, 0, {}},
        {"an empty table without the end mark", 0, char(0x03), false, 0, {}},
    };
    for (const Case& c : cases) {
        DbfFixture t = dosDrugTable();
        t.endMark = c.endMark;
        t.headerPadding = c.headerPadding;
        // The record with i == 1 is marked deleted, so a table of three yields C0 and C2.
        for (int i = 0; i < c.records; ++i) t.add({"C" + QByteArray::number(i), "name", "1", "u", "1"}, i == 1);
        QFile f(folder.file(QStringLiteral("t.dbf")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(t.bytes(c.version) + c.after);
        f.close();
        QString said;
        std::vector<QString> codes;
        EXPECT_EQ(vwtest::errorOf(
                      [&] {
                          // The temporary table lives until the whole expression ends, so it is
                          // still there while its records are handed out. Errors from opening and
                          // from reading both reach errorOf, which gives 0 when there was none.
                          DbfTable::open(f.fileName()).forEachRecord([&](const QVariantList& v) {
                              codes.push_back(v[0].toString());
                          });
                      },
                      &said),
                  0)
            << c.what << ": " << said.toStdString();
        const std::vector<QString> expected =
            c.records ? std::vector<QString>{QStringLiteral("C0"), QStringLiteral("C2")} : std::vector<QString>{};
        EXPECT_EQ(codes, expected) << c.what;
    }
}

TEST(DbfTableTest, TableNamesAndFilesAsTheFoxProDriverNamesThem) {
    struct Case {
        const char* file;
        const char* table;
    } cases[] = {{"VANTREL2.DBF", "VANTREL2"}, {"a.b.dbf", "a"}, {"/x/y/drugs.dbf", "drugs"}, {"plain", "plain"}};
    // The folder goes, and so does everything from the first dot on: a.b.dbf becomes a, not a.b. A
    // name without a dot stays whole, and the case is kept.
    for (const Case& c : cases)
        EXPECT_EQ(vw::migration::dbfTableName(QString::fromLatin1(c.file)), QString::fromLatin1(c.table)) << c.file;

    vwtest::TempFolder folder;
    dosDrugTable().write(folder.file(QStringLiteral("VANTREL2.DBF")));
    dosDrugTable().write(folder.file(QStringLiteral("a.b.dbf")));
    // Opening for writing creates the empty file. Its base name fits the lookup of "other" below
    // but its extension does not, so nothing may be found.
    QFile(folder.file(QStringLiteral("other.txt"))).open(QIODevice::WriteOnly);
    // The lookup ignores case and returns the name as it stands on disk.
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("vantrel2"))).fileName(),
              QStringLiteral("VANTREL2.DBF"));
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("A"))).fileName(),
              QStringLiteral("a.b.dbf"));
    EXPECT_TRUE(vw::migration::findDbfFile(folder.path(), QStringLiteral("other")).isEmpty());
    // The table's own file before one that only begins with its name.
    dosDrugTable().write(folder.file(QStringLiteral("Drugs.2.dbf")));
    // Both files now answer to the table name drugs. In an order of names that ignores case
    // Drugs.2.dbf comes first, so taking the first match would give the wrong file.
    dosDrugTable().write(folder.file(QStringLiteral("DRUGS.DBF")));
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("drugs"))).fileName(),
              QStringLiteral("DRUGS.DBF"));
}
