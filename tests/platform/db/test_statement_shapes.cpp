// What a statement is decides how its rows are read: only a plain selection of one table is
// keyed and written through; everything else is read whole and read-only.
#include "db_fixture.h"
#include "platform/core/number_text.h"

using namespace vw::db;

namespace {

// One statement with what opening it must give. An empty QVariant in first means Null, or, where
// rows is 0, a value that is not looked at.
struct Shape {
    const char* sql;
    int rows;
    bool updatable;
    QVariant first;  // the first row's first column
};

// Adds to the fixture's Sample rows that share a value, small = 2 for b and c, so that grouping
// and DISTINCT have something to merge. Empty stays without rows, for aggregates over nothing and
// for a join that yields none.
class ShapeTest : public DbTest {
protected:
    void SetUp() override {
        // Has to come first, as everything after it works on the database of the base fixture.
        DbTest::SetUp();
        makeSample();
        addSample(QStringLiteral("a"), 1);
        addSample(QStringLiteral("b"), 2);
        addSample(QStringLiteral("c"), 2);
        TableDef empty = db.createTableDef(QStringLiteral("Empty"));
        empty.appendField(FieldDef::of(QStringLiteral("x"), DataType::Long));
        db.appendTableDef(empty);
        // Tables whose names begin like the statement.
        for (const char* name : {"selection", "select items"}) {
            TableDef t = db.createTableDef(QString::fromUtf8(name));
            t.appendField(FieldDef::text(QStringLiteral("label"), 20));
            db.appendTableDef(t);
            // The name is quoted because "select items" holds a space and begins with a keyword.
            db.execute(QStringLiteral("INSERT INTO %1 (label) VALUES ('s')").arg(quoteIdentifier(QString::fromUtf8(name))));
        }
    }
};

}  // namespace

TEST_F(ShapeTest, EachShapeReadsItsRowsAndIsWritableOnlyWhenPlain) {
    // Near misses stand beside the plain cases. max(x) is an aggregate and gives one row even over
    // an empty table, but max(small, 5) is computed per row, so that selection stays writable. A
    // FROM inside a quoted text, or a count in a subquery of the column list, must not change the
    // verdict, while LIMIT, DISTINCT, UNION and a second table make it read-only. Sample joined
    // with Empty gives 3 x 0 = 0 rows.
    const Shape cases[] = {
        {"SELECT count(*) FROM Empty", 1, false, 0},
        {"SELECT max(x) FROM Empty", 1, false, QVariant()},
        {"SELECT count(*) FROM Sample WHERE small = 2", 1, false, 2},
        {"SELECT small, count(*) AS n FROM Sample WHERE small > 0 GROUP BY small ORDER BY small", 2, false, 1},
        {"SELECT small FROM Sample WHERE code <> 'z' GROUP BY small HAVING count(*) > 1", 1, false, 2},
        {"SELECT code, (SELECT count(*) FROM Sample s2 WHERE s2.small <= Sample.small) AS rank FROM Sample "
         "ORDER BY code",
         3, true, "a"},
        {"SELECT code FROM Sample WHERE small = 1 UNION SELECT code FROM Sample WHERE small = 2 ORDER BY code", 3,
         false, "a"},
        {"SELECT s.code AS c FROM Sample AS s WHERE s.small = 2 ORDER BY s.code", 2, true, "b"},
        {"SELECT s.code FROM Sample s ORDER BY code DESC", 3, true, "c"},
        {"SELECT code FROM Sample ORDER BY code LIMIT 2", 2, false, "a"},
        {"SELECT DISTINCT small FROM Sample ORDER BY small", 2, false, 1},
        {"SELECT max(small, 5) AS m, code FROM Sample ORDER BY code", 3, true, 5},
        {"SELECT 'x FROM y' AS t, code FROM Sample ORDER BY code", 3, true, "x FROM y"},
        {"SELECT Sample.code, Empty.x FROM Sample, Empty", 0, false, QVariant()},
        {"selection", 1, true, "s"},
        {"SELECT * FROM selection", 1, true, "s"},
        {"SELECT label FROM [select items];", 1, true, "s"},
    };
    for (const Shape& c : cases) {
        SCOPED_TRACE(c.sql);
        Recordset rs;
        // ASSERT ends the test here on an error, since the checks below need an open recordset.
        ASSERT_EQ(vwtest::errorOf([&] { rs = db.openRecordset(QString::fromUtf8(c.sql)); }), 0);
        EXPECT_EQ(rs.recordCount(), c.rows);
        EXPECT_EQ(rs.updatable(), c.updatable);
        if (c.rows > 0) {
            // Null is compared on its own, because as text it would look the same as an empty
            // value.
            EXPECT_EQ(vw::isNull(rs.value(0)), vw::isNull(c.first));
            if (!vw::isNull(c.first)) {
                EXPECT_EQ(rs.value(0).toString(), c.first.toString());
            }
            // Asked while there is a current row, so that the refusal can be put down to the
            // statement and not to a missing row.
            if (!c.updatable) {
                EXPECT_EQ(vwtest::errorOf([&] { rs.edit(); }), jet::ReadOnly);
            }
        }
    }
}

