// The repack screen's widgets wired to its rules: states, commands, searches, lookups.
#include "repack_fixture.h"

#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "repack/frm_vantrel.h"
#include "schema_and_helpers/ini_file.h"
#include "support/typing.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTest>

using namespace vw::repack;
using vw::forms::EntryState;
using vw::forms::setBoxText;

// Drives the screen by calling its handlers, or by real keys after makeActive(). make() shows the
// form without activating it through formActivate(), so the captions are not read and the list
// stands on its first row until a test does that. The form has no parent here, and the tests leave
// its deletion to the fixture's TearDown.
class VantrelFormTest : public RepackTest {
protected:
    frmVantrel* make() {
        form = new frmVantrel;
        form->resize(1200, 800);
        form->show();
        return form;
    }
    // The handler works on the current row of Data, so the row is set before the pick.
    void pick(int row) {
        form->Data->moveTo(row);
        form->DBGrid1_RowPick();
    }
    // The buttons used here are 1 add, 2 delete, 3 save, 5 close and 6 print.
    void click(int button) { form->Toolbar_ButtonClick(button); }
    std::vector<int> buttons() const { return form->Toolbar->enabledButtons(); }
    // A missing row or a NULL reads as an empty text, so an empty result can stand for a deleted
    // record.
    QString value(const char* sql, const QVariantList& params = {}) {
        return db.scalar(QString::fromUtf8(sql), params).toString();
    }
    // Shown and active, so that the focus moves as on screen.
    void makeActive() {
        make();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 2000));
    }
    frmVantrel* form = nullptr;
};

TEST_F(VantrelFormTest, LoadsInTheBrowseState) {
    const QString ini = folder.file(QStringLiteral("vantrelw.ini"));
    // Stored as 1 so that the 0 read back after loading proves that the screen writes the setting
    // and does not merely find it at 0.
    Vantrel_Module::SetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint"), QStringLiteral("1"));
    // One blank unit and one with trailing spaces: the blank is left out of the list, and the
    // other is kept exactly as stored, spaces included.
    db.execute(QStringLiteral("INSERT INTO generaltable (exptext0) VALUES (' '), ('ถุง  ')"));
    // Each column shows up in one place below: expnum3 as the preview scale of 120 and exptext2 as
    // the code chosen in Combo1.
    db.execute(QStringLiteral("UPDATE constant1 SET expnum3 = 120, expnum1 = 2, exptext2 = '0002'"));
    record(QStringLiteral("A1"), QStringLiteral("one"));
    record(QStringLiteral("B7"), QStringLiteral("two"));
    make();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ลงข้อมูล Vantrel ยา"));
    // In the browse state only add and close are offered, the entry frame is off and the list is
    // on. Adding turns this round.
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_TRUE(form->DBGrid1->isEnabled());
    EXPECT_EQ(form->Data->recordCount(), 2);
    EXPECT_EQ(form->Data->currentRow(), 0);
    EXPECT_EQ(Vantrel_Module::GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")), QStringLiteral("0"));
    EXPECT_EQ(form->TwoPerPrint, 0);
    EXPECT_EQ(form->PreviewScale, 120);
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("0002"));
    EXPECT_GT(form->Combo1->count(), 0);
    QStringList units;
    for (int i = 0; i < form->Combo(9)->count(); ++i) units << form->Combo(9)->itemText(i);
    EXPECT_TRUE(units.contains(QStringLiteral("ถุง  ")));
    EXPECT_FALSE(units.contains(QStringLiteral(" ")));
    EXPECT_EQ(form->Ed(0)->text(), QStringLiteral("__/__/____"));
    // Every control keeps its name.
    for (const char* name : {"Toolbar", "datavantrel", "Text(0)", "Text(17)", "Ed(2)", "Combo(9)", "sText(3)", "DBGrid1",
                             "SelData", "DBGrid2", "Command1", "Command2", "Label1(28)", "Frame2", "CountPrint", "Combo1"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(VantrelFormTest, AddTypeAndSave) {
    make();
    click(1);
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(form->datavantrel->isEnabled());
    EXPECT_FALSE(form->DBGrid1->isEnabled());
    EXPECT_EQ(form->Text(8)->text(), QStringLiteral(" "));  // nobody logged in
    // Without a drug code the save stops at a message, and the same buttons show that the entry
    // stays open.
    click(3);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาป้อนรหัสยาด้วย")});
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    // Typing the code fills the drug's data at each code it passes.
    for (const char* typed : {"A", "A1"}) setBoxText(form->Text(0), QString::fromLatin1(typed));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("พาราเซตามอล"));
    setBoxText(form->Text(0), QStringLiteral("A12"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("แอสไพริน"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("500.00"));
    EXPECT_EQ(form->Text(5)->text(), QStringLiteral("20.00"));
    setBoxText(form->Text(0), QStringLiteral("A123"));  // no such code: no other drug's name beside it
    EXPECT_EQ(form->Text(1)->text(), QString());
    setBoxText(form->Text(0), QStringLiteral("A12"));
    // The packs are the count times the content of the large unit, divided by the amount in a
    // pack: 2 x 500 / 20 = 50.
    setBoxText(form->Text(2), QStringLiteral("2"));
    form->Text_LostFocus(2);
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("50"));
    // The rules keep their own copy of the boxes in the session, and the save depends on it
    // agreeing with the widget.
    EXPECT_EQ(form->session.box(QStringLiteral("Text(6)")), QStringLiteral("50"));
    sink.clear();
    click(3);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("vantrel")), 1);
    EXPECT_EQ(value("SELECT dcode FROM vantrel"), QStringLiteral("A12"));
    EXPECT_EQ(value("SELECT dvantrelok FROM vantrel").toDouble(), 50);
    EXPECT_EQ(value("SELECT dusername FROM vantrel"), QStringLiteral(" "));
    // The time is stored as six characters, like the 083000 of the fixture.
    EXPECT_EQ(value("SELECT dtime FROM vantrel").size(), 6);
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    // A successful save empties the boxes and returns to the browse state, with the new record in
    // the list.
    EXPECT_EQ(form->Text(0)->text(), QString());
    EXPECT_EQ(form->Data->recordCount(), 1);
    EXPECT_EQ(form->Data->currentRow(), 0);
}

TEST_F(VantrelFormTest, ARefusedSaveKeepsTheStateAndTheTypedValues) {
    make();
    click(1);
    setBoxText(form->Text(0), QStringLiteral("A1"));
    const QString lot(60, u'x');  // longer than the column takes
    setBoxText(form->Text(4), lot);
    click(3);
    // The failure is reported once. The form stays in the add state with what was typed, so the
    // user can shorten the lot and save again without starting over.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ"))) << sink.texts()[0].toStdString();
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->Text(4)->text(), lot);
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(count(QStringLiteral("vantrel")), 0);
    // Corrected, the same entry saves.
    sink.clear();
    setBoxText(form->Text(4), QStringLiteral("L9"));
    click(3);
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 1);
}

