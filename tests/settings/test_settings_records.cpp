/*
 * Checks how settings travel between the database rows and the form's controls. LoadSettings turns
 * rows into values keyed by control name, the tests change some of these, and SaveSettings checks
 * and writes them back, returning a message when it refuses and nothing when it stores. The first
 * tests need no database: they pin the value conversions, the file name rule and the control
 * states per print method. The later ones run on the fixture's database and read the columns
 * directly, so a load and a save that err alike cannot hide each other.
 */
#include "settings/method_layout.h"
#include "settings/printer_list.h"
#include "settings/report_files.h"
#include "settings/settings_records.h"
#include "settings_fixture.h"

using namespace vw::settings;

namespace {

// What a freshly loaded form holds before any row is loaded, with the print method defaults.
FormValues freshFormWithDefaults() {
    FormValues v;
    for (const FieldBinding& b : SettingsBindings())
        v[b.control] = (b.kind == FieldKind::ExpiryBase || b.kind == FieldKind::YesNo) ? QVariant(false) : QVariant(QString());
    ApplyPrintMethodDefaults(v);
    return v;
}

}  // namespace

// Covers both directions of the conversion. Empty text becomes a single space either way, while
// blanks around other text are kept. A whole number is rounded: 12.6 is shown as "13" and stored
// as 13.
TEST(SettingsValues, WhatAFieldShowsAndStores) {
    struct Case {
        FieldKind kind;
        QVariant in;
        QVariant shown;
    };
    // The two Boolean kinds read numbers differently. ExpiryBase takes 1, 7 and Null as true and
    // just 0 as false, while YesNo takes true and -1 as true, and 1 and Null as false.
    const Case shown[] = {
        {FieldKind::Text, QVariant(), QStringLiteral(" ")},
        {FieldKind::Text, QStringLiteral(""), QStringLiteral(" ")},
        {FieldKind::Text, QStringLiteral(" x "), QStringLiteral(" x ")},
        {FieldKind::WholeNumber, QVariant(), QStringLiteral("0")},
        {FieldKind::WholeNumber, 730, QStringLiteral("730")},
        {FieldKind::WholeNumber, 12.6, QStringLiteral("13")},
        {FieldKind::ExpiryBase, 0, false},
        {FieldKind::ExpiryBase, 1, true},
        {FieldKind::ExpiryBase, 7, true},
        {FieldKind::ExpiryBase, QVariant(), true},  // Null counts from the packing date
        {FieldKind::YesNo, true, true},
        {FieldKind::YesNo, -1, true},
        {FieldKind::YesNo, 1, false},
        {FieldKind::YesNo, QVariant(), false},
    };
    for (const Case& c : shown) EXPECT_EQ(ShownValue(c.in, c.kind), c.shown) << c.in.toString().toStdString();

    // Here the third member holds the value expected in the column. Number text may carry outer
    // blanks and a grouping comma, so " 1,200 " gives 1200. Text that is no number converts to 0
    // at this level; SaveSettings is what refuses it for the day counts.
    const Case stored[] = {
        {FieldKind::Text, QStringLiteral(""), QStringLiteral(" ")},
        {FieldKind::Text, QStringLiteral(" a "), QStringLiteral(" a ")},
        {FieldKind::WholeNumber, QStringLiteral("12.6"), 13.0},
        {FieldKind::WholeNumber, QStringLiteral("abc"), 0.0},
        {FieldKind::WholeNumber, QStringLiteral(""), 0.0},
        {FieldKind::WholeNumber, QStringLiteral(" 1,200 "), 1200.0},
        {FieldKind::ExpiryBase, true, 1},
        {FieldKind::ExpiryBase, false, 0},
        {FieldKind::YesNo, true, true},
        {FieldKind::YesNo, false, false},
    };
    for (const Case& c : stored) EXPECT_EQ(StoredValue(c.in, c.kind), c.shown) << c.in.toString().toStdString();
}

