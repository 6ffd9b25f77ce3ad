// The record list, the searches, the drug lookups and the record's save and delete, on the
// delivered database.
#include "repack_fixture.h"

#include "repack/repack_rules.h"
#include "resources/delivered_tables.h"
#include "schema_and_helpers/schema_checks.h"
#include "support/error_of.h"

#include <sqlite3.h>

using namespace vw::repack;

namespace {

// Reads one named column from the first row to the end, whatever row the recordset stood on
// before. Callers should not count on where it stands afterwards, so the list test moves to the
// first row again before reading single values. No rows give an empty list without any move.
QStringList column(vw::db::Recordset rs, const QString& name) {
    QStringList out;
    if (rs.recordCount() == 0) return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
    return out;
}

// The typed text travels in params and the statement in sql, so the tests run a search just as it
// was built, with its values bound.
vw::db::Recordset open(const vw::db::Database& db, const ListQuery& q) { return db.openRecordset(q.sql, q.params); }

}  // namespace

// record() fills whatever it is not given with the fixture's own values, so the ddexp and ddpack
// expected below come from there and only the fourth argument, the production date, differs
// between the rows. The stored 25610105 is year, month and day, and is shown as 05/01/2561.
TEST_F(RepackTest, ListSqlShowsTheDatesTakenApartInIdOrder) {
    record(QStringLiteral("A1"), QStringLiteral("one"), QStringLiteral("L1"), QStringLiteral("25610105"));
    record(QStringLiteral("A1"), QStringLiteral("two"), QStringLiteral("L2"), QStringLiteral(" "));
    record(QStringLiteral("B7"), QStringLiteral("three"), QStringLiteral("L3"), QVariant());
    auto rs = db.openRecordset(ListSql());
    ASSERT_EQ(rs.recordCount(), 3);
    // Positions are checked as well as names: counting from zero, ddproduce is field 9 of 26 and
    // id is the last. A column added to or moved in ListSql shows up here.
    EXPECT_EQ(rs.fieldNames().size(), 26);
    EXPECT_EQ(rs.fieldNames()[9], QStringLiteral("ddproduce"));
    EXPECT_EQ(rs.fieldNames().last(), QStringLiteral("id"));
    EXPECT_EQ(column(rs, QStringLiteral("dname")), (QStringList{"one", "two", "three"}));
    // column() has run the recordset to its end, so it must go back before single rows are read.
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("ddproduce")).toString(), QStringLiteral("05/01/2561"));
    EXPECT_EQ(rs.value(QStringLiteral("ddexp")).toString(), QStringLiteral("05/01/2563"));
    rs.moveNext();
    // One blank: a blank, two slashes and a blank.
    EXPECT_EQ(rs.value(QStringLiteral("ddproduce")).toString(), QStringLiteral(" // "));
    rs.moveNext();
    // A null date stays null and does not turn into bare slashes, which keeps it apart from the
    // stored blank of the row before.
    EXPECT_TRUE(vw::isNull(rs.value(QStringLiteral("ddproduce"))));
    // The null in one date does not spread to the others of the same row.
    EXPECT_EQ(rs.value(QStringLiteral("ddpack")).toString(), QStringLiteral("10/01/2561"));
}

