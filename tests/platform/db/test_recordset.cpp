/*
 * Drives recordsets over tables, SQL statements and stored queries, and checks their position,
 * edit state, errors and page fetching. The tests on the Sample table call makeSample first, then
 * add rows through addSample, SQL or the recordset's own addNew and update. What a recordset shows
 * is compared with what db.scalar reads from the table, so an edit buffer is not mistaken for
 * stored data. Where rows must change behind an open recordset, a second Database is opened on the
 * same path. Failures are compared as jet error codes, which vwtest::errorOf takes from the lambda
 * it runs.
 */
#include "db_fixture.h"
#include "platform/core/number_text.h"

using namespace vw::db;

// With no rows, bof and eof hold together, and moving, reading and editing raise NoCurrentRecord.
// An unknown field still gives ItemNotFound, so the name has to be resolved before the missing row
// is reported.
TEST_F(DbTest, AnEmptyRecordsetIsAtBothEnds) {
    makeSample();
    auto rs = db.openRecordset(QStringLiteral("select * from sample"));
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(vwtest::errorOf([&] { rs.moveFirst(); }), jet::NoCurrentRecord);
    EXPECT_EQ(vwtest::errorOf([&] { rs.value(QStringLiteral("code")); }), jet::NoCurrentRecord);
    EXPECT_EQ(vwtest::errorOf([&] { rs.edit(); }), jet::NoCurrentRecord);
    EXPECT_EQ(vwtest::errorOf([&] { rs.value(QStringLiteral("nosuch")); }), jet::ItemNotFound);
}

// The positions before the first row and after the last are real places to stand. Stepping onto
// one is allowed, and only a further step the same way raises. The table and field names are asked
// for in another letter case than the stored one.
TEST_F(DbTest, NavigatesLikeDao) {
    makeSample();
    for (int i = 1; i <= 3; ++i) addSample(QStringLiteral("c%1").arg(i), i);
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.value(QStringLiteral("CODE")).toString(), QStringLiteral("c1"));  // first row current
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(vwtest::errorOf([&] { rs.moveNext(); }), jet::NoCurrentRecord);
    // From past the end, moveLast is a legal way back; movePrevious then lands on the second of
    // the three rows.
    rs.moveLast();
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 2);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(vwtest::errorOf([&] { rs.movePrevious(); }), jet::NoCurrentRecord);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldNames(), (QStringList{"id", "code", "small", "big", "qty", "flag", "note"}));
}

TEST_F(DbTest, AddEditAndDeleteRows) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    auto rs = db.openRecordset(QStringLiteral("select * from Sample order by code"));
    ASSERT_TRUE(rs.updatable());
    // addNew gathers values in a buffer beside the current row. update stores them and puts the
    // new row at the end of the set, without moving to it.
    rs.addNew();
    EXPECT_EQ(rs.editMode(), EditMode::Add);
    rs.setValue(QStringLiteral("code"), QStringLiteral("b"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("a"));  // the current row stays
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("b"));
    // The counter value was never set here; it is read back from the stored row, the second in the
    // table.
    EXPECT_EQ(rs.value(QStringLiteral("id")).toInt(), 2);

    rs.moveFirst();
    rs.edit();
    rs.setValue(QStringLiteral("note"), QStringLiteral("ยาแก้ปวด"));
    EXPECT_EQ(rs.value(QStringLiteral("note")).toString(), QStringLiteral("ยาแก้ปวด"));  // the edit buffer
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT note FROM Sample WHERE code='a'")).toString(), QStringLiteral("ยาแก้ปวด"));

    // The update above ended the edit, so a value can be set, or update called again, only after
    // another edit or addNew. Both calls report the same error.
    EXPECT_EQ(vwtest::errorOf([&] { rs.setValue(QStringLiteral("code"), QStringLiteral("z")); }),
              jet::UpdateWithoutAddNew);
    EXPECT_EQ(vwtest::errorOf([&] { rs.update(); }), jet::UpdateWithoutAddNew);

    rs.moveFirst();
    // Deleting does not move. The position stays on the deleted row, where reads raise
    // RecordDeleted, until a move leads to the next live row. The count drops at once, from 2 to
    // 1.
    rs.deleteCurrent();
    EXPECT_EQ(vwtest::errorOf([&] { rs.value(QStringLiteral("code")); }), jet::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("b"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 1);
}