TEST(SettingsValues, PrintMethodDefaultsAndCodeBoxes) {
    // The leading number decides: " 2x" reads as 2 and keeps its method, while empty text, "0" and
    // "abc" name no method and need the defaults.
    const std::pair<const char*, bool> methods[] = {{"", true}, {"0", true}, {"abc", true}, {"1", false},
                                                    {"2", false}, {"3", false}, {" 2x", false}};
    for (const auto& [text, needs] : methods) EXPECT_EQ(NeedsPrintMethodDefaults(QString::fromLatin1(text)), needs) << text;

    // The code boxes are reached by position, so a change in the order of CodeCombos() breaks
    // these checks.
    const CodeCombo& login = CodeCombos().at(0);
    EXPECT_EQ(login.combo, QStringLiteral("Combo(4)"));
    EXPECT_EQ(EntryForCode(login, QStringLiteral("0")), QStringLiteral("ใช่"));
    EXPECT_EQ(EntryForCode(login, QStringLiteral("1")), QStringLiteral("ไม่ใช่"));
    // A number without an entry gives an empty string, whereas text that is no number gives no
    // value at all, so a caller can tell the two apart.
    EXPECT_EQ(EntryForCode(login, QStringLiteral("5")), QString());
    EXPECT_FALSE(EntryForCode(login, QStringLiteral("x")).has_value());
    EXPECT_EQ(EntryForCode(CodeCombos().at(2), QStringLiteral("1")), QStringLiteral("สำหรับหน่วยจ่ายกลาง"));
}

// CheckReportFileName returns something only when it refuses. Two dots inside a name are fine, as
// in a..b.rpt, but a name that is only dots or holds a slash, backslash or drive is refused, also
// behind a leading blank. Empty and blank names pass.
TEST(SettingsValues, ReportFileNames) {
    for (const char* ok : {"pack001.rpt", "", " ", "sticker 1.rpt", "a..b.rpt"})
        EXPECT_FALSE(CheckReportFileName(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"../pack001.rpt", "..", ".", "/etc/passwd", "sub/x.rpt", "C:\\x.rpt", " ../x "})
        EXPECT_TRUE(CheckReportFileName(QString::fromLatin1(bad))) << bad;
}

TEST(SettingsLayout, ControlsByPrintMethod) {
    // A control the layout does not mention comes back as a default ControlState with an empty
    // name. An unset enabled or visible means that the layout leaves that property alone, which is
    // different from false.
    auto find = [](const std::vector<ControlState>& v, const char* c) {
        for (const auto& s : v)
            if (s.control == QLatin1String(c)) return s;
        return ControlState{};
    };
    // The second argument says whether the print method defaults were applied. Without them,
    // method 1 hides and disables Combo(2), enables Text(0) and does not touch whether Combo(3) is
    // enabled.
    auto one = MethodLayoutOnActivate(1, false);
    EXPECT_EQ(find(one, "Combo(2)").visible, false);
    EXPECT_EQ(find(one, "Combo(2)").enabled, false);
    EXPECT_EQ(find(one, "Text(0)").enabled, true);
    EXPECT_FALSE(find(one, "Combo(3)").enabled.has_value());
    auto two = MethodLayoutOnActivate(2, false);
    EXPECT_EQ(find(two, "Frame1(10)").visible, true);
    EXPECT_EQ(find(two, "Command2(1)").enabled, false);
    // The defaults leave the sticker code enabled and the report file as it was.
    auto defaults = MethodLayoutOnActivate(1, true);
    EXPECT_FALSE(find(defaults, "Combo(2)").enabled.has_value());
    EXPECT_TRUE(find(defaults, "Text(0)").control.isEmpty());
    // An empty list means that activating with method 3 changes no control.
    EXPECT_TRUE(MethodLayoutOnActivate(3, false).empty());

    // Picking a method is not the same as activating the form with it. For method 1 a pick
    // disables Combo(3) and leaves the enabled state of Combo(2) alone, the reverse of activation
    // without defaults.
    auto pickOne = MethodLayoutOnPick(1);
    EXPECT_EQ(find(pickOne, "Combo(3)").enabled, false);
    EXPECT_FALSE(find(pickOne, "Combo(2)").enabled.has_value());
    EXPECT_EQ(find(pickOne, "Text(0)").enabled, true);
    auto pickTwo = MethodLayoutOnPick(2);
    EXPECT_EQ(find(pickTwo, "Combo(3)").enabled, true);
    EXPECT_EQ(find(pickTwo, "Combo(2)").visible, true);
}

