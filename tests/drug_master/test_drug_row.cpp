/*
 * Checks the conversion between the texts in the drug form's boxes and the values of a drug's row,
 * in both directions. Typed boxes become a list of column and value pairs, and a stored row
 * becomes boxes again, with counts grouped and empty texts turned into one blank. Between the two
 * stand the checks that refuse a number the column cannot hold, at the save and when a count box
 * is left. The first tests need no database; the later ones use the fixture for real column
 * definitions and rows.
 */
#include "drug_fixture.h"
#include "drug_master/drug_row.h"

using namespace vw::drug_master;

namespace {

DrugBoxes typed(const QString& count, const QString& split, const QString& shelf) {
    DrugBoxes b;
    b.code = QStringLiteral("A001");
    b.count = count;
    b.split = split;
    b.shelfLife = shelf;
    return b;
}

// Looks one column up by name among the pairs. A name that is not there fails the test at once,
// and the null value returned lets the caller carry on to its own comparison.
QVariant stored(const DrugBoxes& b, const char* column) {
    for (const auto& [name, value] : StoredValues(b))
        if (name == QLatin1String(column)) return value;
    ADD_FAILURE() << column;
    return {};
}

}  // namespace

TEST(DrugRow, NumberBoxesAreStoredAsNumberText) {
    // Shelf life is rounded twice: 2.499 becomes 2.50 and then 3, where rounding once would give
    // 2. In the same way 0.005 becomes 0.01 and then 0. Text that is no number gives a bare "0",
    // without decimals, in all three columns.
    struct Case {
        const char* typed;
        const char* count;  // dbott and ddefa
        const char* shelf;  // dexpand2
    } cases[] = {
        {"", "0", "0"},                  // empty: no number
        {"abc", "0", "0"},
        {"1234.5", "1234.50", "1235"},   // halves away from zero
        {"1,234.50", "1234.50", "1235"},  // as the box shows it once left
        {"2.499", "2.50", "3"},          // through two decimals first
        {" 12 ", "12.00", "12"},
        {"-3", "-3.00", "-3"},
        {"0.005", "0.01", "0"},
        {"1.2.3", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // One text goes into all three boxes, so each case shows the count rule and the shelf life
        // rule on the same input.
        const DrugBoxes b = typed(QString::fromUtf8(c.typed), QString::fromUtf8(c.typed), QString::fromUtf8(c.typed));
        EXPECT_EQ(stored(b, "dbott"), QString::fromUtf8(c.count));
        EXPECT_EQ(stored(b, "ddefa"), QString::fromUtf8(c.count));
        EXPECT_EQ(stored(b, "dexpand2"), QString::fromUtf8(c.shelf));
    }
}

TEST(DrugRow, TextsAreStoredWithEmptyAsOneBlankAndTheCodeAsTyped) {
    DrugBoxes b;
    b.code = QStringLiteral("  ");  // blanks only: a code, stored as typed
    b.name = QString();
    b.unit = QStringLiteral(" เม็ด ");
    b.description = QStringLiteral("แก้ปวด");
    const auto values = StoredValues(b);
    QStringList order;
    for (const auto& [name, value] : values) order << name;
    // The order of the pairs is checked too, not just their names.
    EXPECT_EQ(order, (QStringList{"dcode", "dname", "dbott", "ddefa", "dpack", "ddesc", "dsuggest", "dexpand1", "dexpand2"}));
    EXPECT_EQ(stored(b, "dcode"), QStringLiteral("  "));
    EXPECT_EQ(stored(b, "dname"), QStringLiteral(" "));
    EXPECT_EQ(stored(b, "dpack"), QStringLiteral(" เม็ด "));  // not trimmed
    EXPECT_EQ(stored(b, "ddesc"), QStringLiteral("แก้ปวด"));
    EXPECT_EQ(stored(b, "dsuggest"), QStringLiteral(" "));
    EXPECT_EQ(stored(b, "dexpand1"), QStringLiteral(" "));
    // The other texts turn empty into one blank. An empty code must stay empty, or a missing code
    // would look like a code made of a blank.
    b.code = QString();
    EXPECT_EQ(stored(b, "dcode"), QString());  // never made a blank
}

TEST(DrugRow, CountBoxesShowGroupedOnceLeft) {
    EXPECT_EQ(CountBoxText(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(CountBoxText(QStringLiteral("1,234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(CountBoxText(QStringLiteral("1234567.899")), QStringLiteral("1,234,567.90"));
    // Text that is no number empties the box and does not show 0, although the row would store 0
    // for it.
    EXPECT_EQ(CountBoxText(QStringLiteral("ten")), QString());
    EXPECT_EQ(CountBoxText(QString()), QString());
}

// A count the row's column would not keep as typed, and a shelf life that is no number of
// days, are refused naming their item; leaving a count box says so and keeps what was typed.
TEST_F(DrugTest, CountsAndShelfLivesTheRowCannotHoldAreRefused) {
    // The limit is 15 digits, decimals included: 1,234,567,890,123.45 has 13 and 2 and is stored,
    // while 1234567890123456 has 16 and is refused. Letters are accepted in a count but refused in
    // a shelf life. The long number passes in dname because that column holds text.
    struct Case {
        const char* column;
        const char* typed;
        const char* says;  // nullptr: stored
    } cases[] = {
        {"dbott", "99999999999999999999", "จำนวนต่อหน่วยใหญ่ \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก"},
        {"ddefa", "1234567890123456", "จำนวนแบ่งบรรจุ \"1234567890123456\""},
        {"dbott", "1,234,567,890,123.45", nullptr},
        {"dbott", "abc", nullptr},  // stored as 0, as ever
        {"dexpand2", "abc", "หมดอายุ (วัน) \"abc\": ไม่ใช่ตัวเลข"},
        {"dexpand2", "30 วัน", "ไม่ใช่ตัวเลข"},
        {"dexpand2", "-7", "ติดลบ"},
        {"dexpand2", "2.499", nullptr},  // stored as 3
        {"dexpand2", "", nullptr},       // no days of its own
        {"dname", "99999999999999999999", nullptr},
    };
    // Type and size come from the table's own definition, so the check follows the column as it
    // really is.
    const vw::db::TableDef pharm = db.tableDef(QStringLiteral("pharm"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.typed);
        const vw::db::FieldDef f = pharm.field(QLatin1String(c.column));
        const auto refused = RefusedDrugValue(QLatin1String(c.column), QString::fromUtf8(c.typed), f.type, f.size);
        // Refused or stored must agree first; a mismatch ends the test here, before any text is
        // compared.
        ASSERT_EQ(refused.has_value(), c.says != nullptr) << refused.value_or(QString()).toStdString();
        if (refused) EXPECT_TRUE(refused->contains(QString::fromUtf8(c.says))) << refused->toStdString();
    }
    // No text comes back, which tells the form to leave the box as typed. The number 2 selects the
    // box and with it the item named in the message; 3 below is the split count.
    const CountLeft kept = LeaveCountBox(db, 2, QStringLiteral("99999999999999999999"));
    EXPECT_FALSE(kept.text.has_value());
    EXPECT_TRUE(kept.message.startsWith(QStringLiteral("จำนวนต่อหน่วยใหญ่"))) << kept.message.toStdString();
    const CountLeft shown = LeaveCountBox(db, 3, QStringLiteral("1234.5"));
    EXPECT_EQ(shown.text, QStringLiteral("1,234.50"));
    EXPECT_TRUE(shown.message.isEmpty());
}

// Rows as the delivered table holds them (counts as numbers) and as older databases do
// (every column text), shown in the boxes.
TEST_F(DrugTest, RowsShowInTheBoxesAsTheyWereStored) {
    vw::db::TableDef td = db.createTableDef(QStringLiteral("oldpharm"));
    for (const char* c : {"dcode", "dname", "dbott", "ddefa", "dpack", "ddesc", "dsuggest", "dexpand1", "dexpand2"}) {
        td.appendField(vw::db::FieldDef::text(QLatin1String(c), 50));
        // Needed for the empty name inserted below; without it the column could refuse a
        // zero-length text.
        td.setAllowZeroLength(QLatin1String(c), true);
    }
    db.appendTableDef(td);
    db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                              "VALUES ('A001', 'พาราเซตามอล', 1234.5, 10, 'เม็ด', ' ', NULL, '0001', '30')"));
    db.execute(QStringLiteral("INSERT INTO pharm (dcode) VALUES (NULL)"));
    // The columns not named here stay null, so this row mixes null, empty, blank and non-numeric
    // text.
    db.execute(QStringLiteral("INSERT INTO oldpharm (dcode, dname, dbott, ddefa, dpack, dexpand2) "
                              "VALUES (' B ', '', 'lots', '1,000', '  ', 'none')"));

    // SQLite sorts nulls first in ascending order, which puts the row without a code ahead of
    // A001.
    auto rs = db.openRecordset(QStringLiteral("select * from pharm order by dcode"));
    // The row without a code comes first.
    DrugBoxes none = ShownBoxes(rs);
    // A null code shows empty, a null name shows one blank, a null count shows empty and a null
    // shelf life shows "0".
    EXPECT_EQ(none.code, QString());
    EXPECT_EQ(none.name, QStringLiteral(" "));
    EXPECT_EQ(none.count, QString());
    EXPECT_EQ(none.shelfLife, QStringLiteral("0"));
    rs.moveNext();
    DrugBoxes a = ShownBoxes(rs);
    EXPECT_EQ(a.code, QStringLiteral("A001"));
    EXPECT_EQ(a.name, QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(a.count, QStringLiteral("1,234.50"));
    EXPECT_EQ(a.split, QStringLiteral("10.00"));
    EXPECT_EQ(a.unit, QStringLiteral("เม็ด"));
    EXPECT_EQ(a.description, QStringLiteral(" "));
    EXPECT_EQ(a.advice, QStringLiteral(" "));
    EXPECT_EQ(a.stickerCode, QStringLiteral("0001"));
    EXPECT_EQ(a.shelfLife, QStringLiteral("30"));

    auto old = db.openRecordset(QStringLiteral("select * from oldpharm"));
    DrugBoxes b = ShownBoxes(old);
    EXPECT_EQ(b.code, QStringLiteral(" B "));
    EXPECT_EQ(b.name, QStringLiteral(" "));
    EXPECT_EQ(b.count, QString());  // not a number: an empty box
    EXPECT_EQ(b.split, QStringLiteral("1,000.00"));
    EXPECT_EQ(b.unit, QStringLiteral("  "));
    EXPECT_EQ(b.shelfLife, QStringLiteral("0"));
    // Has to come before the partial row below, whose reports go into the same sink and would be
    // counted here.
    EXPECT_EQ(sink.count(), 0);

    // A column the row lacks is reported and shows empty; the others still show.
    auto part = db.openRecordset(QStringLiteral("select dcode, dname from pharm where dcode = 'A001'"));
    DrugBoxes p = ShownBoxes(part);
    EXPECT_EQ(p.name, QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(p.count, QString());
    // Nine columns are wanted and two were selected, so seven are reported, one message each.
    EXPECT_EQ(sink.count(), 7);
}