TEST_F(VantrelFormTest, SaveAndDeleteActOnThePickedRecordAfterASearch) {
    // The list shows the records in the order they were inserted: row 0 is A1, row 1 is B7 and row
    // 2 is A12.
    const qint64 a1 = record(QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"));
    const qint64 b7 = record(QStringLiteral("B7"), QStringLiteral("ยาน้ำแก้ไอ"));
    const qint64 a12 = record(QStringLiteral("A12"), QStringLiteral("แอสไพริน"));
    make();
    pick(0);
    EXPECT_EQ(buttons(), (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(form->pickedId(), a1);
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("12.50"));  // the record's own, not the drug's
    EXPECT_EQ(form->Ed(0)->text(), QStringLiteral("05/01/2561"));
    // A search makes another row current; the edit stays with the picked record.
    setBoxText(form->sText(3), QStringLiteral("แอ"));
    EXPECT_EQ(form->Data->recordCount(), 1);
    form->formActivate();
    form->formActivate();  // a return to the screen reads the list again, the picked record kept
    EXPECT_EQ(form->Data->recordCount(), 1);
    setBoxText(form->Text(4), QStringLiteral("EDITED"));
    click(3);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(value("SELECT dlotno FROM vantrel WHERE id = ?", {a1}), QStringLiteral("EDITED"));
    EXPECT_EQ(value("SELECT dlotno FROM vantrel WHERE id = ?", {a12}), QStringLiteral("L1"));
    // The edited record keeps its first time: a save of an existing record does not stamp it anew.
    EXPECT_EQ(value("SELECT dtime FROM vantrel WHERE id = ?", {a1}), QStringLiteral("083000"));
    // The search is dropped: every record, the last one current.
    EXPECT_EQ(form->sText(3)->text(), QString());
    EXPECT_EQ(form->Data->recordCount(), 3);
    EXPECT_EQ(form->Data->currentRow(), 2);

    pick(1);
    EXPECT_EQ(form->pickedId(), b7);
    // Again the search removes the picked record, B7, from the list, so that a delete going by the
    // current row would hit the wrong one.
    setBoxText(form->sText(2), QStringLiteral("A"));
    // The answer is queued before the click, because the question is asked and answered inside it.
    // No leaves the record, the edit state and the buttons unchanged.
    sink.script({vw::MsgAnswer::No});
    click(2);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 3);
    EXPECT_EQ(buttons(), (std::vector<int>{2, 3, 4, 6}));
    sink.script({vw::MsgAnswer::Yes});
    click(2);
    EXPECT_EQ(sink.texts().last(), QStringLiteral("ต้องการลบรายการแบ่งบรรจุนี้"));
    EXPECT_EQ(count(QStringLiteral("vantrel")), 2);
    // The count alone would not show which record went; the missing id does.
    EXPECT_TRUE(value("SELECT id FROM vantrel WHERE id = ?", {b7}).isEmpty());
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->Text(0)->text(), QString());
    EXPECT_EQ(form->Data->recordCount(), 2);
}

