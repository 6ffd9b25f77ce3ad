#include "db_fixture.h"
#include "platform/db/paged_list.h"

#include <algorithm>
#include <vector>

using namespace vw::db;

namespace {

// Batches as the repack lists hold them: codes whose prefixes differ in letter case and
// hold LIKE's own characters, names two thirds of which share a prefix, packing dates with
// many ties and some Nulls, and an index on each column a list searches or orders by.
class PagedListTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef td = db.createTableDef(QStringLiteral("batch"));
        td.appendField(FieldDef::counter(QStringLiteral("id")));
        td.appendField(FieldDef::text(QStringLiteral("code"), 20));
        td.appendField(FieldDef::text(QStringLiteral("name"), 50));
        td.appendField(FieldDef::text(QStringLiteral("packed"), 8));
        td.appendField(FieldDef::text(QStringLiteral("dtime"), 6));
        db.appendTableDef(td);
        TableDef stored = db.tableDef(QStringLiteral("batch"));
        stored.createIndex(QStringLiteral("batch_code"), {QStringLiteral("code")});
        stored.createIndex(QStringLiteral("batch_name"), {QStringLiteral("name")});
        stored.createIndex(QStringLiteral("batch_packed"), {QStringLiteral("packed"), QStringLiteral("dtime")});
        db.createQueryDef(QStringLiteral("QBatch"), QStringLiteral("SELECT batch.* FROM batch"));
    }

    void fill(int n) {
        db.execute(
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                           "INSERT INTO batch (code, name, packed, dtime) SELECT "
                           "CASE x % 5 WHEN 0 THEN 'a' WHEN 1 THEN 'A' WHEN 2 THEN 'b' WHEN 3 THEN 'A%' ELSE 'A_' END "
                           "|| ((x * 7) % 1000), "
                           "CASE WHEN x % 3 = 0 THEN 'พารา ' ELSE 'ยาน้ำ ' END || x, "
                           "CASE WHEN x % 97 = 0 THEN NULL ELSE printf('2567%02d%02d', 1 + x % 12, 1 + x % 5) END, "
                           "printf('%02d0000', x % 3) FROM c"),
            {n});
    }

    // The list's keys as one statement gives them, the row id breaking ties.
    // (id is the row id.)
    std::vector<qint64> expectedKeys(const PagedQuery& q) {
        std::vector<qint64> out;
        auto rs = db.openRecordset(q.statement() + QStringLiteral(", id"), q.params());
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs.value(QStringLiteral("id")).toLongLong());
        return out;
    }
};

PagedQuery query(const char* from, const char* column, const QString& prefix, const QStringList& order) {
    return {QStringLiteral("*"), QString::fromLatin1(from), QString::fromLatin1(column), prefix, order};
}

}  // namespace

// Whichever way it is read, and from whichever end, a paged list holds the rows of its
// statement in the statement's order.
TEST_F(PagedListTest, RowsAndOrderAreTheStatementsWhereverTheyAreRead) {
    fill(10000);
    const QStringList byId{QStringLiteral("id")};
    const QStringList byPacked{QStringLiteral("packed"), QStringLiteral("dtime")};
    const std::vector<PagedQuery> cases = {
        query("batch", "", {}, byId),
        query("QBatch", "", {}, byPacked),
        query("batch", "code", QStringLiteral("a"), byId),        // case ignored: a, A, A%, A_
        query("QBatch", "code", QStringLiteral("A%"), byPacked),  // % is a letter
        query("batch", "code", QStringLiteral("a_1"), byId),
        query("batch", "name", QStringLiteral("ยา"), byId),  // two thirds of the rows
        query("QBatch", "name", QStringLiteral("ยา"), byPacked),
        query("QBatch", "name", QStringLiteral("พารา 99"), byPacked),
        query("batch", "name", QStringLiteral("x'; --"), byId),  // nothing
    };
    for (const PagedQuery& q : cases) {
        SCOPED_TRACE(q.statement().toStdString() + " / " + q.prefix.toStdString());
        const std::vector<qint64> want = expectedKeys(q);
        EXPECT_EQ(want.empty(), q.prefix.startsWith(u'x'));
        PagedList list = PagedList::open(db, q);
        ASSERT_EQ(list.count(), static_cast<int>(want.size()));
        EXPECT_EQ(list.rowsFetched(), 0);
        const int n = list.count();
        if (n == 0) {
            EXPECT_EQ(vwtest::errorOf([&] { list.valueAt(0, 0); }), jet::NoCurrentRecord);
            continue;
        }
        const int id = list.fieldIndex(QStringLiteral("id"));
        // The end first, as a list that shows its last rows; then the start, the middle, and
        // a row just before the end's pages.
        for (int row : {n - 1, n - 2, 0, n / 2, std::max(0, n - 130), 1 % n}) {
            EXPECT_EQ(list.key(row), want[row]) << row;
            EXPECT_EQ(list.valueAt(row, id).toLongLong(), want[row]) << row;
        }
        for (int row = 0; row < n; ++row) ASSERT_EQ(list.key(row), want[row]) << row;
    }
}

