#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_fixture.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Vantrel_Module;
namespace db = vw::db;

class FieldWideningTest : public SharedDbTest {
protected:
    void SetUp() override {
        SharedDbTest::SetUp();
        QCoreApplication::setApplicationName(QStringLiteral("vantrelw"));
    }

    // Table t: code Text(20), amount Long, note Memo, with three rows (one Null).
    void makeTable() {
        auto td = db().createTableDef(QStringLiteral("t"));
        td.appendField(db::FieldDef::text(QStringLiteral("code"), 20));
        td.appendField(db::FieldDef::of(QStringLiteral("amount"), db::DataType::Long));
        td.appendField(db::FieldDef::of(QStringLiteral("note"), db::DataType::Memo));
        db().appendTableDef(td);
        for (const QVariant& v : {QVariant(QStringLiteral("twenty characters ok")), QVariant(QStringLiteral("ก")), QVariant()})
            db().execute(QStringLiteral("INSERT INTO t (code, amount) VALUES (?, 1)"), {v});
    }
    QVariantList codes() {
        QVariantList out;
        auto rs = db().openRecordset(QStringLiteral("t"));
        for (; !rs.eof(); rs.moveNext()) out << rs.value(QStringLiteral("code"));
        return out;
    }
    void expectOneFailureBox(int number) {
        ASSERT_EQ(sink.count(), 1);
        const auto& e = sink.entries()[0];
        EXPECT_EQ(e.icon, vw::MsgIcon::Critical);
        EXPECT_EQ(e.buttons, vw::MsgButtons::Ok);
        EXPECT_EQ(e.title, QStringLiteral("vantrelw"));
        const QStringList lines = e.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << e.text.toStdString();
        EXPECT_EQ(lines[0], QString::number(number));
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_EQ(lines[2], QStringLiteral("Change Field Size Routine"));
    }
};

TEST_F(FieldWideningTest, ATextColumnIsWidenedKeepingItsValuesAndMovesLast) {
    makeTable();
    const QVariantList before = codes();
    ChangeFieldSize(path, QStringLiteral("T"), QStringLiteral("CODE"), 100);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(columnsOf("t"), QStringLiteral("amount:L note:?12 CODE:T100"));
    EXPECT_EQ(codes(), before);
    const auto f = db().tableDef("t").field("code");
    EXPECT_TRUE(f.allowZeroLength);
    EXPECT_EQ(f.defaultValue, QStringLiteral("\"\""));
    db().execute(QStringLiteral("INSERT INTO t (amount) VALUES (2)"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT code FROM t WHERE amount = 2")).toString(), QString());
    db().execute(QStringLiteral("UPDATE t SET code = ? WHERE amount = 2"), {QString(100, u'x')});
}

TEST_F(FieldWideningTest, WhatNeedsNoChangeIsLeftAloneSilently) {
    makeTable();
    ChangeFieldSize(path, "t", "code", 20);   // already that size
    ChangeFieldSize(path, "t", "amount", 100);  // not text
    ChangeFieldSize(path, "t", "note", 100);    // memo is not text
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(columnsOf("t"), QStringLiteral("code:T20 amount:L note:?12"));
}

TEST_F(FieldWideningTest, AnEmptyTableIsRebuiltTheSameWay) {
    makeTable();
    db().execute(QStringLiteral("DELETE FROM t"));
    ChangeFieldSize(path, "t", "code", 30);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(columnsOf("t"), QStringLiteral("amount:L note:?12 code:T30"));
}

TEST_F(FieldWideningTest, AFailureIsShownOnceAndChangesNothing) {
    makeTable();
    const QString schema = schemaText();
    struct Case {
        QString path, table, field;
        qint16 size;
        int number;
    } cases[] = {
        {path, "t", "nosuch", 100, db::jet::ItemNotFound},
        {path, "nosuch", "code", 100, db::jet::ItemNotFound},
        {folder.file("none.mdb"), "t", "code", 100, db::jet::FileNotFound},
        {path, "t", "code", 300, 3001},  // no text column is that wide
        {path, "t", "code", 5, db::jet::FieldTooSmall},  // a stored value does not fit
    };
    for (const Case& c : cases) {
        sink.clear();
        ChangeFieldSize(c.path, c.table, c.field, c.size);
        SCOPED_TRACE(c.field.toStdString() + " " + std::to_string(c.size));
        expectOneFailureBox(c.number);
        EXPECT_EQ(schemaText(), schema);
        EXPECT_EQ(codes().size(), 3);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("none.mdb")));
}

TEST_F(FieldWideningTest, ATableThatHoldsTempStopsCleanly) {
    makeTable();
    auto td = db().tableDef("t");
    td.appendField(db::FieldDef::text(QStringLiteral("Temp"), 10));
    db().execute(QStringLiteral("UPDATE t SET temp = 'mine'"));
    const QString schema = schemaText();
    const QVariantList before = codes();
    ChangeFieldSize(path, "t", "code", 100);
    expectOneFailureBox(db::jet::FieldDefinedTwice);
    EXPECT_EQ(schemaText(), schema);
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM t WHERE temp = 'mine'")).toInt(), 3);
}

TEST_F(FieldWideningTest, TheSixPrinterColumnsOfAFreshSetprinter) {
    CreateSetPrinterTable();
    db().execute(QStringLiteral("INSERT INTO setprinter (printer, printer1, printer5, data1) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Label printer"), QStringLiteral("Office"), QStringLiteral("p5"), QStringLiteral("d1")});
    const QStringList names{"Printer", "Printer1", "Printer2", "Printer3", "Printer4", "Printer5"};
    // The main window's calls, beside the shared connection to the same file.
    for (const QString& n : names) ChangeFieldSize(path, QStringLiteral("SetPrinter"), n, 100);
    EXPECT_EQ(sink.count(), 0);
    const QString expected = run("data", 1, 12, 1, "T20") + u' ' + run("dataNum", 1, 12, 1, "L") +
                             QStringLiteral(" Printer:T100 Printer1:T100 Printer2:T100 Printer3:T100 Printer4:T100 "
                                            "Printer5:T100");
    EXPECT_EQ(columnsOf("setprinter"), expected);
    auto rs = db().openRecordset(QStringLiteral("setprinter"));
    EXPECT_EQ(rs.value("printer").toString(), QStringLiteral("Label printer"));
    EXPECT_EQ(rs.value("printer1").toString(), QStringLiteral("Office"));
    EXPECT_TRUE(vw::isNull(rs.value("printer2")));
    EXPECT_EQ(rs.value("printer5").toString(), QStringLiteral("p5"));
    EXPECT_EQ(rs.value("data1").toString(), QStringLiteral("d1"));
    rs.close();

    const QString schema = schemaText();
    for (const QString& n : names) ChangeFieldSize(path, QStringLiteral("SetPrinter"), n, 100);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(schemaText(), schema);
}