TEST_F(VantrelFormTest, TheTwoSearchesEmptyEachOther) {
    record(QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"));
    record(QStringLiteral("B7"), QStringLiteral("พาราคู่"));
    record(QStringLiteral("A12"), QStringLiteral("แอสไพริน"));
    make();
    setBoxText(form->sText(3), QStringLiteral("พารา"));
    EXPECT_EQ(form->Data->recordCount(), 2);
    // Typing the code search empties the name search, so only the code filters: "a" finds A1 and
    // A12 whatever the case, and not B7.
    setBoxText(form->sText(2), QStringLiteral("a"));
    EXPECT_EQ(form->sText(3)->text(), QString());
    EXPECT_EQ(form->sText(2)->text(), QStringLiteral("a"));
    EXPECT_EQ(form->Data->recordCount(), 2);
    // After a search the last match becomes current, here row 1 with A12. With no match the
    // current row is -1, which callers have to expect.
    EXPECT_EQ(form->Data->currentRow(), 1);
    EXPECT_EQ(form->DBGrid1->columnText(0), QStringLiteral("A12"));
    setBoxText(form->sText(2), QStringLiteral("zz"));
    EXPECT_EQ(form->Data->recordCount(), 0);
    EXPECT_EQ(form->Data->currentRow(), -1);
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(VantrelFormTest, APickedRecordWithoutItsDrugIsOfferedForDeletion) {
    // Z9 is a code that the fixture never adds to the drug table, so picking this record finds no
    // drug.
    record(QStringLiteral("Z9"), QStringLiteral("gone"));
    record(QStringLiteral("A1"), QStringLiteral("kept"));
    make();
    // Two answers, because the pick shows a notice and then an OK/Cancel question. Cancel keeps
    // the record and still returns to the browse state, with nothing left in the boxes.
    sink.script({vw::MsgAnswer::Ok, vw::MsgAnswer::Cancel});
    pick(0);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.entries()[1].buttons, vw::MsgButtons::OkCancel);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 2);
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->Text(0)->text(), QString());
    sink.clear();
    sink.script({vw::MsgAnswer::Ok, vw::MsgAnswer::Ok});
    // The same row is picked again, this time with OK to the question: the record is deleted and
    // no id stays picked, so a later save or delete cannot aim at it.
    pick(0);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 1);
    EXPECT_EQ(value("SELECT dname FROM vantrel"), QStringLiteral("kept"));
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->pickedId().has_value());
}

