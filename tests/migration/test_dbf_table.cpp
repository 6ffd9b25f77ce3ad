#include "migration/dbf_table.h"
#include "migration_fixture.h"

#include "platform/core/error.h"

using vw::migration::DbfTable;

// The reader over a fixture holding every field type, a deleted record and Thai bytes.
TEST(DbfTableTest, ReadsTypedFieldsSkipsDeletedRecordsAndDecodesThai) {
    vwtest::TempFolder folder;
    DbfFixture t;
    t.fields = {{"DCODE", 'C', 8}, {"QTY", 'N', 8, 2}, {"MADE", 'D', 8}, {"USED", 'L', 1}, {"NOTE", 'C', 12}};
    t.add({"A001", "12.50", "19990305", "T", thai(QStringLiteral("ยาเม็ด"))});
    t.add({"GONE", "1", "19990101", "F", "x"}, true);
    t.add({"B002", "", "", "?", ""});
    t.add({"C003", "abc", "20001301", "n", "  lead"});
    const QString path = folder.file(QStringLiteral("drugs.dbf"));
    t.write(path);

    const DbfTable d = DbfTable::open(path);
    ASSERT_EQ(d.fields().size(), 5u);
    EXPECT_EQ(d.fields()[1].type, 'N');
    EXPECT_EQ(d.fields()[1].decimals, 2);
    EXPECT_EQ(d.fieldIndex(QStringLiteral("note")), 4);
    EXPECT_EQ(d.fieldIndex(QStringLiteral("missing")), -1);
    EXPECT_EQ(d.storedRecordCount(), 4);
    EXPECT_EQ(d.liveRecordCount(), 3);

    std::vector<QVariantList> rows;
    d.forEachRecord([&](const QVariantList& v) { rows.push_back(v); });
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

TEST(DbfTableTest, RefusesWhatIsNoTableAndKeepsWholeRecordsOfACutFile) {
    vwtest::TempFolder folder;
    try {
        DbfTable::open(folder.file(QStringLiteral("none.dbf")));
        ADD_FAILURE();
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 3024);
    }
    for (const QByteArray& junk : {QByteArray(), QByteArray("hello"), QByteArray(600, 'x')}) {
        QFile f(folder.file(QStringLiteral("bad.dbf")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(junk);
        f.close();
        try {
            DbfTable::open(f.fileName());
            ADD_FAILURE() << junk.size();
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), 3343);
            // The user picked the file: he is told in Thai that it is no table, and which file.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("แฟ้ม "))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("bad.dbf")));
        }
    }
    DbfFixture t = dosDrugTable();
    for (int i = 0; i < 5; ++i) t.add({QByteArray::number(i), "n", "1", "u", "1"});
    QByteArray bytes = t.bytes();
    bytes.chop(1 + 30);  // the end mark and part of the last record
    QFile f(folder.file(QStringLiteral("cut.dbf")));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    EXPECT_EQ(DbfTable::open(f.fileName()).liveRecordCount(), 4);
}

TEST(DbfTableTest, TableNamesAndFilesAsTheFoxProDriverNamesThem) {
    struct Case {
        const char* file;
        const char* table;
    } cases[] = {{"VANTREL2.DBF", "VANTREL2"}, {"a.b.dbf", "a"}, {"/x/y/drugs.dbf", "drugs"}, {"plain", "plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(vw::migration::dbfTableName(QString::fromLatin1(c.file)), QString::fromLatin1(c.table)) << c.file;

    vwtest::TempFolder folder;
    dosDrugTable().write(folder.file(QStringLiteral("VANTREL2.DBF")));
    dosDrugTable().write(folder.file(QStringLiteral("a.b.dbf")));
    QFile(folder.file(QStringLiteral("other.txt"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("vantrel2"))).fileName(),
              QStringLiteral("VANTREL2.DBF"));
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("A"))).fileName(),
              QStringLiteral("a.b.dbf"));
    EXPECT_TRUE(vw::migration::findDbfFile(folder.path(), QStringLiteral("other")).isEmpty());
    // The table's own file before one that only begins with its name.
    dosDrugTable().write(folder.file(QStringLiteral("Drugs.2.dbf")));
    dosDrugTable().write(folder.file(QStringLiteral("DRUGS.DBF")));
    EXPECT_EQ(QFileInfo(vw::migration::findDbfFile(folder.path(), QStringLiteral("drugs"))).fileName(),
              QStringLiteral("DRUGS.DBF"));
}