// Box 2 searches dcode and box 3 searches dname. The codes include % and _ so that a search
// treating them as wildcards would be caught: as a pattern, A% would also match A1, a12 and A_1,
// while the expected answer is the one code that begins with those two characters. The expected
// lists are in the order the records were added, so the order is tested along with the rows.
TEST_F(RepackTest, RecordSearchesMatchAPrefixAsText) {
    record(QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"));
    record(QStringLiteral("a12"), QStringLiteral("แอสไพริน"));
    record(QStringLiteral("B7"), QStringLiteral("พาราคู่"));
    record(QStringLiteral("A%"), QStringLiteral("x'y"));
    record(QStringLiteral("A_1"), QStringLiteral("[z]"));
    struct Case {
        int box;
        const char* typed;
        QStringList codes;
    } cases[] = {
        {2, "", {"A1", "a12", "B7", "A%", "A_1"}},
        {2, "a", {"A1", "a12", "A%", "A_1"}},  // case ignored, id order kept
        {2, "A1", {"A1", "a12"}},
        {2, "A%", {"A%"}},                      // wildcards are text
        {2, "A_", {"A_1"}},
        {2, "zz", {}},
        {3, "พารา", {"A1", "B7"}},
        {3, "x'", {"A%"}},                      // a quote is text
        {3, "[", {"A_1"}},
        {3, "", {"A1", "a12", "B7", "A%", "A_1"}},
    };
    // The same rows whichever way the search runs.
    for (const Case& c : cases) {
        // Without a database the search has only the typed text to go by when it builds its
        // statement.
        EXPECT_EQ(column(open(db, RecordSearch(c.box, QString::fromUtf8(c.typed))), QStringLiteral("dcode")), c.codes)
            << c.box << " " << c.typed;
        // With the database given, RecordSearch may build another statement for a prefix that many
        // records share, as SearchesRunOnTheirIndex shows. That choice may change the speed but
        // not the rows or their order.
        EXPECT_EQ(column(open(db, RecordSearch(c.box, QString::fromUtf8(c.typed), &db)), QStringLiteral("dcode")), c.codes)
            << c.box << " " << c.typed;
    }
}

// The first argument picks the column searched and sorted by: 0 is the code, 1 the name. The two
// orders differ for the fixture's three drugs: by code A1, A12, B7, by name A1, B7, A12, since the
// consonants พ, ย and อ come in that order.
TEST_F(RepackTest, DrugSearchesOrderByTheSearchedColumn) {
    EXPECT_EQ(column(open(db, DrugSearch(0, QString())), QStringLiteral("dcode")), (QStringList{"A1", "A12", "B7"}));
    EXPECT_EQ(column(open(db, DrugSearch(0, QStringLiteral("a1"))), QStringLiteral("dcode")), (QStringList{"A1", "A12"}));
    // Thai dictionary order: the leading vowel of แอสไพริน sorts by its consonant.
    EXPECT_EQ(column(open(db, DrugSearch(1, QString())), QStringLiteral("dcode")), (QStringList{"A1", "B7", "A12"}));
    // A name prefix narrows the list as a code prefix does; B7 is the one drug whose name begins
    // with ยา.
    EXPECT_EQ(column(open(db, DrugSearch(1, QStringLiteral("ยา"))), QStringLiteral("dcode")), (QStringList{"B7"}));
}

// FindDrug takes the whole code, unlike DrugSearch, which takes a prefix. Both ignore case.
TEST_F(RepackTest, TypedCodeFindsTheExactDrug) {
    // C1 has neither a count nor a split, and its name is made null by the update below, so one
    // drug covers the null of each kind of field.
    drug("C1", "x", QVariant(), QVariant(), "ซอง", "");
    db.execute(QStringLiteral("UPDATE pharm SET dname = NULL WHERE dcode = 'C1'"));
    // A begins both A1 and A12 but is the code of no drug, so nothing is found.
    EXPECT_FALSE(FindDrug(db, QStringLiteral("A")).has_value());
    auto a1 = FindDrug(db, QStringLiteral("a1"));  // case ignored
    ASSERT_TRUE(a1.has_value());
    EXPECT_EQ(a1->name, QStringLiteral("พาราเซตามอล"));
    // Numbers come back as display text, with thousands separators and two decimals, not as the
    // stored value.
    EXPECT_EQ(a1->count, QStringLiteral("1,000.00"));
    EXPECT_EQ(a1->unit, QStringLiteral("เม็ด"));
    EXPECT_EQ(a1->split, QStringLiteral("10.00"));
    EXPECT_EQ(FindDrug(db, QStringLiteral("A12"))->name, QStringLiteral("แอสไพริน"));
    EXPECT_FALSE(FindDrug(db, QStringLiteral("A123")).has_value());
    // The quotes are part of the code looked for. Were they read as SQL, the condition would be
    // true for each drug and one would be found.
    EXPECT_FALSE(FindDrug(db, QStringLiteral("A1' OR '1'='1")).has_value());
    auto c1 = FindDrug(db, QStringLiteral("C1"));
    ASSERT_TRUE(c1.has_value());
    // A null name becomes one blank, while a null count or split becomes empty text. Code that
    // tests these fields for emptiness has to allow for the difference.
    EXPECT_EQ(c1->name, QStringLiteral(" "));
    EXPECT_EQ(c1->count, QString());
    EXPECT_EQ(c1->split, QString());
    EXPECT_TRUE(DrugExists(db, QStringLiteral("b7")));
    EXPECT_FALSE(DrugExists(db, QStringLiteral("Z9")));
    // A null code is answered with false and raises no error.
    EXPECT_FALSE(DrugExists(db, QVariant()));
}

// The code typed fills the drug's own days as a pick does; a code of no drug leaves no other
// drug's data beside it.
TEST_F(RepackTest, TheTypedCodeFillsTheDaysOrEmptiesTheDrugsBoxes) {
    // N1 has its days nulled below, while B7 has one blank stored. The two stay distinct in the
    // fill: null gives empty text, the blank stays a blank.
    drug("N1", "ไม่มีวัน", 1, 1, "ซอง", "");
    db.execute(QStringLiteral("UPDATE pharm SET dexpand2 = NULL WHERE dcode = 'N1'"));
    struct Case {
        const char* typed;
        bool changes;  // false: the boxes keep what they hold
        const char *name, *count, *unit, *split, *days;
    } cases[] = {
        {"A12", true, "แอสไพริน", "500.00", "เม็ด", "20.00", "365"},
        {"a1", true, "พาราเซตามอล", "1,000.00", "เม็ด", "10.00", "20"},
        {"B7", true, "ยาน้ำแก้ไอ", "1.00", "ขวด", "1.00", " "},  // one blank stored: as the lookup list shows it
        {"N1", true, "ไม่มีวัน", "1.00", "ซอง", "1.00", ""},
        {"A123", true, "", "", "", "", ""},
        {"A1' OR '1'='1", true, "", "", "", "", ""},
        {"", false, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The result has two kinds of nothing. No value means the boxes are left alone, which
        // happens for an empty code; a value with empty fields means the boxes are to be emptied,
        // which happens for a code that matches no drug.
        const auto fill = TypedCodeFill(db, QString::fromUtf8(c.typed));
        ASSERT_EQ(fill.has_value(), c.changes) << c.typed;
        // The assertion above has already checked that no fill was expected here, and there are no
        // fields to compare.
        if (!fill) continue;
        EXPECT_EQ(fill->name, QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(fill->count, QString::fromUtf8(c.count)) << c.typed;
        EXPECT_EQ(fill->unit, QString::fromUtf8(c.unit)) << c.typed;
        EXPECT_EQ(fill->split, QString::fromUtf8(c.split)) << c.typed;
        EXPECT_EQ(fill->days, QString::fromUtf8(c.days)) << c.typed;
    }
}

// Leaving a number box: what the column cannot store as typed, and packs past one print
// batch, are said naming the box; the rest is rewritten as the Parts say.
TEST_F(RepackTest, LeavingANumberBoxRefusesWhatItsColumnCannotHold) {
    // Box is the number box being left; the four texts are what boxes 2, 3, 5 and 6 hold at that
    // moment. The null pointers and the empty strings mean different things: a null shown leaves
    // the box as typed, an empty one clears it.
    struct Case {
        int box;
        const char *quantity, *count, *split, *packs;
        const char* shown;       // nullptr: kept as typed
        const char* packsAfter;  // nullptr: not computed
        const char* says;        // "" for no message
    } cases[] = {
        {2, "1234.5", "12.5", "3", "", "1,235", "5146", ""},
        {2, "abc", "1", "1", "", "", nullptr, ""},  // no number: emptied, nothing computed
        {2, "99999999999999999999", "1", "1", "", nullptr, nullptr, "จำนวน \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก"},
        {3, "10", "1234567890123456", "1", "", nullptr, nullptr, "ต่อหน่วยใหญ่ \"1234567890123456\""},
        {5, "10", "1", "1e5", "", "", nullptr, ""},  // not a number as the boxes read them
        {2, "999999999999999", "1", "1", "", "999,999,999,999,999", "999999999999999",
         "จำนวน \"999999999999999\": ทำให้จำนวนที่แบ่งได้เป็น 999,999,999,999,999 ซึ่งมากเกินกว่าที่พิมพ์สติกเกอร์ได้"},
        {2, "1000000", "1", "1", "", "1,000,000", "1000000", "ทำให้จำนวนที่แบ่งได้เป็น 1,000,000"},
        {5, "196598", "1", "1", "", "1", "196598", ""},  // the last packs one batch of six a sheet counts
        {5, "196599", "1", "1", "", "1", "196599", "จำนวนแบ่ง \"1\": ทำให้จำนวนที่แบ่งได้เป็น 196,599"},
        {6, "", "", "", "196599", nullptr, nullptr, "แบ่งได้ \"196599\": มากเกินกว่าที่พิมพ์สติกเกอร์ได้ในครั้งเดียว"},
        {6, "", "", "", "1234", "1,234", nullptr, ""},
        // A box refused before computes no packs when another is left.
        {3, "99999999999999999999", "1", "1", "7", "1", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Text(" << c.box << ") " << c.quantity << " " << c.count << " " << c.split);
        EntryValues v;
        v[QStringLiteral("Text(2)")] = QString::fromUtf8(c.quantity);
        v[QStringLiteral("Text(3)")] = QString::fromUtf8(c.count);
        v[QStringLiteral("Text(5)")] = QString::fromUtf8(c.split);
        v[QStringLiteral("Text(6)")] = QString::fromUtf8(c.packs);
        // Packs are quantity times count divided by split, worked out from the rewritten box and
        // rounded. In the first case 1234.5 becomes 1,235, and 1235 × 12.5 / 3 = 5145.83 gives
        // 5146; the quantity as typed would have given 5144. Leaving box 6, the packs box itself,
        // computes nothing.
        const NumberBoxLeft left = LeaveNumberBox(db, RepackNumbers(), c.box, v);
        EXPECT_EQ(left.boxText.has_value(), c.shown != nullptr);
        // Both are tested so that a mismatch reported by the line above does not go on to read an
        // empty optional.
        if (c.shown && left.boxText) EXPECT_EQ(*left.boxText, QString::fromUtf8(c.shown));
        // An absent result is compared as the word none, which no computed count can equal. Packs
        // carry no separators here, unlike the box text. A message does not rule them out: 1000000
        // is both returned as the packs and reported as too many.
        EXPECT_EQ(left.packs.value_or(QStringLiteral("none")),
                  c.packsAfter ? QString::fromUtf8(c.packsAfter) : QStringLiteral("none"));
        // An empty says means no message is expected. This check is needed beside the next one,
        // because any text contains the empty string.
        EXPECT_EQ(left.message.isEmpty(), !*c.says) << left.message.toStdString();
        EXPECT_TRUE(left.message.contains(QString::fromUtf8(c.says))) << left.message.toStdString();
    }
}

// The save refuses what the boxes cannot be stored as, before anything is written.
TEST_F(RepackTest, ASaveRefusesNumbersAndDaysTheRecordCannotHold) {
    // The limit is on digits, not on size alone: 1,234,567,890,123.45 has 15 and is stored,
    // 123456789012345.67 has 17 and is refused. The pack limit holds at the save too, with 196,598
    // accepted as it is when the box is left.
    struct Case {
        const char* box;
        const char* typed;
        const char* says;  // nullptr: stored
    } cases[] = {
        {"Text(2)", "99999999999999999999", "จำนวน \"99999999999999999999\""},
        {"Text(3)", "0.000000000000001234567", nullptr},  // rounded to hundredths as ever: 0.00
        {"Text(5)", "123456789012345.67", "จำนวนแบ่ง \"123456789012345.67\": มีตัวเลขเกิน 15 หลัก"},
        {"Text(6)", "1,000,000", "แบ่งได้ \"1,000,000\": มากเกินกว่าที่พิมพ์สติกเกอร์ได้"},
        {"Text(9)", "abc", "หมดอายุ (วัน) \"abc\": ไม่ใช่ตัวเลข"},
        {"Text(9)", "12abc", "หมดอายุ (วัน) \"12abc\""},
        {"Text(9)", "-3", "จำนวนวันต้องไม่ติดลบ"},
        {"Text(9)", "12.5", nullptr},
        {"Text(9)", " ", nullptr},
        {"Text(2)", "1,234,567,890,123.45", nullptr},
        {"Text(6)", "196,598", nullptr},
    };
    for (const Case& c : cases) {
        // The boxes start cleared and only a valid code and the box under test are filled, so the
        // other boxes give no reason for a refusal.
        EntryValues v = ClearedValues();
        v[QStringLiteral("Text(0)")] = QStringLiteral("A1");
        v[QString::fromLatin1(c.box)] = QString::fromUtf8(c.typed);
        // Counted anew for each case, since the accepted cases add records to the same table.
        const int before = count(QStringLiteral("vantrel"));
        QString why;
        // errorOf gives 0 when the call raises nothing, and otherwise the error's number with its
        // text in why. The arguments after the values say that this is a new record, that no
        // record is picked, and the time to store.
        const int error = vwtest::errorOf([&] { SaveRecord(db, v, true, std::nullopt, QTime(1, 0)); }, &why);
        if (!c.says) {
            EXPECT_EQ(error, 0) << c.box << " " << c.typed << ": " << why.toStdString();
            EXPECT_EQ(count(QStringLiteral("vantrel")), before + 1) << c.typed;
            continue;
        }
        EXPECT_NE(error, 0) << c.box << " " << c.typed;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
        EXPECT_EQ(count(QStringLiteral("vantrel")), before) << c.typed;
    }
    // Refused and accepted saves alike must leave no transaction open on the shared connection.
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(RepackTest, SaveAndShowRoundTrip) {
    // Boxes not set below keep their cleared value. Ed(1) is one of them, and its unfilled mask is
    // followed through storage and back.
    EntryValues typed = ClearedValues();
    typed[QStringLiteral("Text(0)")] = QStringLiteral("A1");
    typed[QStringLiteral("Text(1)")] = QStringLiteral("พาราเซตามอล");
    typed[QStringLiteral("Text(2)")] = QStringLiteral("1,250");
    typed[QStringLiteral("Text(3)")] = QStringLiteral("12.5");
    typed[QStringLiteral("Text(4)")] = QStringLiteral("LOT-9");
    typed[QStringLiteral("Text(5)")] = QStringLiteral("3");
    typed[QStringLiteral("Text(6)")] = QStringLiteral("5208");
    typed[QStringLiteral("Text(8)")] = QStringLiteral(" ");
    typed[QStringLiteral("Text(9)")] = QStringLiteral("730");
    typed[QStringLiteral("Combo(9)")] = QStringLiteral("เม็ด");
    typed[QStringLiteral("Ed(0)")] = QStringLiteral("05/01/2561");
    typed[QStringLiteral("Ed(2)")] = QStringLiteral("05/01/2563");
    typed[QStringLiteral("Text(13)")] = QStringLiteral("note 3");
    // The time passed in is stored as six digits, so 9:05:07 becomes 090507 with its leading
    // zeros. A new record's id is the return value.
    const qint64 id = SaveRecord(db, typed, true, std::nullopt, QTime(9, 5, 7));
    EXPECT_EQ(count(QStringLiteral("vantrel")), 1);
    auto raw = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {id});
    EXPECT_EQ(raw.value(QStringLiteral("dtime")).toString(), QStringLiteral("090507"));
    EXPECT_EQ(raw.value(QStringLiteral("dunit1")).toDouble(), 1250.0);
    // An unfilled date is stored as its mask without the slashes, eight underscores, and not as
    // null or empty text. ShowRecord puts the slashes back below.
    EXPECT_EQ(raw.value(QStringLiteral("dpack")).toString(), QStringLiteral("________"));
    // A date is turned round for storage: 05/01/2561 becomes 25610105, so that text order is date
    // order.
    EXPECT_EQ(raw.value(QStringLiteral("dproduce")).toString(), QStringLiteral("25610105"));
    EXPECT_EQ(raw.value(QStringLiteral("dexpand5")).toString(), QStringLiteral(" "));
    // The screen has no box that writes this column, so a new record leaves it null.
    EXPECT_TRUE(vw::isNull(raw.value(QStringLiteral("dexpand3"))));

    auto rs = db.openRecordset(ListSql());
    // ShowRecord reads the row the recordset stands on. Here that is a row of ListSql; the edit
    // tests give it a plain row of the table, so it has to work from either.
    const EntryValues shown = ShowRecord(rs);
    // What comes back is formatted, not what was typed: 1,250 returns as 1,250.00. A save of shown
    // values must therefore accept separators.
    EXPECT_EQ(shown.at(QStringLiteral("Text(2)")), QStringLiteral("1,250.00"));
    EXPECT_EQ(shown.at(QStringLiteral("Text(3)")), QStringLiteral("12.50"));
    EXPECT_EQ(shown.at(QStringLiteral("Ed(0)")), QStringLiteral("05/01/2561"));
    EXPECT_EQ(shown.at(QStringLiteral("Ed(1)")), QStringLiteral("__/__/____"));
    EXPECT_EQ(shown.at(QStringLiteral("Text(9)")), QStringLiteral("730"));
    EXPECT_EQ(shown.at(QStringLiteral("Text(8)")), QStringLiteral(" "));
    // Text(17) carries the id and Text(7) the stored time, both filled from the record.
    EXPECT_EQ(shown.at(QStringLiteral("Text(17)")), QString::number(id));
    EXPECT_EQ(shown.at(QStringLiteral("Text(7)")), QStringLiteral("090507"));
    EXPECT_EQ(shown.at(QStringLiteral("Text(13)")), QStringLiteral("note 3"));
}

// The edit follows the screen's path: ShowRecord turns the record into box texts, one text is
// changed, and SaveRecord writes the whole set back under the picked id.
TEST_F(RepackTest, SavingAnEditWritesThePickedRecordOnly) {
    const qint64 first = record(QStringLiteral("A1"), QStringLiteral("one"));
    const qint64 second = record(QStringLiteral("B7"), QStringLiteral("two"));
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {first});
    EntryValues v = ShowRecord(rs);
    // The texts are already held in v, so the recordset is finished with before the same row is
    // written.
    rs.close();
    v[QStringLiteral("Text(4)")] = QStringLiteral("NEWLOT");
    // With false the save updates the id given and returns that same id.
    EXPECT_EQ(SaveRecord(db, v, false, first, QTime(23, 0, 0)), first);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dlotno FROM vantrel WHERE id = ?"), {first}).toString(), QStringLiteral("NEWLOT"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dlotno FROM vantrel WHERE id = ?"), {second}).toString(), QStringLiteral("L1"));
    // The creation time, the user, the id and the two columns the screen never writes stay.
    auto after = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {first});
    // The save was given 23:00, yet the stored time is still the fixture's 08:30:00. The time
    // argument counts for new records, not for edits.
    EXPECT_EQ(after.value(QStringLiteral("dtime")).toString(), QStringLiteral("083000"));
    EXPECT_EQ(after.value(QStringLiteral("dusername")).toString(), QStringLiteral("somchai"));
    // These two columns must be left out of the update. ShowRecord's values are written back as a
    // set, and a column with no box behind it would otherwise lose its content.
    EXPECT_EQ(after.value(QStringLiteral("dexpand3")).toString(), QStringLiteral("keep3"));
    EXPECT_EQ(after.value(QStringLiteral("dexpand10")).toString(), QStringLiteral("keep10"));
    EXPECT_EQ(after.value(QStringLiteral("dexpand2")).toString(), QStringLiteral("730"));
    EXPECT_EQ(count(QStringLiteral("vantrel")), 2);
}