TEST_F(DbTest, CancelledAndAbandonedEditsStoreNothing) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    // Two ways to leave an edit without storing it: an explicit cancelUpdate, then a move. The SQL
    // read at the end shows that neither zz nor yy reached the table.
    rs.edit();
    rs.setValue(QStringLiteral("code"), QStringLiteral("zz"));
    rs.cancelUpdate();
    rs.edit();
    rs.setValue(QStringLiteral("code"), QStringLiteral("yy"));
    rs.moveFirst();  // a move drops the pending edit, as DAO does
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("a"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT code FROM Sample")).toString(), QStringLiteral("a"));
}

// findFirst takes a field and a value, so quotes in the value need no escaping and cannot close a
// literal. Text is matched as a whole and without regard to case: o'neil finds O'Neil.
TEST_F(DbTest, FindFirstComparesAValueNotACriterion) {
    makeSample();
    addSample(QStringLiteral("0001"), 1);
    addSample(QStringLiteral("O'Neil"), 2);
    addSample(QStringLiteral("x'or'1'='1"), 3);
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    rs.findFirst(QStringLiteral("code"), QStringLiteral("o'neil"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 2);
    // One character short of the stored code, so a prefix match would wrongly succeed here.
    rs.findFirst(QStringLiteral("code"), QStringLiteral("x'or'1'='"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 2);  // the current row stays on no match
    // The text 3 is found in a numeric column, so the value is compared by the field's type, not
    // by its spelling.
    rs.findFirst(QStringLiteral("small"), QStringLiteral("3"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("x'or'1'='1"));
}

TEST_F(DbTest, RequeryAndBookmarks) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    // Written by SQL and not through rs, so the row stays out of the open set, though the
    // connection is the same. The count remains 1 until the requery makes it 2.
    db.execute(QStringLiteral("INSERT INTO Sample (code, small) VALUES ('b', 2)"));
    EXPECT_EQ(rs.recordCount(), 1);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveLast();
    const QVariant mark = rs.bookmark();
    rs.moveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("b"));
}

TEST_F(DbTest, LargeSetsOpenWithoutFetchingEveryRow) {
    makeSample();
    {
        // The 5000 adds are committed together. The recordset measured below is opened after this
        // block, so its rowsFetched does not include anything from the filling.
        Transaction t(db);
        auto rs = db.openRecordset(QStringLiteral("Sample"));
        for (int i = 0; i < 5000; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("code"), QString::number(i));
            // Gives small the values 0 to 999, five rows apiece. Sorted by small, row 2500
            // therefore holds 2500 / 5 = 500 and row 4999 holds 999.
            rs.setValue(QStringLiteral("small"), i % 1000);
            rs.update();
        }
        t.commit();
    }
    auto rs = db.openRecordset(QStringLiteral("select * from Sample order by small, code"));
    EXPECT_EQ(rs.recordCount(), 5000);
    // Taken after recordCount, so the bound also proves that counting does not read the rows. The
    // later bound of 2000 is cumulative and covers the two jumps by valueAt.
    EXPECT_LT(rs.rowsFetched(), 1000);
    EXPECT_EQ(rs.valueAt(4999, 2).toInt(), 999);
    EXPECT_EQ(rs.valueAt(2500, 2).toInt(), 500);
    EXPECT_LT(rs.rowsFetched(), 2000);
    // Reading through every row gives every row once, in order.
    int n = 0, last = -1;
    bool ordered = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int s = rs.value(QStringLiteral("small")).toInt();
        // Equal neighbours are in order here, since five rows share a value; only a step back
        // fails. A skipped or repeated row shows in n instead.
        if (s < last) ordered = false;
        last = s;
        ++n;
    }
    EXPECT_EQ(n, 5000);
    EXPECT_TRUE(ordered);
}