TEST_F(PagedListTest, ReadsTheRowsShownNotTheRowsBetween) {
    fill(20000);
    PagedList list = PagedList::open(db, query("QBatch", "name", QStringLiteral("ยา"), {QStringLiteral("packed")}));
    const int n = list.count();
    ASSERT_GT(n, 13000);
    for (int row = n - 25; row < n; ++row) list.valueAt(row, 1);
    EXPECT_LE(list.rowsFetched(), 128);
    for (int row = 0; row < 25; ++row) list.valueAt(row, 1);
    EXPECT_LE(list.rowsFetched(), 256);
}

// As a keyset: rows written after the list opened stay out, and another connection's
// deletions move no row already read nor show any twice.
TEST_F(PagedListTest, RowsWrittenMeanwhileMoveNoRowAlreadyRead) {
    fill(300);
    const PagedQuery q = query("batch", "", {}, {QStringLiteral("id")});
    PagedList list = PagedList::open(db, q);
    ASSERT_EQ(list.key(299), 300);  // the last rows read, as the list shows them
    ASSERT_EQ(list.key(0), 1);
    Database other = Database::open(path);
    other.execute(QStringLiteral("INSERT INTO batch (code, name) VALUES ('new', 'new')"));
    other.execute(QStringLiteral("DELETE FROM batch WHERE id IN (299, 100)"));  // read / not yet read
    other.close();
    EXPECT_EQ(list.count(), 300);
    EXPECT_EQ(vwtest::errorOf([&] { list.valueAt(298, 0); }), jet::RecordDeleted);
    EXPECT_EQ(list.valueAt(297, 0).toInt(), 298);
    EXPECT_EQ(list.valueAt(299, 0).toInt(), 300);
    // The rows read later, from either end or all at once, take the places between.
    for (const int row : {150, 60, 230, 120}) vwtest::errorOf([&] { list.valueAt(row, 0); });
    std::vector<int> ids;
    int deleted = 0;
    for (int row = 0; row < 300; ++row) {
        if (vwtest::errorOf([&] { ids.push_back(list.valueAt(row, 0).toInt()); }) == jet::RecordDeleted) ++deleted;
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 100) + std::count(ids.begin(), ids.end(), 301), 0);
    EXPECT_EQ(list.find(300), 299);
    // Opened again: one gone, one new.
    PagedList again = PagedList::open(db, q);
    EXPECT_EQ(again.count(), 299);
    EXPECT_EQ(again.key(298), 301);
}

TEST_F(PagedListTest, ARowsRecordsetStandsOnIt) {
    fill(200);
    PagedList list = PagedList::open(
        db, query("QBatch", "code", QStringLiteral("b"), {QStringLiteral("packed"), QStringLiteral("dtime")}));
    ASSERT_EQ(list.count(), 40);
    Recordset rs = list.at(39);
    EXPECT_EQ(rs.bookmark().toLongLong(), list.key(39));
    EXPECT_EQ(rs.value(QStringLiteral("id")).toLongLong(), list.key(39));
    EXPECT_TRUE(rs.value(QStringLiteral("code")).toString().startsWith(u'b'));
    EXPECT_EQ(list.find(list.key(7)), 7);
    EXPECT_EQ(list.find(-5), -1);
    // No row: the columns, and no current record.
    Recordset none = list.at(-1);
    EXPECT_EQ(none.fieldNames(), (QStringList{"id", "code", "name", "packed", "dtime"}));
    EXPECT_EQ(vwtest::errorOf([&] { none.value(QStringLiteral("code")); }), jet::NoCurrentRecord);
    EXPECT_EQ(vwtest::errorOf([&] { list.at(40); }), jet::NoCurrentRecord);
    EXPECT_EQ(list.fieldIndex(QStringLiteral("NAME")), 2);
    EXPECT_EQ(list.fieldIndex(QStringLiteral("nosuch")), -1);
    EXPECT_EQ(vwtest::errorOf([&] { list.valueAt(0, 9); }), jet::ItemNotFound);
    list.close();
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(vwtest::errorOf([&] { list.count(); }), jet::ObjectInvalid);
}

TEST_F(PagedListTest, WhatCanBeReadByPages) {
    db.createQueryDef(QStringLiteral("QCodes"), QStringLiteral("SELECT code, count(*) AS n FROM batch GROUP BY code"));
    EXPECT_TRUE(PagedList::pageable(db, query("batch", "", {}, {})));
    EXPECT_TRUE(PagedList::pageable(db, query("qbatch", "", {}, {})));
    EXPECT_FALSE(PagedList::pageable(db, query("QCodes", "", {}, {})));  // no row of one table
    EXPECT_FALSE(PagedList::pageable(db, query("nosuch", "", {}, {})));
    EXPECT_EQ(vwtest::errorOf([&] { PagedList::open(db, query("nosuch", "", {}, {})); }), jet::InputTableNotFound);
    // The same list whole: one statement with the prefix as a parameter.
    const PagedQuery q =
        query("batch", "code", QStringLiteral("A%"), {QStringLiteral("packed"), QStringLiteral("dtime")});
    EXPECT_EQ(q.params(), QVariantList{QStringLiteral("A\\%%")});
    EXPECT_EQ(db.openRecordset(q.statement(), q.params()).recordCount(), 0);
}