TEST_F(SettingsTest, LoadsTheDeliveredRows) {
    const LoadedSettings s = LoadSettings(db);
    // The comparison includes the order of the tables. setprinter is missing because it has no
    // row.
    EXPECT_EQ(s.tablesWithRow, (QStringList{"constant", "editrpt", "constant1"}));
    EXPECT_EQ(s.values.at("Text(6)"), QStringLiteral("โรงพยาบาล"));
    EXPECT_EQ(s.values.at("Text(0)"), QStringLiteral("sticker0.rpt"));
    EXPECT_EQ(s.values.at("Text(2)"), QStringLiteral("730"));
    EXPECT_EQ(s.values.at("Option1(1)"), true);
    EXPECT_EQ(s.values.at("txt(2)"), QStringLiteral("วันผลิต"));
    EXPECT_EQ(s.values.at("Check1"), true);
    EXPECT_EQ(s.values.at("Combo(0)"), QStringLiteral("1"));
    EXPECT_EQ(s.values.at("Text(7)"), QStringLiteral("1"));
    // A table without a row adds no keys, so callers must expect a missing control name; at()
    // would throw here.
    EXPECT_EQ(s.values.count("cmbPrinterDefault"), 0u);  // setprinter is empty
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(SettingsTest, EmptyTablesStoreTheShownDefaultsAsOneRowEach) {
    emptySettingsTables();
    // The fresh form stores expnum4 as 0, which switches the login on. The save would be refused
    // without an administrator who has a password.
    giveAdministratorAPassword();
    const LoadedSettings loaded = LoadSettings(db);
    EXPECT_TRUE(loaded.tablesWithRow.isEmpty());
    FormValues v = freshFormWithDefaults();
    // A returned value is a refusal message, so false here means stored.
    ASSERT_FALSE(SaveSettings(db, v, SaveScope::All));
    ASSERT_FALSE(SaveSettings(db, v, SaveScope::All));  // a second save edits the same rows
    for (const char* t : {"constant", "editrpt", "constant1", "setprinter"})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t))).toInt(), 1) << t;
    auto c1 = db.openRecordset(QStringLiteral("select * from constant1"));
    // The values Y, 1 and 0001 come from the print method defaults. Text left empty is stored as
    // one space and an empty number as 0.
    EXPECT_EQ(c1.value("exptext1").toString(), QStringLiteral("Y"));
    EXPECT_EQ(c1.value("expnum1").toInt(), 1);
    EXPECT_EQ(c1.value("exptext2").toString(), QStringLiteral("0001"));
    EXPECT_EQ(c1.value("exptext3").toString(), QStringLiteral(" "));
    for (const char* f : {"expnum2", "expnum4", "expnum5"}) EXPECT_EQ(c1.value(QString::fromLatin1(f)).toInt(), 0) << f;
    // The form does not edit expnum3, so the inserted row leaves it Null instead of 0.
    EXPECT_TRUE(c1.value("expnum3").isNull());
    auto c = db.openRecordset(QStringLiteral("select * from constant"));
    for (const char* f : {"rptname", "hospitalname", "pharmrpt", "vantrelrpt"})
        EXPECT_EQ(c.value(QString::fromLatin1(f)).toString(), QStringLiteral(" ")) << f;
    for (const char* f : {"exp", "produce", "pack", "autocal"}) EXPECT_EQ(c.value(QString::fromLatin1(f)).toInt(), 0) << f;
    auto e = db.openRecordset(QStringLiteral("select * from editrpt"));
    EXPECT_EQ(e.value("use").toBool(), false);
}

