/*
 * Alters tables through TableDef and checks what has to outlast the change: values, row ids, an
 * index, a counter, stored queries, open recordsets and cached statements. Tests on Sample take it
 * from the fixture, while those on Plain build it with a gap in its row ids, so that a renumbering
 * would show. Changes come from the same connection or from a second one on the same path, and the
 * results are read back mostly by plain SQL, past the recordset under test. Refusals are compared
 * as error numbers from vwtest::errorOf, where 0 stands for no error.
 */
#include "db_fixture.h"
#include "platform/db/connection.h"

using namespace vw::db;

namespace {
// Statements kept in the engine's own small-block memory would hide a use after free from the
// sanitizers; set before the engine starts, for every test of this program.
const int kNoLookaside = sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);

// Keeps the order of the fields, so a comparison with an expected list checks their positions as
// well as their names.
QStringList names(const std::vector<FieldDef>& f) {
    QStringList out;
    for (const auto& x : f) out << x.name;
    return out;
}
}  // namespace

// Replaces a field by a wider one of the same name: append temp, copy the values, delete note,
// rename temp. One TableDef is used throughout, so it has to follow its own changes.
TEST_F(DbTest, AFieldCanBeAddedDeletedAndRenamedKeepingValues) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    addSample(QStringLiteral("b"), 2);
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    // Serves two later checks: the index must still be there after the changes, and it must make
    // the delete of code fail.
    td.createIndex(QStringLiteral("ix_code"), {QStringLiteral("code")});
    td.appendField(FieldDef::text(QStringLiteral("temp"), 100));
    td.setAllowZeroLength(QStringLiteral("temp"), true);
    // The default is an expression kept as text, here two quote characters, and it must come back
    // in just that form.
    td.setDefaultValue(QStringLiteral("temp"), QStringLiteral("\"\""));
    db.execute(QStringLiteral("Update Sample set temp = note "));
    // Gives each row a value of its own, 'n' joined to the code. The copy after it is the one that
    // counts: row b gets "nb", which is looked up under the new name at the end.
    db.execute(QStringLiteral("Update Sample set note = 'n' || code"));
    db.execute(QStringLiteral("Update Sample set temp = note "));
    td.deleteField(QStringLiteral("note"));
    // The old note has to be gone first. Field names are matched without regard to case, as the
    // refusal of NOTE further down shows.
    td.renameField(QStringLiteral("temp"), QStringLiteral("Note"));
    const auto f = db.tableDef(QStringLiteral("sample")).fields();
    EXPECT_EQ(names(f), (QStringList{"id", "code", "small", "big", "qty", "flag", "Note"}));
    EXPECT_EQ(f.back().size, 100);
    EXPECT_TRUE(f.back().allowZeroLength);
    EXPECT_EQ(f.back().defaultValue, QStringLiteral("\"\""));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Note FROM Sample WHERE code = 'b'")).toString(), QStringLiteral("nb"));
    // The widened field now takes the empty text and its index and counter survive.
    EXPECT_NO_THROW(db.execute(QStringLiteral("UPDATE Sample SET Note = '' WHERE code = 'a'")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pragma_index_list('Sample')")).toInt(), 1);
    // Takes away the row with the highest id, 2. A table that had lost its counter would hand out
    // 2 again, as SQLite then uses the largest row id plus one; with the counter kept, c gets 3.
    db.execute(QStringLiteral("DELETE FROM Sample WHERE code = 'b'"));
    addSample(QStringLiteral("c"), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT id FROM Sample WHERE code = 'c'")).toInt(), 3);
    // Three refusals, each with its own number: code is held by ix_code, NOTE differs from Note by
    // case alone, and nosuch does not exist.
    EXPECT_EQ(vwtest::errorOf([&] { td.deleteField(QStringLiteral("code")); }), jet::IndexedField);
    EXPECT_EQ(vwtest::errorOf([&] { td.appendField(FieldDef::text(QStringLiteral("NOTE"), 5)); }),
              jet::FieldDefinedTwice);
    EXPECT_EQ(vwtest::errorOf([&] { td.deleteField(QStringLiteral("nosuch")); }), jet::ItemNotFound);
}

TEST_F(DbTest, AFailedChangeLeavesTheTableAsItWas) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    db.execute(QStringLiteral("INSERT INTO Sample (small) VALUES (2)"));  // code is Null here
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    // The row without a code breaks the new rule, so the change has to fail as a whole. Which
    // error is raised is left open; what matters is that both rows and the old setting are still
    // there.
    EXPECT_NE(vwtest::errorOf([&] { td.setRequired(QStringLiteral("code"), true); }), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 2);
    // Asks a new TableDef, so that the answer does not hang on what td may remember.
    EXPECT_FALSE(db.tableDef(QStringLiteral("Sample")).field(QStringLiteral("code")).required);
}

TEST_F(DbTest, ViewsSurviveChangesToOtherColumns) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    // The stored query reads code alone, while the changes below drop note and rename big. It must
    // open afterwards without being defined again.
    db.createQueryDef(QStringLiteral("q"), QStringLiteral("SELECT code FROM Sample"));
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    td.deleteField(QStringLiteral("note"));
    td.renameField(QStringLiteral("big"), QStringLiteral("huge"));
    EXPECT_EQ(db.openRecordset(QStringLiteral("q")).value(QStringLiteral("code")).toString(), QStringLiteral("a"));
}