TEST_F(VantrelFormTest, CaptionsAtActivation) {
    make();
    form->formActivate();  // no caption row: the design captions
    EXPECT_EQ(form->Label1(4)->text(), QStringLiteral("Lot.No."));
    // isEnabledTo() leaves out the state of the frame itself. The frame is off in the browse
    // state, so isEnabled() would be false for every box and would not show the effect of the
    // captions.
    EXPECT_TRUE(form->Text(4)->isEnabledTo(form->datavantrel));
    // Mixes real captions with blank ones: spaces in ExpText02 and ExpText04 and NULL in
    // ExpText06. A blank caption switches the matching entry box off, while the grid column shows
    // the blank.
    db.execute(QStringLiteral("INSERT INTO textdescription (code, ExpText00, ExpText02, ExpText03, ExpText04, ExpText06, "
                              "ExpText19) VALUES ('02', ' รหัส', '   ', 'แบ่ง', ' ', NULL, ' ')"));
    form->formActivate();
    EXPECT_EQ(form->Label1(0)->text(), QStringLiteral(" รหัส"));
    EXPECT_EQ(form->DBGrid1->columnCaption(0), QStringLiteral(" รหัส"));
    EXPECT_FALSE(form->Text(2)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->DBGrid1->columnCaption(2), QStringLiteral("   "));
    EXPECT_FALSE(form->Text(4)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->Label1(4)->text(), QString());
    EXPECT_FALSE(form->Ed(0)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->DBGrid1->columnCaption(6), QStringLiteral(" "));
    // The number in the column name is not always the grid column: ExpText03 lands on column 5,
    // and column 3 keeps a caption of its own.
    EXPECT_EQ(form->DBGrid1->columnCaption(5), QStringLiteral("แบ่ง"));
    EXPECT_EQ(form->DBGrid1->columnCaption(3), QStringLiteral("ต่อหน่วยใหญ่"));
    EXPECT_EQ(form->Label1(13)->text(), QString());
    // Box 13 stays usable although its label is empty, unlike boxes 2 and 4.
    EXPECT_TRUE(form->Text(13)->isEnabledTo(form->datavantrel));
    // Activation works the captions out afresh each time, so a caption filled in later switches
    // its box on again.
    db.execute(QStringLiteral("UPDATE textdescription SET ExpText04 = 'Lot' WHERE code = '02'"));
    form->formActivate();
    EXPECT_TRUE(form->Text(4)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->Label1(4)->text(), QStringLiteral("Lot"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(VantrelFormTest, NumberBoxesAndTheExpiryDate) {
    make();
    click(1);
    form->Text_GotFocus(2);
    // Entering an empty number box puts a 0 in it, so there is a number to overtype.
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("0"));
    setBoxText(form->Text(2), QStringLiteral("1234.5"));
    form->Text_LostFocus(2);
    // Leaving the box rounds to a whole number and adds the thousands separator: 1234.5 becomes
    // 1,235.
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("1,235"));
    setBoxText(form->Text(2), QStringLiteral("10"));
    setBoxText(form->Text(3), QStringLiteral("12.5"));
    setBoxText(form->Text(5), QStringLiteral("3"));
    form->Text_LostFocus(2);
    // 10 x 12.5 / 3 = 41.67, shown as 42.
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("42"));
    form->Text_LostFocus(9);  // not a calculating box
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("42"));

    // The delivered settings count from the packing date, 180 days.
    form->Ed(1)->setText(QStringLiteral("05/01/2561"));
    // Leaving the production date computes nothing, because the settings name the packing date as
    // the start; only leaving Ed(1) fills the expiry. 5 January is day 5 of 2561, and day 185 is 4
    // July.
    form->Ed_LostFocus(0);
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("__/__/____"));
    form->Ed_LostFocus(1);
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("04/07/2561"));
    // Days given in Text(9) take precedence over the 180 of the settings: 730 days are two years
    // of 365, so the day and month stay the same.
    setBoxText(form->Text(9), QStringLiteral("730"));
    form->Ed_LostFocus(1);
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("05/01/2563"));
    EXPECT_EQ(sink.count(), 0);
    // A date that does not exist is said as the save says it, the expiry left as it was.
    form->Ed(1)->setText(QStringLiteral("31/02/2563"));
    form->Ed_LostFocus(1);
    // The star needs a value in the optional. It holds one here because the rule refuses 31
    // February in any year.
    EXPECT_EQ(sink.texts(), QStringList{*RefusedDateText(QStringLiteral("31/02/2563"))});
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("05/01/2563"));
    // An empty trigger still asks for the date.
    sink.clear();
    form->Ed(1)->setText(QString());
    form->Ed_LostFocus(1);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาใส่วันที่ด้วย")});
    vw::forms::settleFocus();
}