TEST_F(SettingsTest, SaveRoundTripKeepsWhatTheFormDoesNotEdit) {
    // These columns belong to no control. Their values must survive, which shows that a save edits
    // the existing row and does not replace it.
    sql(QStringLiteral("UPDATE constant1 SET expnum3 = 120, exptext4 = 'keep'"));
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1, data1) VALUES ('old', 'old1', 'd')"));
    FormValues v = LoadSettings(db).values;
    v["Text(2)"] = QStringLiteral("12.6");
    v["Text(3)"] = QString();  // an empty box is 0 days
    v["Option1(1)"] = false;
    v["Combo(0)"] = QStringLiteral("2");
    v["cmbPrinterDefault"] = QStringLiteral(" Label Printer ");
    v["Check1"] = false;

    // Before the layout editor the printers are not stored.
    ASSERT_FALSE(SaveSettings(db, v, SaveScope::WithoutPrinters));
    EXPECT_EQ(scalar(QStringLiteral("select printer from setprinter")).toString(), QStringLiteral("old"));
    // The narrower scope still writes the other tables: the typed 12.6 is already stored as 13.
    EXPECT_EQ(scalar(QStringLiteral("select produce from constant")).toInt(), 13);
    ASSERT_FALSE(SaveSettings(db, v, SaveScope::All));
    const FormValues back = LoadSettings(db).values;
    EXPECT_EQ(back.at("Text(2)"), QStringLiteral("13"));
    EXPECT_EQ(back.at("Text(3)"), QStringLiteral("0"));
    EXPECT_EQ(back.at("Option1(1)"), false);
    EXPECT_EQ(back.at("Check1"), false);
    EXPECT_EQ(back.at("Combo(0)"), QStringLiteral("2"));
    // The outer blanks are part of a printer's name and must come back unchanged, or the name
    // would no longer match the installed one.
    EXPECT_EQ(back.at("cmbPrinterDefault"), QStringLiteral(" Label Printer "));
    EXPECT_EQ(scalar(QStringLiteral("select expnum3 from constant1")).toInt(), 120);
    EXPECT_EQ(scalar(QStringLiteral("select exptext4 from constant1")).toString(), QStringLiteral("keep"));
    EXPECT_EQ(scalar(QStringLiteral("select data1 from setprinter")).toString(), QStringLiteral("d"));
}

// The new hospital name is valid and only the printer name is too long. Finding the old hospital
// name afterwards shows that the save is all or nothing across tables.
TEST_F(SettingsTest, ARefusedSaveStoresNothing) {
    FormValues v = LoadSettings(db).values;
    v["Text(6)"] = QStringLiteral("โรงพยาบาลใหม่");
    v["cmbPrinterDefault"] = QString(200, u'p');  // longer than the printer column
    v["cmbPrinterWindows"] = QStringLiteral("office");
    const auto refused = SaveSettings(db, v, SaveScope::All);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->startsWith(QStringLiteral("บันทึกค่าไม่สำเร็จ"))) << refused->toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select hospitalname from constant")).toString(), QStringLiteral("โรงพยาบาล"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from setprinter")).toInt(), 0);
    // A refused save must also end its transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(SettingsTest, ReportNamesWithAPathAreRefused) {
    FormValues v = LoadSettings(db).values;
    v["Text(4)"] = QStringLiteral("../pack001.rpt");
    // A valid change goes along with the bad name. It must not be stored either, so produce stays
    // 730.
    v["Text(2)"] = QStringLiteral("999");
    ASSERT_TRUE(SaveSettings(db, v, SaveScope::All));
    EXPECT_EQ(scalar(QStringLiteral("select vantrelrpt from constant")).toString(), QStringLiteral("pack001.rpt"));
    EXPECT_EQ(scalar(QStringLiteral("select produce from constant")).toInt(), 730);
}