TEST_F(DbTest, AnotherConnectionsChangeOfColumnsIsSeenAtTheNextOpen) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    // Opens the table once before the change, so that this connection has already met the old
    // columns when it opens the table again.
    EXPECT_EQ(db.openRecordset(QStringLiteral("Sample")).value(QStringLiteral("code")).toString(), QStringLiteral("a"));
    {
        Database other = Database::open(path);
        TableDef td = other.tableDef(QStringLiteral("Sample"));
        // Moves code from second place to last while its name stays the same. A reader that kept
        // the old positions would find small in second place and return 1 instead of "a".
        td.appendField(FieldDef::text(QStringLiteral("temp"), 100));
        other.execute(QStringLiteral("UPDATE Sample SET temp = code"));
        td.deleteField(QStringLiteral("code"));
        td.renameField(QStringLiteral("temp"), QStringLiteral("code"));
        other.close();
    }
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    EXPECT_EQ(rs.fieldNames().last(), QStringLiteral("code"));
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("a"));
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 1);
}

namespace {
// Rows without a counter, one deleted, so that the row ids have a gap.
void makeGapped(Database& db) {
    // Four inserts get row ids 1 to 4, and deleting b leaves 1, 3 and 4 for a, c and d. From the
    // second row on, a row's place and its id differ, so mixing up the two hits a wrong row.
    TableDef td = db.createTableDef(QStringLiteral("Plain"));
    td.appendField(FieldDef::text(QStringLiteral("code"), 10));
    td.appendField(FieldDef::of(QStringLiteral("n"), DataType::Long));
    td.appendField(FieldDef::of(QStringLiteral("note"), DataType::Memo));
    db.appendTableDef(td);
    for (const char* code : {"a", "b", "c", "d"})
        db.execute(QStringLiteral("INSERT INTO Plain (code, n) VALUES (?1, 0)"), {QString::fromUtf8(code)});
    db.execute(QStringLiteral("DELETE FROM Plain WHERE code = 'b'"));
}
}  // namespace

// The recordset stands on c, row id 3, while another connection alters the table. Had the ids been
// closed up to 1, 2, 3, then id 3 would be d and the edit would overwrite it; the expected list
// a,c2,d rules that out.
TEST_F(DbTest, AChangeOnAnotherConnectionUnderAnOpenRecordsetWritesTheRowShown) {
    makeGapped(db);
    auto rs = db.openRecordset(QStringLiteral("Plain"));
    rs.findFirst(QStringLiteral("code"), QStringLiteral("c"));
    ASSERT_FALSE(rs.noMatch());
    {
        Database other = Database::open(path);
        TableDef td = other.tableDef(QStringLiteral("Plain"));
        td.deleteField(QStringLiteral("note"));
        td.renameField(QStringLiteral("n"), QStringLiteral("qty"));
        other.close();
    }
    rs.edit();
    // Sets code, a field that exists before and after the change, so the update can go through
    // although note is gone and n has a new name.
    rs.setValue(QStringLiteral("code"), QStringLiteral("c2"));
    rs.update();
    // The inner selection is ordered by row id, so the joined text shows the place of each row and
    // not just its value.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(code, ',') FROM (SELECT code FROM Plain ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("a,c2,d"));
    rs.moveLast();
    rs.deleteCurrent();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(code, ',') FROM Plain")).toString(), QStringLiteral("a,c2"));
    // The columns are read again: values come under their own names.
    rs.requery();
    EXPECT_EQ(rs.fieldNames(), (QStringList{"code", "qty"}));
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("code")).toString(), QStringLiteral("c2"));
    EXPECT_EQ(rs.value(QStringLiteral("qty")).toInt(), 0);
}

// Runs five kinds of change on one table and compares row ids and codes joined into one text, such
// as 3c, before and after.
TEST_F(DbTest, ARebuildKeepsRowIds) {
    makeGapped(db);
    const QString ids = QStringLiteral("SELECT group_concat(rowid || code, ',') FROM Plain");
    const QString before = db.scalar(ids).toString();
    TableDef td = db.tableDef(QStringLiteral("Plain"));
    td.setAllowZeroLength(QStringLiteral("code"), true);
    td.setDefaultValue(QStringLiteral("n"), QStringLiteral("1"));
    // Can succeed because makeGapped gives n the value 0 in every row; a Null there would make it
    // fail, as in the test of a failed change.
    td.setRequired(QStringLiteral("n"), true);
    td.renameField(QStringLiteral("note"), QStringLiteral("memo"));
    td.deleteField(QStringLiteral("memo"));
    // Checks the starting text too. Without the gap between 1 and 3 the comparison below would
    // prove little.
    EXPECT_EQ(before, QStringLiteral("1a,3c,4d"));
    EXPECT_EQ(db.scalar(ids).toString(), before);
}