// Descending order makes c the current row, with b sharing its value 2. After the edit just one
// row may hold 7, which shows that the write was keyed to the row and not to the condition.
TEST_F(ShapeTest, AnEditThroughAnAliasWritesItsOwnRow) {
    auto rs = db.openRecordset(QStringLiteral("SELECT s.code AS c, small FROM Sample AS s WHERE s.small = 2 ORDER BY s.code DESC"));
    ASSERT_TRUE(rs.updatable());
    rs.edit();
    rs.setValue(QStringLiteral("small"), 7);
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT code FROM Sample WHERE small = 7")).toString(), QStringLiteral("c"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample WHERE small = 7")).toInt(), 1);
}

TEST_F(ShapeTest, StoredQueriesOfEachShapeOpen) {
    db.createQueryDef(QStringLiteral("qGroups"), QStringLiteral("SELECT small, count(*) AS n FROM Sample WHERE small > 0 GROUP BY small"));
    // Three codes from Sample and one label from selection make the four rows expected below.
    db.createQueryDef(QStringLiteral("qBoth"), QStringLiteral("SELECT code FROM Sample UNION ALL SELECT label FROM selection"));
    auto groups = db.openRecordset(QStringLiteral("qGroups"));
    EXPECT_EQ(groups.recordCount(), 2);
    EXPECT_FALSE(groups.updatable());
    EXPECT_EQ(db.openRecordset(QStringLiteral("qBoth")).recordCount(), 4);
}

TEST_F(ShapeTest, JetComparisons) {
    // Gives the search a row it would stop at if Null were taken to equal Null.
    db.execute(QStringLiteral("INSERT INTO Sample (small) VALUES (9)"));  // code is Null
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    // "= Null" is never true.
    rs.findFirst(QStringLiteral("code"), QVariant());
    EXPECT_TRUE(rs.noMatch());
    rs.moveFirst();
    rs.findNext(QStringLiteral("code"), QVariant());
    EXPECT_TRUE(rs.noMatch());

    // Covers the edges of Right and Left: no characters, more than there are, and Null. In SQLite
    // a bare substr(text, -n) returns the whole text for n = 0, where an empty one is wanted here.
    const struct {
        const char* jet;
        QVariant value;
    } calls[] = {{"SELECT Right('abc', 0)", ""},   {"SELECT Right('abc', 2)", "bc"}, {"SELECT Right('abc', 5)", "abc"},
                 {"SELECT Left('abc', 0)", ""},    {"SELECT Right(Null, 0)", QVariant()}};
    for (const auto& c : calls) {
        SCOPED_TRACE(c.jet);
        const QVariant v = db.scalar(jetToSqlite(QString::fromUtf8(c.jet)));
        // Tells an empty text from Null, which toString() alone would not.
        EXPECT_EQ(vw::isNull(v), vw::isNull(c.value));
        EXPECT_EQ(v.toString(), c.value.toString());
    }
}