TEST_F(RepackTest, ARefusedSaveWritesNothing) {
    const qint64 id = record(QStringLiteral("A1"), QStringLiteral("one"));
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {id});
    EntryValues v = ShowRecord(rs);
    rs.close();
    // The name is changed along with the lot that is too long. If the save wrote column by column,
    // the new name would be left behind, so finding the old one shows that nothing of the row was
    // written.
    v[QStringLiteral("Text(1)")] = QStringLiteral("changed");
    v[QStringLiteral("Text(4)")] = QString(60, u'x');  // longer than the lot column
    EXPECT_THROW(SaveRecord(db, v, false, id, QTime(1, 0)), std::exception);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dname FROM vantrel WHERE id = ?"), {id}).toString(), QStringLiteral("one"));
    // The same values as a new record are refused too, and the count shows that no partial row was
    // added.
    EXPECT_THROW(SaveRecord(db, v, true, std::nullopt, QTime(1, 0)), std::exception);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 1);
    EXPECT_EQ(db.transactionDepth(), 0);
    // A picked record deleted meanwhile is not re-created.
    v[QStringLiteral("Text(4)")] = QStringLiteral("ok");
    // With a lot that fits, the values themselves no longer cause a refusal; what is left to fail
    // is the missing record.
    db.execute(QStringLiteral("DELETE FROM vantrel"));
    EXPECT_THROW(SaveRecord(db, v, false, id, QTime(1, 0)), vw::Error);
    // Saving as an edit with no id is an error as well, and does not fall back to adding a record.
    EXPECT_THROW(SaveRecord(db, v, false, std::nullopt, QTime(1, 0)), vw::Error);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 0);
}