TEST_F(DbTest, AnEditOpenAcrossAChangeOfItsOwnTableWritesByName) {
    makeGapped(db);
    // Descending order puts d first, so both edits below go to that row.
    auto rs = db.openRecordset(QStringLiteral("SELECT code, n FROM Plain ORDER BY code DESC"));
    rs.edit();
    rs.setValue(QStringLiteral("n"), 5);
    // Drops a field outside the selection while the edit is pending. The 5 must still reach n of
    // row d.
    db.tableDef(QStringLiteral("Plain")).deleteField(QStringLiteral("note"));
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT n FROM Plain WHERE code = 'd'")).toInt(), 5);
    rs.edit();
    rs.setValue(QStringLiteral("n"), 6);
    // Now the edited field itself gets a new name. The update has to be refused, and qty must
    // still hold the 5 of the first edit, not 6.
    db.tableDef(QStringLiteral("Plain")).renameField(QStringLiteral("n"), QStringLiteral("qty"));
    // The selection names a column that is gone: refused, and nothing written.
    EXPECT_EQ(vwtest::errorOf([&] { rs.update(); }), jet::TooFewParameters);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT qty FROM Plain WHERE code = 'd'")).toInt(), 5);
    EXPECT_EQ(rs.fieldNames(), (QStringList{"code", "n"}));
    rs.cancelUpdate();
}

TEST_F(DbTest, ManyCachedStatementsBeforeAFieldDelete) {
    // The statement cache fills past its bound at some point inside the change; whichever
    // statement is being stepped then must survive it.
    (void)kNoLookaside;
    makeSample();
    addSample(QStringLiteral("a"), 1);
    // Each round opens a new connection and runs a different number of statements, 40 to 89, whose
    // texts differ by i so that none can stand in for another. The point at which the cache is
    // full thus moves by one statement per round through the work of the field change.
    for (int fill = 40; fill < 90; ++fill) {
        Database c = Database::open(path);
        for (int i = 0; i < fill; ++i) c.scalar(QStringLiteral("SELECT %1 + count(*) FROM Sample").arg(i));
        TableDef td = c.tableDef(QStringLiteral("Sample"));
        const QString name = QStringLiteral("t%1").arg(fill);
        td.appendField(FieldDef::text(name, 10));
        // Takes the new field away again, so each round starts from the same table and the count
        // at the end is still seven.
        td.deleteField(name);
        c.close();
    }
    addSample(QStringLiteral("b"), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT id FROM Sample WHERE code = 'b'")).toInt(), 2);
    EXPECT_EQ(db.tableDef(QStringLiteral("Sample")).fieldCount(), 7);
}

// Steps a statement to its first row, runs 100 different ones on the same connection, and then
// steps the first one on to b.
TEST_F(DbTest, AStatementInUseOutlivesAFullCache) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    addSample(QStringLiteral("b"), 2);
    vw::db::detail::Stmt outer(*db.connection(), QStringLiteral("SELECT code FROM Sample ORDER BY code"));
    ASSERT_TRUE(outer.next());
    for (int i = 0; i < 100; ++i) db.scalar(QStringLiteral("SELECT %1 + count(*) FROM Sample").arg(i));
    // Still one of the connection's statements, not finalized under its user.
    bool live = false;
    // Compares handles by address alone, without using outer's. If it had been finalized, the
    // ASSERT below would end the test before next() could step it.
    for (sqlite3_stmt* p = sqlite3_next_stmt(db.handle(), nullptr); p; p = sqlite3_next_stmt(db.handle(), p))
        if (p == outer.handle()) live = true;
    ASSERT_TRUE(live);
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.column(0).toString(), QStringLiteral("b"));
}

// Runs the same text inside itself. Were the handle shared, the inner read would reset or advance
// the outer one, whose second step would then not give b.
TEST_F(DbTest, TheSameStatementNestedGetsItsOwnHandle) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    addSample(QStringLiteral("b"), 2);
    const QString sql = QStringLiteral("SELECT code FROM Sample ORDER BY code");
    vw::db::detail::Stmt outer(*db.connection(), sql);
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(db.scalar(sql).toString(), QStringLiteral("a"));
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.column(0).toString(), QStringLiteral("b"));
}

TEST_F(DbTest, AZeroLengthTextRefusedThroughSqlNamesItsField) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    // Uses try and catch in place of errorOf because the message is compared as well: it has to
    // name the field, code, and carry the number 3315.
    try {
        db.execute(QStringLiteral("UPDATE Sample SET code = ''"));
        FAIL() << "an empty text was taken";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), jet::ZeroLength);
        EXPECT_EQ(e.description(), QStringLiteral("ช่อง code ต้องมีข้อความ กรุณาใส่ข้อความ แล้วบันทึกใหม่ [ข้อผิดพลาด 3315]"));
    }
}