// Print method 1's sticker report against the data kind: the delivered sticker0.rpt reads
// printpack, sticker1.rpt printpackext, pharm01.rpt neither.
TEST_F(SettingsTest, TheStickerReportMustReadTheDataKindsOwnBatch) {
    // The cases that name sticker1.rpt rely on this file. If it were missing they would behave
    // like missing.rpt and give no message for the wrong reason.
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("sticker1.rpt"))));
    QFile bad(folder.file(QStringLiteral("broken.rpt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The report element is never closed, so the file is not well-formed XML although it names a
    // source. The check is expected to stay silent about it.
    bad.write("<report><source name=\"printpackext\"/>");
    bad.close();
    // With method 1, kind 1 goes with a report on printpackext and kind 0 with one on printpack.
    // So kind 1 with sticker0.rpt must name sticker1.rpt, and kind 0 with sticker1.rpt must name
    // sticker0.rpt.
    struct Case {
        const char* method;
        const char* kind;
        const char* report;
        const char* choose;  // the file the message names; null for no message
    };
    const Case cases[] = {
        {"1", "1", "sticker0.rpt", "sticker1.rpt"},
        {"1", "1", " sticker0.rpt ", "sticker1.rpt"},
        {"1", "1", "sticker1.rpt", nullptr},
        {"1", "0", "sticker0.rpt", nullptr},
        {"1", "0", "sticker1.rpt", "sticker0.rpt"},
        {"1", "", "sticker1.rpt", "sticker0.rpt"},  // an empty code box stores the normal kind
        {"2", "1", "sticker0.rpt", nullptr},        // the own drawing prints no report
        {"1", "1", "pharm01.rpt", nullptr},         // reads no print batch
        {"1", "1", "missing.rpt", nullptr},         // the run says what is wrong with these
        {"1", "1", "broken.rpt", nullptr},
        {"1", "1", "../sticker0.rpt", nullptr},
        {"1", "1", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.method << " " << c.kind << " " << c.report);
        const auto said = StickerReportAgainstDataKind(folder.path(), QString::fromUtf8(c.report),
                                                       QString::fromLatin1(c.method), QString::fromLatin1(c.kind));
        ASSERT_EQ(said.has_value(), c.choose != nullptr);
        if (!said) continue;
        EXPECT_TRUE(said->contains(QStringLiteral("กรุณาเลือกไฟล์ %1").arg(QLatin1String(c.choose))))
            << said->toStdString();
        // The message also names the report that was chosen, without the blanks around it.
        EXPECT_TRUE(said->contains(QString::fromUtf8(c.report).trimmed()));
    }
}

// A day count that is no number would be stored as 0 days (an expiry on the day itself),
// one below 0 an expiry before the drug was made: refused naming the box, nothing stored.
TEST_F(SettingsTest, DayCountsThatAreNoNumberOrNegativeAreRefused) {
    // Each case puts one typed text in one day box. "12ab" is refused although it starts with
    // digits, and "3O" ends in a letter, not a zero. "0", "12.6" and an empty box are stored.
    struct Case {
        const char* box;
        const char* typed;
        const char* says;  // nullptr: stored
    } cases[] = {
        {"Text(2)", "abc", "จำนวนวันหมดอายุนับจากวันผลิต \"abc\": ไม่ใช่ตัวเลข"},
        {"Text(3)", "12ab", "จำนวนวันหมดอายุนับจากวันแบ่งบรรจุ \"12ab\": ไม่ใช่ตัวเลข"},
        {"Text(1)", "3O", "จำนวนวันก่อนหมดอายุที่ยังให้แบ่งบรรจุได้ \"3O\""},
        {"Text(1)", "-5", "ติดลบ"},
        {"Text(2)", "-5", "ติดลบ"},
        {"Text(3)", "-5", "ติดลบ"},
        {"Text(2)", "0", nullptr},
        {"Text(3)", "12.6", nullptr},
        {"Text(2)", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.typed);
        FormValues v = LoadSettings(db).values;
        // This valid change shows whether anything was written: after a refusal the column must
        // still hold the old name.
        v["Text(6)"] = QStringLiteral("โรงพยาบาลใหม่");
        v[QString::fromLatin1(c.box)] = QString::fromUtf8(c.typed);
        const auto refused = SaveSettings(db, v, SaveScope::All);
        ASSERT_EQ(refused.has_value(), c.says != nullptr) << refused.value_or(QString()).toStdString();
        if (!refused) {
            // An accepted case has stored the new name. Putting the old one back keeps the check
            // for refused cases valid in whatever order the cases stand.
            sql(QStringLiteral("UPDATE constant SET hospitalname = 'โรงพยาบาล'"));
            continue;
        }
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.says))) << refused->toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select hospitalname from constant")).toString(), QStringLiteral("โรงพยาบาล"));
    }
}

