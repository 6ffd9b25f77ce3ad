/*
 * Compiles selection formulas against a seven-row table and checks which rows they pick, or that
 * they are refused with a FormulaError. The fixture's select does the full trip: compileSelection
 * turns the formula into a condition and its parameters, and the database runs them. Tests on
 * limits also call compileSelection alone, to tell what is accepted from what then runs. The
 * FormulaText tests need no database; they write and read assignments that give a named formula a
 * constant value.
 */
#include "platform/db/database.h"
#include "platform/report/formula_text.h"
#include "platform/report/report_errors.h"
#include "platform/report/selection.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace vw::report;

namespace {

using vwtest::errorOf;

// A small table whose values hold the characters a selection must take literally.
class SelectionTest : public ::testing::Test {
protected:
    // Runs anew for each test of the fixture, so a change one test makes to source or the table
    // does not reach the next.
    void SetUp() override {
        using namespace vw::db;
        db = createDatabase(folder.file(QStringLiteral("sel.mdb")));
        TableDef td = db.createTableDef(QStringLiteral("sel"));
        td.appendField(FieldDef::text(QStringLiteral("code"), 20));
        td.appendField(FieldDef::text(QStringLiteral("name"), 50));
        td.appendField(FieldDef::of(QStringLiteral("qty"), DataType::Double));
        td.appendField(FieldDef::of(QStringLiteral("n"), DataType::Long));
        db.appendTableDef(td);
        // The column n numbers the rows 1 to 7, and expected results are lists of these numbers.
        // Codes mix upper and lower case, and row 7 has neither code nor quantity, to show how
        // Null behaves.
        const QVariantList rows[] = {
            {QStringLiteral("A001"), QStringLiteral("Paracetamol"), 10.0, 1},
            {QStringLiteral("a002"), QStringLiteral("paracetamol syrup"), 5.5, 2},
            {QStringLiteral("B'01"), QStringLiteral("O'Brien's mix"), 0.0, 3},
            {QStringLiteral("C%1"), QStringLiteral("100% alcohol"), 100.0, 4},
            {QStringLiteral("C_2"), QStringLiteral("under_score"), 7.0, 5},
            {QStringLiteral("ท001"), QStringLiteral("ยาน้ำ"), 2.0, 6},
            {QVariant(), QStringLiteral("no code"), QVariant(), 7},
        };
        for (const auto& r : rows) db.execute(QStringLiteral("INSERT INTO sel VALUES (?,?,?,?)"), r);
        source.name = QStringLiteral("sel");
        // compileSelection is given this description and not the database, so names and types must
        // agree with the table above. The types decide whether a comparison of text with a number
        // is refused.
        source.columns = {{QStringLiteral("code"), SourceColumn::Text},
                          {QStringLiteral("name"), SourceColumn::Text},
                          {QStringLiteral("qty"), SourceColumn::Number},
                          {QStringLiteral("n"), SourceColumn::Number}};
    }

    // The n of every row the formula selects, in order.
    std::vector<int> select(const QString& formula) {
        // An error thrown here passes straight through select, which lets errorOf see it.
        const CompiledSelection s = compileSelection(formula, source);
        QString sql = QStringLiteral("SELECT n FROM sel");
        // A blank formula compiles to an empty condition and selects everything; WHERE with
        // nothing after it would not be valid SQL.
        if (!s.where.isEmpty()) sql += QStringLiteral(" WHERE ") + s.where;
        // The fixed order lets results be compared as lists, and the values travel as bound
        // parameters beside the statement.
        auto rs = db.openRecordset(sql + QStringLiteral(" ORDER BY n"), s.params);
        std::vector<int> out;
        for (int i = 0; i < rs.recordCount(); ++i) out.push_back(rs.valueAt(i, 0).toInt());
        return out;
    }

    // The folder comes before the database because members are destroyed in reverse: the database
    // goes first, then the folder its file is in.
    vwtest::TempFolder folder;
    vw::db::Database db;
    SourceInfo source;
};

// A formula in UTF-8 and the n of the rows it should select, in ascending order.
struct Case {
    const char* formula;
    std::vector<int> rows;
};

}  // namespace