TEST_F(RepackTest, DeleteActsOnTheIdGiven) {
    const qint64 a = record(QStringLiteral("A1"), QStringLiteral("one"));
    const qint64 b = record(QStringLiteral("B7"), QStringLiteral("two"));
    DeleteRecord(db, a);
    // No condition is needed, as one record is left; its id shows which of the two was deleted.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT id FROM vantrel")).toLongLong(), b);
    try {
        DeleteRecord(db, a);
        // FAIL returns from the test at once, so a delete that raises nothing cannot reach the end
        // as a pass.
        FAIL() << "no error for a record that is gone";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 3021);
    }
}

// The tables are created in full and the indexes then dropped, so this database differs from the
// delivered one in its indexes alone.
TEST_F(RepackTest, AnOlderDatabaseGetsTheSearchIndexes) {
    const QString path = folder.file(QStringLiteral("old.mdb"));
    auto old = vw::db::createDatabase(path);
    vw::delivered::createExpectedTables(old);
    for (const char* name : {"pharm_dcode", "pharm_dname", "vantrel_dcode", "vantrel_dname", "vantrel_id"})
        old.execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(name)));
    // An index of its own on pharm.dcode already serves.
    old.execute(QStringLiteral("CREATE INDEX mine ON pharm (dcode, dname)"));
    // The return value is the number of indexes created. Five were dropped, but pharm.dcode is the
    // leading column of mine, so four are made. The same index does not serve dname, its second
    // column, and pharm_dname is created.
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(old), 4);
    // A second run finds the indexes in place and creates none, so the call can be repeated each
    // time a database is opened.
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(old), 0);
    EXPECT_EQ(old.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name IN "
                                        "('vantrel_dcode', 'vantrel_dname', 'vantrel_id', 'pharm_dname')")).toInt(), 4);
    // The delivered database carries them already.
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(db), 0);
    old.close();
}