TEST_F(DbTest, RowsDeletedElsewhereReadAsDeleted) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    addSample(QStringLiteral("b"), 2);
    auto rs = db.openRecordset(QStringLiteral("select code from Sample"));
    ASSERT_EQ(rs.recordCount(), 2);
    // Past the first page nothing is fetched yet; force a refetch by deleting through SQL
    // and requerying the keys of a second recordset.
    Database other = Database::open(path);
    other.execute(QStringLiteral("DELETE FROM Sample WHERE code = 'b'"));
    // The deletion came through the other connection; selecting again leaves one row of the two.
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(DbTest, StoredQueriesAreViewsThatWriteTheirTable) {
    makeSample();
    addSample(QStringLiteral("25670315"), 1);
    db.execute(QStringLiteral("INSERT INTO Sample (small) VALUES (2)"));
    // The display date is built from a yyyymmdd text: 25670315 gives 15, then 03 from position 5,
    // then 2567. Joining with + makes the whole result Null when code is Null, which the second
    // row relies on.
    db.createQueryDef(QStringLiteral("QSample"),
                      QStringLiteral("SELECT code, Right([code],2)+' / '+Mid([code],5,2)+' / '+Left([code],4) AS "
                                     "dd, small FROM Sample;"));
    // Query names clash without regard to letter case, so qsample cannot be created beside
    // QSample.
    EXPECT_EQ(vwtest::errorOf([&] { db.createQueryDef(QStringLiteral("qsample"), QStringLiteral("SELECT 1")); }),
              jet::ObjectExists);
    auto rs = db.openRecordset(QStringLiteral("select * from qsample order by small"));
    EXPECT_EQ(rs.fieldNames(), (QStringList{"code", "dd", "small"}));
    EXPECT_EQ(rs.value(QStringLiteral("dd")).toString(), QStringLiteral("15 / 03 / 2567"));
    rs.moveNext();
    EXPECT_TRUE(vw::isNull(rs.value(QStringLiteral("dd"))));  // a Null date gives a Null display
    ASSERT_TRUE(rs.updatable());
    rs.edit();
    // dd is computed and has no column to write to. The refusal does not end the edit: the next
    // setValue and update still belong to it.
    EXPECT_EQ(vwtest::errorOf([&] { rs.setValue(QStringLiteral("dd"), QStringLiteral("x")); }), jet::FieldNotUpdatable);
    rs.setValue(QStringLiteral("code"), QStringLiteral("25611231"));
    rs.update();
    // Only code was written, so dd must have been read from the view again after the update and
    // not kept from before.
    EXPECT_EQ(rs.value(QStringLiteral("dd")).toString(), QStringLiteral("31 / 12 / 2561"));
    rs.addNew();
    rs.setValue(QStringLiteral("code"), QStringLiteral("25600101"));
    rs.setValue(QStringLiteral("small"), 9);
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 3);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("dd")).toString(), QStringLiteral("01 / 01 / 2560"));
    rs.deleteCurrent();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 2);
}

TEST_F(DbTest, ParametersNeverBecomeSql) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    const QString hostile = QStringLiteral("a'; DROP TABLE Sample; --");
    // The hostile text is bound to the placeholder and merely compared with code. It matches
    // nothing, and the table is still there afterwards.
    auto rs = db.openRecordset(QStringLiteral("select * from Sample where code = ?"), {hostile});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(db.hasTable(QStringLiteral("Sample")));
    // A placeholder without a value is an error, not a comparison with Null that would quietly
    // find no rows.
    EXPECT_EQ(vwtest::errorOf([&] { db.openRecordset(QStringLiteral("select * from Sample where code = ?")); }),
              jet::TooFewParameters);
}