TEST_F(SelectionTest, SelectsTheRowsTheFormulaDescribes) {
    // A comparison with Null is neither true nor false, and not leaves it so: row 7 is missing
    // both from quantities over 5 and from the negation, which gives just 3 and 6. Even a code
    // compared with itself leaves row 7 out. Also, not takes in the whole comparison after it,
    // without needing parentheses.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7}},
        {"   ", {1, 2, 3, 4, 5, 6, 7}},
        {"{sel.code} = 'A001'", {1}},
        {"{sel.code} = 'a001'", {1}},                      // text without regard to case
        {"{SEL.CODE} = 'A001'", {1}},                      // names too
        {"{sel.code} >= 'A' and {sel.code} < 'B'", {1, 2}},  // ordering without regard to case
        {"{sel.code} <> 'A001'", {2, 3, 4, 5, 6}},          // a Null code is no match
        {"{sel.qty} > 5", {1, 2, 4, 5}},
        {"{sel.qty} <= 5.5", {2, 3, 6}},
        {"{sel.qty} >= -1 and {sel.qty} < 1", {3}},
        {"not {sel.qty} > 5", {3, 6}},
        {"NOT ({sel.n} < 3 OR {sel.n} > 5)", {3, 4, 5}},
        {"({sel.n} = 1 or {sel.n} = 2) and not ({sel.code} = 'a002')", {1}},
        {"{sel.n} = 1 or {sel.n} = 2 and {sel.n} = 3", {1}},  // and binds tighter than or
        {"'x' = 'X'", {1, 2, 3, 4, 5, 6, 7}},
        {"{sel.code} = {sel.code}", {1, 2, 3, 4, 5, 6}},
        {"{sel.code} = 'B''01'", {3}},                     // a doubled quote is a quote
        {"{sel.code} = \"B'01\"", {3}},
        {"{sel.name} = \"O'Brien's mix\"", {3}},
        {"{sel.name} = 'O''Brien''s mix'", {3}},
        {"{sel.code} = 'C%1'", {4}},                       // % and _ are plain characters
        {"{sel.code} = 'C%'", {}},
        {"{sel.code} = 'C_2'", {5}},
        {"{sel.code} = 'C_1'", {}},
        {"{sel.name} = 'ยาน้ำ'", {6}},
        {"{sel.code} = 'x'' or ''1''=''1'", {}},           // a quote inside stays inside
        {"{sel.code} = 'x' or 1 = 1", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(select(QString::fromUtf8(c.formula)), c.rows);
    }
}