TEST_F(SettingsTest, TheLoginIsSwitchedOnOnlyWithAnAdministratorWhoCanLogIn) {
    struct Case {
        const char* level;
        const char* password;  // nullptr: Null
        bool stored;
    };
    // The first three rows lack a usable administrator: a Null password, a blank one, and a
    // password at level 1. Only level 2 with a real password lets the login be switched on.
    const Case cases[] = {
        {"2", nullptr, false}, {"2", "  ", false}, {"1", "tfdsfu", false}, {"2", "tfdsfu", true},
    };
    for (const Case& c : cases) {
        // user is a reserved word in SQL, hence the quotes. Emptying the table leaves the case's
        // row as the only possible administrator.
        sql(QStringLiteral("DELETE FROM \"user\""));
        sql(QStringLiteral("INSERT INTO \"user\" (username, password, level) VALUES ('u', ?, ?)"),
            {c.password ? QVariant(QString::fromLatin1(c.password)) : QVariant(), QString::fromLatin1(c.level).toInt()});
        // Each case starts with the login off. A refusal must leave this 1, and a stored save
        // turns it into 0.
        sql(QStringLiteral("UPDATE constant1 SET expnum4 = 1"));
        FormValues v = LoadSettings(db).values;
        v["Text(7)"] = QStringLiteral("0");  // "ใช่": the login is shown
        const auto refused = SaveSettings(db, v, SaveScope::All);
        EXPECT_EQ(!refused, c.stored) << c.level << " " << (c.password ? c.password : "Null");
        if (refused) {
            EXPECT_EQ(*refused, LoginWithoutAdministratorMessage());
        }
        EXPECT_EQ(scalar(QStringLiteral("select expnum4 from constant1")).toInt(), c.stored ? 0 : 1);
    }
    // Leaving the login off needs no administrator.
    sql(QStringLiteral("DELETE FROM \"user\""));
    sql(QStringLiteral("UPDATE constant1 SET expnum4 = 1"));
    // The loaded values carry the 1 back unchanged, so the save passes even with no users at all.
    EXPECT_FALSE(SaveSettings(db, LoadSettings(db).values, SaveScope::All));
}

TEST_F(SettingsTest, PrinterNamesAsInstalled) {
    fakePrinters.installed = {QStringLiteral("Label 1"), QStringLiteral("   "), QStringLiteral(" Office "), QStringLiteral("label 1")};
    // Only the blank name is dropped. Order and outer blanks are kept, and "Label 1" and "label 1"
    // stay two entries because case counts.
    EXPECT_EQ(PrinterNames(), (QStringList{"Label 1", " Office ", "label 1"}));
    fakePrinters.installed.clear();
    EXPECT_TRUE(PrinterNames().isEmpty());
}