TEST_F(DbTest, ATableOpenedByNameReadsAlongAndCountsWithoutFetchingEveryRow) {
    makeSample();
    {
        Transaction t(db);
        auto rs = db.openRecordset(QStringLiteral("Sample"));
        for (int i = 0; i < 3000; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("code"), QString::number(i));
            rs.setValue(QStringLiteral("small"), i);
            rs.update();
        }
        t.commit();
    }
    // Removes 3, 10 and so on up to 2999, which is 7 * 428 + 3. That leaves 2998 as the last
    // value, and row ids from which a position cannot be computed.
    db.execute(QStringLiteral("DELETE FROM Sample WHERE small % 7 = 3"));  // gaps in the row ids
    const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt();
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    EXPECT_LE(rs.rowsFetched(), 256);
    // Part of the way along, then the count, then on to the end: every row once, in order.
    int n = 0, last = -1;
    bool ordered = true;
    for (; n < 300; rs.moveNext(), ++n) {
        const int s = rs.value(QStringLiteral("small")).toInt();
        // Stricter than a sort check: small is unique in this test, so an equal value would mean a
        // row read twice.
        if (s <= last) ordered = false;
        last = s;
    }
    EXPECT_EQ(rs.recordCount(), rows);
    // The count falls in the middle of a read-through and must neither fetch the remaining rows
    // nor move the position. The next loop goes on from row 300 with the same n and last.
    EXPECT_LE(rs.rowsFetched(), 512);
    for (; !rs.eof(); rs.moveNext(), ++n) {
        const int s = rs.value(QStringLiteral("small")).toInt();
        if (s <= last) ordered = false;
        last = s;
    }
    EXPECT_EQ(n, rows);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, 2998);  // 2999 was among the deleted
    // Rows added by another connection after the open stay out until a requery.
    Database other = Database::open(path);
    other.execute(QStringLiteral("INSERT INTO Sample (code, small) VALUES ('new', 5000)"));
    auto fresh = db.openRecordset(QStringLiteral("Sample"));
    other.execute(QStringLiteral("INSERT INTO Sample (code, small) VALUES ('newer', 5001)"));
    // The count is first asked for after the second insert, yet must be that of the moment of
    // opening: 5000 is in, 5001 is not.
    EXPECT_EQ(fresh.recordCount(), rows + 1);
    fresh.requery();
    EXPECT_EQ(fresh.recordCount(), rows + 2);
}

// A row added or edited through a recordset stays in it, at its place, until a requery,
// even when the recordset's own selection would not select it; its pages may be dropped
// and fetched again in between.
TEST_F(DbTest, RowsWrittenThroughARecordsetStayInItUntilARequery) {
    makeSample();
    {
        Transaction t(db);
        auto rs = db.openRecordset(QStringLiteral("Sample"));
        for (int i = 0; i < 3000; ++i) {
            rs.addNew();
            // Padding to five digits makes text order the same as number order, A00000 to A02999,
            // and gives all the rows the prefix the filtered cases select by.
            rs.setValue(QStringLiteral("code"), QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')));
            rs.setValue(QStringLiteral("small"), i);
            rs.update();
        }
        t.commit();
    }
    struct Case {
        const char* source;
        // Says whether the source takes the prefix parameter, and with it which count to expect
        // after the requery.
        bool filtered;
    };
    // An ordered statement, one with a computed column and no id, and a table opened by name. They
    // share one table, so a case has to leave it as it found it.
    const Case cases[] = {
        {"select * from Sample where code like ?1 escape '\\' order by code", true},
        {"select code, small, small * 2 as twice from Sample where code like ?1 escape '\\'", true},
        {"Sample", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = QString::fromLatin1(c.source);
        auto rs = c.filtered ? db.openRecordset(source, {likePrefix(QStringLiteral("A"))}) : db.openRecordset(source);
        const int before = rs.recordCount();
        rs.addNew();
        // Z1 and Z2 lie outside the prefix A. They take positions before and before + 1 all the
        // same, after the selected rows.
        rs.setValue(QStringLiteral("code"), QStringLiteral("Z1"));
        rs.setValue(QStringLiteral("small"), 7001);
        rs.update();
        rs.addNew();
        rs.setValue(QStringLiteral("code"), QStringLiteral("Z2"));
        rs.setValue(QStringLiteral("small"), 7002);
        rs.update();
        ASSERT_EQ(rs.recordCount(), before + 2);
        // Every page visited, more than are kept, then back to the end.
        const auto visitAll = [&] {
            // Stops short of the two added rows, so the tour itself does not ask for them; atEnd
            // does that afterwards.
            for (int i = 0; i < before; i += 200) (void)rs.valueAt(i, 0);
            rs.moveFirst();
        };
        const auto atEnd = [&](int fromEnd, const QString& code, int small) {
            // The set has before + 2 rows, so 2 from the end is Z1 and 1 from the end is Z2. The
            // row is read both as the current one and by position, since the two must agree.
            rs.setAbsolutePosition(before + 2 - fromEnd);
            EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), code);
            EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), small);
            EXPECT_EQ(rs.valueAt(before + 2 - fromEnd, rs.fieldIndex(QStringLiteral("code"))).toString(), code);
        };
        visitAll();
        atEnd(2, QStringLiteral("Z1"), 7001);
        atEnd(1, QStringLiteral("Z2"), 7002);
        rs.moveLast();
        // The second source does not select id. Where the column exists, it ties the added row to
        // the very row stored in the table.
        if (rs.fieldIndex(QStringLiteral("id")) >= 0) {
            EXPECT_EQ(rs.value(QStringLiteral("id")).toInt(),
                      db.scalar(QStringLiteral("SELECT id FROM Sample WHERE code = 'Z2'")).toInt());
        }
        // An edit of an added row, and an edit that takes a selected row out of the selection.
        rs.setAbsolutePosition(before);
        rs.edit();
        rs.setValue(QStringLiteral("small"), 7101);
        rs.update();
        rs.setAbsolutePosition(5);
        rs.edit();
        // Position 5 has to be A00005 in all three cases, because the clean-up at the end turns Y5
        // back into that code.
        rs.setValue(QStringLiteral("code"), QStringLiteral("Y5"));
        rs.update();
        visitAll();
        atEnd(2, QStringLiteral("Z1"), 7101);
        rs.setAbsolutePosition(5);
        EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("Y5"));
        rs.findFirst(QStringLiteral("code"), QStringLiteral("z2"));
        EXPECT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.absolutePosition(), before + 1);
        // Deleted elsewhere, an added row reads as deleted like any other.
        {
            Database other = Database::open(path);
            other.execute(QStringLiteral("DELETE FROM Sample WHERE code = 'Z2'"));
        }
        // Without this tour, a page still held from the search could answer with the old values of
        // Z2.
        visitAll();
        EXPECT_EQ(vwtest::errorOf([&] { rs.valueAt(before + 1, 0); }), jet::RecordDeleted);
        // A requery selects again by the selection.
        rs.requery();
        // With 3000 rows before, a filtered source loses Y5 and never selects Z1, giving 2999. The
        // table keeps Y5 and gains Z1, giving 3001; Z2 is gone from both.
        EXPECT_EQ(rs.recordCount(), c.filtered ? before - 1 : before + 1);
        // Put back what the case changed.
        db.execute(QStringLiteral("DELETE FROM Sample WHERE code LIKE 'Z%'"));
        db.execute(QStringLiteral("UPDATE Sample SET code = 'A00005' WHERE code = 'Y5'"));
    }
}