// These checks read SQLite's own plan text and look for index names in it, so renaming an index
// means changing them too.
TEST_F(RepackTest, SearchesRunOnTheirIndex) {
    // The record list's prefix search is a range of the index, not a scan of every row.
    auto plan = [&](const ListQuery& q) {
        QStringList out;
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql).toUtf8();
        // The statement is prepared on the raw handle because the plan is wanted, not the rows. If
        // preparing fails, s stays null; stepping then returns an error that ends the loop, and
        // finalizing a null statement does nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr), SQLITE_OK);
        QByteArray arg = q.params.isEmpty() ? QByteArray() : q.params[0].toString().toUtf8();
        // Only the first parameter is bound, and others would stay null, which is enough here
        // because explaining a statement does not run it. SQLITE_TRANSIENT makes SQLite take its
        // own copy of the text.
        if (!q.params.isEmpty()) sqlite3_bind_text(s, 1, arg.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        sqlite3_finalize(s);
        return out.join(QStringLiteral(" | "));
    };
    // The codes run from C0 to C49. The prefix C1 matches 11 of them, C1 and C10 to C19, while C
    // matches all 50, which gives the searches below a narrow and a broad case.
    for (int i = 0; i < 50; ++i) record(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i));
    EXPECT_TRUE(plan(RecordSearch(2, QStringLiteral("C1"))).contains(QStringLiteral("vantrel_dcode")))
        << plan(RecordSearch(2, QStringLiteral("C1"))).toStdString();
    EXPECT_TRUE(plan(RecordSearch(3, QStringLiteral("n1"))).contains(QStringLiteral("vantrel_dname")))
        << plan(RecordSearch(3, QStringLiteral("n1"))).toStdString();
    // A prefix nearly every record shares is one pass in id order, with no sort.
    const QString broad = plan(RecordSearch(2, QStringLiteral("C"), &db));
    EXPECT_FALSE(broad.contains(QStringLiteral("vantrel_dcode"))) << broad.toStdString();
    // TEMP B-TREE is how SQLite reports a separate sort. Reading in id order already gives the
    // order the list needs.
    EXPECT_FALSE(broad.contains(QStringLiteral("TEMP B-TREE"))) << broad.toStdString();
    // Giving the database does not by itself turn the index off: 11 records of 50 are still few
    // enough for it.
    EXPECT_TRUE(plan(RecordSearch(2, QStringLiteral("C1"), &db)).contains(QStringLiteral("vantrel_dcode")));
    // The list is wrapped so that only its rowid is asked for, and the plan must then go through
    // vantrel_id. On failure the message shows the plan of the bare list instead.
    EXPECT_TRUE(plan({QStringLiteral("SELECT rowid FROM (") + ListSql() + u')', {}}).contains(QStringLiteral("vantrel_id")))
        << plan({ListSql(), {}}).toStdString();
    EXPECT_TRUE(plan(DrugSearch(0, QStringLiteral("A"))).contains(QStringLiteral("pharm_dcode")))
        << plan(DrugSearch(0, QStringLiteral("A"))).toStdString();
}