TEST_F(VantrelFormTest, TheDrugLookupPanelCopiesThePickedDrug) {
    make();
    click(1);
    form->Command1_Click();
    // While the panel is open both the entry frame and the toolbar are off, so nothing can be
    // saved or changed behind it.
    EXPECT_TRUE(form->SelData->isVisibleTo(form));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_FALSE(form->ToolbarFrame->isEnabled());
    setBoxText(form->sText(1), QStringLiteral("ยา"));
    EXPECT_EQ(form->Data1->recordCount(), 1);
    // The pick takes the current row of Data1, and the search has left B7 as the only one.
    form->DBGrid2_RowPick();
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("B7"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("ยาน้ำแก้ไอ"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(form->Combo(9)->currentText(), QStringLiteral("ขวด"));
    // The fixture stored a space for a drug without days, and the pick copies that blank as it is.
    EXPECT_EQ(form->Text(9)->text(), QStringLiteral(" "));
    EXPECT_FALSE(form->SelData->isVisibleTo(form));
    EXPECT_TRUE(form->datavantrel->isEnabled());
    EXPECT_TRUE(form->ToolbarFrame->isEnabled());
    // A pick clears the panel's search, so the next opening starts with all three drugs. Esc below
    // leaves the search in place.
    EXPECT_EQ(form->sText(1)->text(), QString());
    EXPECT_EQ(form->Data1->recordCount(), 3);
    // Esc closes without copying and keeps the panel's search.
    form->Command1_Click();
    setBoxText(form->sText(0), QStringLiteral("A"));
    vw::forms::KeyArgs esc{vw::forms::key::Escape, 0};
    form->DBGrid2_KeyDown(esc);
    EXPECT_FALSE(form->SelData->isVisibleTo(form));
    EXPECT_EQ(form->sText(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("B7"));
}

TEST_F(VantrelFormTest, ThePrintCommandReadsThePickedRecord) {
    const qint64 id = record(QStringLiteral("A1"), QStringLiteral("one"));
    std::optional<qint64> seen;
    QString packs;
    // printCommand() returns a reference to a hook that all instances share, and this function
    // captures local variables by reference. It has to be reset before they go out of scope, or a
    // later print would write into dead variables.
    frmVantrel::printCommand() = [&](frmVantrel& f) {
        seen = f.rules().pickedId;
        packs = f.rules().box(QStringLiteral("Text(6)"));
    };
    make();
    pick(0);
    EXPECT_EQ(buttons(), (std::vector<int>{2, 3, 4, 6}));
    click(6);
    frmVantrel::printCommand() = nullptr;
    EXPECT_EQ(seen, id);
    // The hook reads the box as the screen shows it: the stored 42 with two decimals.
    EXPECT_EQ(packs, QStringLiteral("42.00"));
}

TEST_F(VantrelFormTest, RendersWithRecords) {
    vw::forms::applyFormConventions();
    const char* names[][2] = {{"A1", "พาราเซตามอล"}, {"A12", "แอสไพริน"}, {"B7", "ยาน้ำแก้ไอ"}};
    // The index modulo 3 deals the three drugs out in turn, eight records each, with the lots
    // LOT2400 to LOT2423.
    for (int i = 0; i < 24; ++i) record(QString::fromUtf8(names[i % 3][0]), QString::fromUtf8(names[i % 3][1]),
                                        QStringLiteral("LOT%1").arg(2400 + i));
    make();
    form->resize(1280, 860);
    form->formActivate();
    pick(form->Data->recordCount() - 1);
    vw::forms::settleFocus();
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!out.isEmpty()) EXPECT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("repack-screen.png"))));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(VantrelFormTest, OpensAsOneMaximisedChildWithoutControlBox) {
    record(QStringLiteral("A1"), QStringLiteral("one"));
    record(QStringLiteral("B7"), QStringLiteral("two"));
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* f = vw::forms::showMdiChild<frmVantrel>(&area, QStringLiteral("frmVantrel"));
    QApplication::processEvents();
    EXPECT_TRUE(vw::forms::subWindowOf(f)->isMaximized());
    // Activated once: the list stands on its last record.
    EXPECT_EQ(f->Data->currentRow(), 1);
    // A second call returns the window that is already open and makes no other.
    EXPECT_EQ(vw::forms::showMdiChild<frmVantrel>(&area, QStringLiteral("frmVantrel")), f);
    EXPECT_EQ(area.subWindowList().size(), 1);
    f->Toolbar_ButtonClick(5);
    QApplication::processEvents();
    EXPECT_EQ(area.subWindowList().size(), 0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(VantrelFormTest, ALongDrugNameIsKeptWhileTypingStopsAtTwenty) {
    // The length is asserted because a name of 20 characters or fewer would pass even if the box
    // cut it.
    const QString longName = QStringLiteral("ยาน้ำเชื่อมแก้ไอสำหรับเด็ก 60 มล.");
    ASSERT_GT(longName.size(), 20);
    drug("L1", "x", 1, 1, "ขวด", "");
    db.execute(QStringLiteral("UPDATE pharm SET dname = ? WHERE dcode = 'L1'"), {longName});
    make();
    click(1);
    setBoxText(form->Text(0), QStringLiteral("L1"));
    // The limit applies to typing only. A name filled in from the drug table must stay whole,
    // since the save below writes what the box holds.
    EXPECT_EQ(form->Text(1)->text(), longName);
    click(3);
    EXPECT_EQ(value("SELECT dname FROM vantrel"), longName);
    click(1);
    form->Text(1)->setFocus();
    // 26 letters are typed, and the box stops taking them after the twentieth, t.
    QTest::keyClicks(form->Text(1), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("abcdefghijklmnopqrst"));
    vw::forms::settleFocus();
}

// Through the keys, as a pharmacist types: the code fills the drug's own days, so that the
// expiry counts from them as after a pick in the lookup list; one key more that makes a code
// of no drug empties the drug's boxes and keeps the code as typed.
TEST_F(VantrelFormTest, ATypedCodeFillsTheDrugsDaysAndACodeOfNoDrugEmptiesItsBoxes) {
    makeActive();
    click(1);
    // Adding moves the focus to the code box; it has to arrive there before the keys are sent.
    vw::forms::settleFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Text(0));
    QTest::keyClicks(form->Text(0), QStringLiteral("A12"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("แอสไพริน"));
    EXPECT_EQ(form->Text(9)->text(), QStringLiteral("365"));
    // The delivered settings count 180 days from the packing date; the drug's own are 365.
    vwtest::typeInto(form->Ed(1), QStringLiteral("05012561"));
    vwtest::pressEnter();
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("05/01/2562"));

    // The same drug picked in the lookup list gives the same days and expiry.
    form->Command1_Click();
    setBoxText(form->sText(0), QStringLiteral("A12"));
    form->DBGrid2_RowPick();
    EXPECT_EQ(form->Text(9)->text(), QStringLiteral("365"));
    // Emptied first, so that the date from the typed code cannot pass for the one computed after
    // the pick.
    form->Ed(2)->setText(QString());
    vwtest::typeInto(form->Ed(1), QStringLiteral("05012561"));
    vwtest::pressEnter();
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("05/01/2562"));

    // With an empty text this serves to enter the box without typing. The End key then puts the
    // cursor behind A12, so that the 3 makes A123.
    vwtest::typeInto(form->Text(0), QString());
    QTest::keyClick(form->Text(0), Qt::Key_End);
    QTest::keyClicks(form->Text(0), QStringLiteral("3"));
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("A123"));
    // These boxes were filled from the drug: name, content of the large unit, amount in a pack and
    // days. Left in place they would describe A12 beside another code.
    for (int box : {1, 3, 5, 9}) EXPECT_EQ(form->Text(box)->text(), QString()) << box;
    EXPECT_EQ(form->Combo(9)->currentText(), QString());
    // Emptying the code leaves the boxes as they are; a code again fills them.
    form->Text(0)->clear();
    // The lookup ignores case: a1 brings the name and the 20 days of A1.
    QTest::keyClicks(form->Text(0), QStringLiteral("a1"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(form->Text(9)->text(), QStringLiteral("20"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// Through the keys: leaving a date box that holds a date that does not exist, or one typed in
// part, says so as the save does, and leaves the expiry box as it was.
TEST_F(VantrelFormTest, LeavingADateThatDoesNotExistSaysSo) {
    makeActive();
    click(1);
    vwtest::typeInto(form->Ed(1), QStringLiteral("05012561"));
    vwtest::pressEnter();
    // A real date first, so that there is an expiry which the refused dates below could wrongly
    // change.
    ASSERT_EQ(form->Ed(2)->text(), QStringLiteral("04/07/2561"));
    ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    struct Case {
        int box;
        const char* keys;  // nullptr: the text is set, as a box left part typed holds it
        const char* text;
    } cases[] = {
        {1, "31022567", "31/02/2567"}, {1, "29022566", "29/02/2566"}, {1, "05132561", "05/13/2561"},
        {1, nullptr, "__/__/2561"},    {1, "0501256", "05/01/256_"},  {2, "29022566", "29/02/2566"},
        {0, "31022567", "31/02/2567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sink.clear();
        form->Ed(c.box)->setText(c.keys ? QString() : QString::fromLatin1(c.text));
        // Without keys this only takes the focus into the box, so that Enter leaves it as it would
        // after typing.
        vwtest::typeInto(form->Ed(c.box), QString::fromLatin1(c.keys ? c.keys : ""));
        ASSERT_EQ(form->Ed(c.box)->text(), QString::fromLatin1(c.text));
        // Read after the typing and before Enter: in the case for box 2 the typed text is itself
        // the expiry that must survive.
        const QString expiry = form->Ed(2)->text();
        vwtest::pressEnter();
        EXPECT_EQ(sink.texts(), QStringList{*RefusedDateText(QString::fromLatin1(c.text))});
        EXPECT_EQ(form->Ed(2)->text(), expiry);
    }
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("29/02/2566"));  // as typed into it
    // The save refuses it with the same message.
    setBoxText(form->Text(0), QStringLiteral("A1"));
    sink.clear();
    click(3);
    ASSERT_EQ(sink.count(), 1);
    // The message is about Ed(0), which still holds 31/02/2567 from the last case, although the
    // other two boxes hold refused dates too.
    EXPECT_TRUE(sink.texts()[0].contains(*RefusedDateText(QStringLiteral("31/02/2567"))))
        << sink.texts()[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("vantrel")), 0);
}

// Through the keys: a quantity its column cannot store as typed is said when its box is left
// and again at the save, which writes nothing; days of letters are said when the expiry is
// computed and refused at the save.
TEST_F(VantrelFormTest, NumbersAndDaysTheRecordCannotHoldAreSaidAndNotSaved) {
    makeActive();
    click(1);
    QTest::keyClicks(form->Text(0), QStringLiteral("A1"));
    // Twenty digits, more than the 15 the rule allows.
    vwtest::typeInto(form->Text(2), QStringLiteral("99999999999999999999"));
    vwtest::pressEnter();
    const QString said = QStringLiteral("จำนวน \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(said)) << sink.texts()[0].toStdString();
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("99999999999999999999"));  // never 100,000,000,000,000,000,000
    // No packs are computed from a refused quantity; the box stays empty and does not show a
    // rounded figure.
    EXPECT_EQ(form->Text(6)->text(), QString());
    click(3);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_TRUE(sink.texts()[1].contains(said)) << sink.texts()[1].toStdString();
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    EXPECT_EQ(count(QStringLiteral("vantrel")), 0);

    // A quantity whose packs one print batch cannot count fills them and says so.
    sink.clear();
    // This quantity can itself be stored; it is the number of packs computed from it that is too
    // large, so the message comes with the box filled.
    vwtest::typeInto(form->Text(2), QStringLiteral("2000000"));
    vwtest::pressEnter();
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("200000000"));  // 2,000,000 x 1,000 / 10
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("จำนวน \"2000000\": ทำให้จำนวนที่แบ่งได้เป็น 200,000,000")))
        << sink.texts()[0].toStdString();

    // Leaving the count box, the packs stay as they are: not said again until the save.
    sink.clear();
    vwtest::typeInto(form->Text(2), QStringLiteral("2"));
    vwtest::pressEnter();
    // 2 x 1,000 / 10 = 200, within the limit, so nothing is said and the next message can only be
    // about the days.
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("200"));
    ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    vwtest::typeInto(form->Text(9), QStringLiteral("abc"));
    vwtest::typeInto(form->Ed(1), QStringLiteral("05012561"));
    vwtest::pressEnter();
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("หมดอายุ (วัน) \"abc\": ไม่ใช่ตัวเลข")))
        << sink.texts()[0].toStdString();
    // The packing date is valid, but without a number of days there is nothing to add, so the
    // expiry stays empty.
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("__/__/____"));
    click(3);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(count(QStringLiteral("vantrel")), 0);
    setBoxText(form->Text(9), QStringLiteral("30"));
    click(3);
    // The count is still 2, so the corrected save added no message, and the row read below is the
    // only one written.
    EXPECT_EQ(sink.count(), 2) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(value("SELECT dunit1 FROM vantrel").toDouble(), 2);
}