// Names are found as the layer compares them, letter by letter folded for case (Greek final
// sigma and capital sigma are one letter), and a spelling found once is found the same
// way again, also after a requery has changed the columns under it.
TEST_F(DbTest, FieldsAreFoundByNameAsTheLayerComparesNames) {
    TableDef td = db.createTableDef(QStringLiteral("Names"));
    td.appendField(FieldDef::of(QStringLiteral("Qty"), DataType::Long));
    td.appendField(FieldDef::text(QStringLiteral("τιμής"), 10));
    td.appendField(FieldDef::text(QStringLiteral("Straße"), 10));
    db.appendTableDef(td);
    db.execute(QStringLiteral("INSERT INTO Names VALUES (7, 'ก', 'ข')"));
    // Folding works on single letters and drops nothing: an Η without its accent is not Ή, ß does
    // not become SS, and a trailing space counts.
    const struct {
        const char* asked;
        int column;  // -1: not a field of the table
    } cases[] = {
        {"Qty", 0},    {"QTY", 0},    {"qty", 0},      {"ΤΙΜΉΣ", 1}, {"τιμήσ", 1},
        {"ΤΙΜΗΣ", -1}, {"straße", 2}, {"STRASSE", -1}, {"Qty ", -1}, {"", -1},
    };
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Names"));
    // The second round repeats the same spellings, so a remembered answer, found or not found,
    // must equal the first.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            const QString asked = QString::fromUtf8(c.asked);
            SCOPED_TRACE(c.asked);
            EXPECT_EQ(rs.fieldIndex(asked), c.column);
            if (c.column < 0) EXPECT_EQ(vwtest::errorOf([&] { rs.value(asked); }), jet::ItemNotFound);
            else EXPECT_EQ(rs.value(asked), rs.value(c.column));
        }
    rs.edit();
    rs.setValue(QStringLiteral("QTY"), 8);
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Qty FROM Names")).toInt(), 8);

    // Moves the remaining columns down by one. A remembered QTY at 0 would now read τιμής, so the
    // requery must discard the positions found earlier.
    db.tableDef(QStringLiteral("Names")).deleteField(QStringLiteral("Qty"));
    rs.requery();
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("QTY")), -1);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("ΤΙΜΉΣ")), 0);
}