// A sticker never shows a date that does not exist: such a box refuses the save.
TEST_F(RepackTest, ADateThatDoesNotExistIsNotStored) {
    // Years are of the Buddhist era, 543 ahead: 2563 is 2020, a leap year, so 29/02 is stored,
    // while 2566 is 2023 and the same day is refused. A mask with nothing filled in counts as no
    // date and is stored; one filled in part is refused.
    struct Case {
        const char* text;
        bool stored;
    } cases[] = {
        {"05/01/2561", true},  {"__/__/____", true},  {"29/02/2563", true},
        {"29/02/2566", false}, {"31/02/2567", false}, {"05/13/2561", false}, {"05/01/256_", false},
        {"__/01/2561", false},
    };
    for (const Case& c : cases) {
        // RefusedDateText has a value when the text is refused, hence the negation. Checking it
        // beside SaveRecord keeps the two in agreement.
        EXPECT_EQ(!RefusedDateText(QString::fromLatin1(c.text)).has_value(), c.stored) << c.text;
        // Each of the three date boxes is tried alone with the others cleared, so that none of
        // them escapes the check.
        for (const char* box : {"Ed(0)", "Ed(1)", "Ed(2)"}) {
            EntryValues v = ClearedValues();
            v[QStringLiteral("Text(0)")] = QStringLiteral("A1");
            v[QString::fromLatin1(box)] = QString::fromLatin1(c.text);
            const int before = count(QStringLiteral("vantrel"));
            if (c.stored) {
                SaveRecord(db, v, true, std::nullopt, QTime(1, 0));
                EXPECT_EQ(count(QStringLiteral("vantrel")), before + 1) << c.text << box;
            } else {
                try {
                    SaveRecord(db, v, true, std::nullopt, QTime(1, 0));
                    // ADD_FAILURE lets the test go on, so one run reports each box and date that
                    // was wrongly stored.
                    ADD_FAILURE() << c.text << " stored from " << box;
                } catch (const vw::Error& e) {
                    // The message must quote the date as typed, so the user can find it among the
                    // three boxes.
                    EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.text))) << e.description().toStdString();
                }
                EXPECT_EQ(count(QStringLiteral("vantrel")), before) << c.text << box;
            }
        }
    }
    EXPECT_EQ(db.transactionDepth(), 0);
}
