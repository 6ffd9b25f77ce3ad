#include "db_fixture.h"

using namespace vw::db;

namespace {
QStringList names(const std::vector<FieldDef>& f) {
    QStringList out;
    for (const auto& x : f) out << x.name;
    return out;
}
}  // namespace

TEST_F(DbTest, AFieldCanBeAddedDeletedAndRenamedKeepingValues) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    addSample(QStringLiteral("b"), 2);
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    td.createIndex(QStringLiteral("ix_code"), {QStringLiteral("code")});
    td.appendField(FieldDef::text(QStringLiteral("temp"), 100));
    td.setAllowZeroLength(QStringLiteral("temp"), true);
    td.setDefaultValue(QStringLiteral("temp"), QStringLiteral("\"\""));
    db.execute(QStringLiteral("Update Sample set temp = note "));
    db.execute(QStringLiteral("Update Sample set note = 'n' || code"));
    db.execute(QStringLiteral("Update Sample set temp = note "));
    td.deleteField(QStringLiteral("note"));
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
    db.execute(QStringLiteral("DELETE FROM Sample WHERE code = 'b'"));
    addSample(QStringLiteral("c"), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT id FROM Sample WHERE code = 'c'")).toInt(), 3);
    EXPECT_EQ(jetError([&] { td.deleteField(QStringLiteral("code")); }), jet::IndexedField);
    EXPECT_EQ(jetError([&] { td.appendField(FieldDef::text(QStringLiteral("NOTE"), 5)); }), jet::FieldDefinedTwice);
    EXPECT_EQ(jetError([&] { td.deleteField(QStringLiteral("nosuch")); }), jet::ItemNotFound);
}

TEST_F(DbTest, AFailedChangeLeavesTheTableAsItWas) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    db.execute(QStringLiteral("INSERT INTO Sample (small) VALUES (2)"));  // code is Null here
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    EXPECT_NE(jetError([&] { td.setRequired(QStringLiteral("code"), true); }), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 2);
    EXPECT_FALSE(db.tableDef(QStringLiteral("Sample")).field(QStringLiteral("code")).required);
}

TEST_F(DbTest, ViewsSurviveChangesToOtherColumns) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    db.createQueryDef(QStringLiteral("q"), QStringLiteral("SELECT code FROM Sample"));
    TableDef td = db.tableDef(QStringLiteral("Sample"));
    td.deleteField(QStringLiteral("note"));
    td.renameField(QStringLiteral("big"), QStringLiteral("huge"));
    EXPECT_EQ(db.openRecordset(QStringLiteral("q")).value(QStringLiteral("code")).toString(), QStringLiteral("a"));
}

TEST_F(DbTest, AnotherConnectionsChangeOfColumnsIsSeenAtTheNextOpen) {
    makeSample();
    addSample(QStringLiteral("a"), 1);
    EXPECT_EQ(db.openRecordset(QStringLiteral("Sample")).value(QStringLiteral("code")).toString(), QStringLiteral("a"));
    {
        Database other = Database::open(path);
        TableDef td = other.tableDef(QStringLiteral("Sample"));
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