TEST_F(SelectionTest, RejectsWhatDoesNotRead) {
    const char* bad[] = {
        "{sel.code} = 'A001",             // unterminated text
        "{sel.code = 'A'",                // unterminated field
        "{code} = 'A'",                   // no table
        "{other.code} = 'A'",             // not the report's source
        "{sel.nosuch} = 'A'",             // not a column
        "{sel.code} 'A'",                 // no operator
        "{sel.code} =",                   // no value
        "{sel.code} = 'A' and",           // and what?
        "({sel.code} = 'A'",              // unclosed
        "{sel.code} = 'A')",              // too many closes
        "{sel.code} == 'A'",
        "{sel.code} = A001",              // a bare word
        "{sel.qty} = '5'",                // text against a number
        "{sel.code} = 5",                 // number against a text
        "{sel.code} like 'A%'",
        "{sel.code} = 'A'; drop table sel",
        "{sel.code} = 'A' {sel.code} = 'B'",
        "{sel.qty} = 5x",
        "{sel.qty} = - ",
    };
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        // Each entry must fail with the formula error itself; an error from the database would
        // carry another meaning and fail the test.
        EXPECT_EQ(errorOf([&] { select(QString::fromUtf8(f)); }), rpterr::FormulaError);
    }
    // Nesting deep enough to matter is refused, not a crash.
    EXPECT_EQ(errorOf([&] { select(QString(500, u'(') + QStringLiteral("{sel.n} = 1") + QString(500, u')')); }),
              rpterr::FormulaError);
    EXPECT_EQ(errorOf([&] { select(QStringLiteral("not ").repeated(500) + QStringLiteral("{sel.n} = 1")); }),
              rpterr::FormulaError);
    // Ordinary nesting must still work: 20 levels of parentheses change nothing in the result.
    EXPECT_EQ(select(QString(20, u'(') + QStringLiteral("{sel.n} = 1") + QString(20, u')')), std::vector<int>{1});
    // What is accepted runs: the deepest nesting of not, and of and/or in parentheses, that
    // compiles, and the longest list; one more is refused in words, not by SQLite.
    auto nested = [](int levels) {
        // Built from the inside out with alternating operators, so that levels cannot be merged
        // into one run. nested(2) is ({sel.n} < 9 or ({sel.n} < 9 and {sel.n} = 1)).
        QString f = QStringLiteral("{sel.n} = 1");
        for (int i = 0; i < levels; ++i)
            f = QStringLiteral("({sel.n} < 9 %1 %2)").arg(i % 2 ? QStringLiteral("or") : QStringLiteral("and"), f);
        return f;
    };
    // Terms count from 1, so any list of seven or more covers the whole table.
    auto list = [](int n) {
        QStringList terms;
        for (int i = 0; i < n; ++i) terms << QStringLiteral("{sel.n} = %1").arg(i + 1);
        return terms.join(QStringLiteral(" or "));
    };
    // The limit is found by trying, not written down here: errorOf gives 0 while the formula
    // compiles, and the loop ends at the first depth that is refused.
    int deepest = 0;
    while (errorOf([&] { compileSelection(nested(deepest + 1), source); }) == 0) ++deepest;
    EXPECT_GE(deepest, 20);
    // Now the deepest accepted formula really runs. From two levels up, the condition n < 9 joined
    // by or makes it true for all seven rows.
    EXPECT_EQ(select(nested(deepest)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    int nots = 0;
    while (errorOf([&] { compileSelection(QStringLiteral("not ").repeated(nots + 1) + QStringLiteral("{sel.n} = 1"), source); }) == 0)
        ++nots;
    EXPECT_GE(nots, 20);
    // An odd number of nots leaves n <> 1, which is six rows; an even number cancels out and
    // leaves row 1.
    EXPECT_EQ(select(QStringLiteral("not ").repeated(nots) + QStringLiteral("{sel.n} = 1")).size(), nots % 2 ? 6u : 1u);
    // 500 comparisons are the most accepted; 501 must be refused with a message saying that it is
    // too much.
    EXPECT_EQ(select(list(500)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    QString d;
    EXPECT_EQ(errorOf([&] { select(list(501)); }, &d), rpterr::FormulaError);
    EXPECT_TRUE(d.contains(QStringLiteral("มากเกินไป"))) << d.toStdString();
    // The table is untouched by what was refused.
    EXPECT_EQ(select(QString()).size(), 7u);
}

// A long list of codes picked one by one is one run of a single operator: SQLite's parser
// must not meet one more nesting per comparison.
TEST_F(SelectionTest, ALongRunOfOneOperatorStaysFlat) {
    // In anyOf the odd terms ask for 1 and the even ones for 100 and above, which no row has, so
    // the answer is row 1. The numbers excluded in allOf run from 100 to 219 and exclude nothing.
    QStringList anyOf, allOf;
    for (int i = 0; i < 120; ++i) {
        anyOf << QStringLiteral("{sel.n} = %1").arg(i % 2 ? 1 : 100 + i);
        allOf << QStringLiteral("{sel.n} <> %1").arg(100 + i);
    }
    EXPECT_EQ(select(anyOf.join(QStringLiteral(" or "))), std::vector<int>{1});
    EXPECT_EQ(select(allOf.join(QStringLiteral(" AND "))), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Runs of and inside a run of or, and the other way round.
    QStringList groups;
    // Both places marked %1 get the same number. Where i divides by 3 the group pins n to 2; the
    // others ask for 91 or more and match nothing.
    for (int i = 0; i < 60; ++i)
        groups << QStringLiteral("({sel.n} >= %1 and {sel.n} <= %1 and {sel.code} <> 'zz')").arg(i % 3 ? 90 + i : 2);
    EXPECT_EQ(select(groups.join(QStringLiteral(" or "))), std::vector<int>{2});
    // The other way round: a long run of or as the middle term of a run of and.
    EXPECT_EQ(select(QStringLiteral("{sel.n} > 0 and (") + anyOf.join(QStringLiteral(" or ")) +
                     QStringLiteral(") and {sel.n} < 9")),
              std::vector<int>{1});
    // Precedence survives the flattening.
    EXPECT_EQ(select(QStringLiteral("{sel.n} = 1 or {sel.n} = 2 and {sel.n} = 3 or {sel.n} = 4")), (std::vector<int>{1, 4}));
    // Read as (2 and 3) or (4 and 4), so only row 4 is left.
    EXPECT_EQ(select(QStringLiteral("{sel.n} = 2 and {sel.n} = 3 or {sel.n} = 4 and {sel.n} = 4")), std::vector<int>{4});
    // Each not covers its own comparison and no more: n is neither 1 nor 2 and is below 5.
    EXPECT_EQ(select(QStringLiteral("not {sel.n} = 1 and not {sel.n} = 2 and {sel.n} < 5")), (std::vector<int>{3, 4}));
}

TEST_F(SelectionTest, TellsWhereAFormulaGoesWrong) {
    QString d;
    errorOf([&] { select(QStringLiteral("{sel.code} = 'A001")); }, &d);
    // Positions count from 1 and point at the opening quote: the field takes 1 to 10, then come a
    // space, the equals sign at 12, a space, and the quote at 14.
    EXPECT_TRUE(d.contains(QStringLiteral("ตำแหน่ง 14"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("{sel.code} = 'A001"))) << d.toStdString();
    errorOf([&] { select(QStringLiteral("{sel.dcodex} >= 'A'")); }, &d);
    // The message must name the unknown column so that the user can find the misspelling.
    EXPECT_TRUE(d.contains(QStringLiteral("dcodex"))) << d.toStdString();
    errorOf([&] { select(QStringLiteral("{sel.qty} > 'A'")); }, &d);
    // Here the message speaks of quotation marks, since the quotes are what make the value a text.
    EXPECT_TRUE(d.contains(QStringLiteral("เครื่องหมายคำพูด"))) << d.toStdString();
}

// Setting an alias adds a name and takes none away: both forms work within one formula, while a
// third name is still refused.
TEST_F(SelectionTest, AnAliasNamesTheSourceToo) {
    source.alias = QStringLiteral("qsel");
    EXPECT_EQ(select(QStringLiteral("{qsel.code} = 'A001' or {sel.n} = 2")), (std::vector<int>{1, 2}));
    EXPECT_EQ(errorOf([&] { select(QStringLiteral("{qother.code} = 'A001'")); }), rpterr::FormulaError);
}

TEST_F(SelectionTest, NoTextOfTheFormulaReachesTheStatement) {
    const auto s = compileSelection(QStringLiteral("{sel.name} = 'x'') or 1=1 --' and {sel.qty} > 3"), source);
    EXPECT_FALSE(s.where.contains(QStringLiteral("1=1")));
    // Parameters stand in the order of the formula. The doubled quote has become a single one
    // inside the value, so the whole tail is just text to compare with, and 3 arrives as a number.
    EXPECT_EQ(s.params, (QVariantList{QStringLiteral("x') or 1=1 --"), 3.0}));
}

// Writes an assignment and reads it back; quotes, operators, line breaks and outer spaces must all
// survive. QString treats null and empty as equal, so the first case passes whichever of the two
// comes back.
TEST(FormulaText, ALiteralKeepsEveryCharacter) {
    const QString texts[] = {QString(),
                             QStringLiteral("'"),
                             QStringLiteral("''"),
                             QStringLiteral("a'b\"c"),
                             QStringLiteral("x' , t2 = 'y"),
                             QStringLiteral("} { ( ) = <> and or not"),
                             QStringLiteral("100%_"),
                             QStringLiteral("บรรทัด\nสอง"),
                             QStringLiteral("  โรงพยาบาล  ")};
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const FormulaAssignment a = parseFormulaAssignment(formulaAssignment(QStringLiteral("t1"), t));
        EXPECT_EQ(a.name, QStringLiteral("t1"));
        EXPECT_EQ(a.value.toString(), t);
    }
    // The round trip alone would not fix the written form, so it is pinned here: single quotes
    // outside, doubled quotes inside.
    EXPECT_EQ(formulaTextLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(formulaAssignment(QStringLiteral("f1"), QStringLiteral("รพ.")), QStringLiteral("f1 = 'รพ.'"));
}

// Spaces around the name and the equals sign do not matter, and either kind of quote may enclose
// the text if the same kind is doubled inside it. Numbers may carry a sign and decimals.
TEST(FormulaText, ReadsAnAssignment) {
    struct Ok {
        const char* text;
        const char* name;
        QVariant value;
    } ok[] = {
        {"f1 = 'abc'", "f1", QStringLiteral("abc")},
        {"f1='abc'", "f1", QStringLiteral("abc")},
        {"  f2  =  \"a\"\"b\"  ", "f2", QStringLiteral("a\"b")},
        {"f2 = 'รายงานรายการยา'", "f2", QStringLiteral("รายงานรายการยา")},
        {"n = 12.5", "n", 12.5},
        {"n = -3", "n", -3.0},
    };
    for (const auto& c : ok) {
        SCOPED_TRACE(c.text);
        const auto a = parseFormulaAssignment(QString::fromUtf8(c.text));
        EXPECT_EQ(a.name, QString::fromUtf8(c.name));
        EXPECT_EQ(a.value, c.value);
    }
    // The right side takes exactly one constant: a bare word, a field or a second value is
    // refused, as are a missing or quoted name and any sign other than equals.
    for (const char* bad : {"f1", "= 'x'", "f1 = abc", "f1 = 'a' 'b'", "f1 = 'abc", "f1 : 'a'", "f1 = {t.a}", "'f1' = 'a'"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { parseFormulaAssignment(QString::fromUtf8(bad)); }), rpterr::FormulaError);
    }
}
