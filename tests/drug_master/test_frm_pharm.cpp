/*
 * Drives the drug form through mouse, keys and focus inside a real main window and checks what the
 * user sees, which messages appear and what the table holds afterwards. The base setup fills the
 * database and shows the window; each test then opens the form and moves it between browsing,
 * adding and editing, which the set of enabled toolbar buttons reveals. Messages collect in the
 * shared sink, so their counts run on through a test unless it is cleared. Changes made straight
 * in the database stand for other screens at work and show when the form reads its data again.
 */
#include "drug_fixture.h"
#include "drug_master/frm_general_table.h"
#include "drug_master/frm_pharm.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/report/report_preview.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace vw;
using namespace vw::drug_master;
using namespace vw::forms;

namespace {

// The drug form in a main window's area, shown and active so that the focus moves as on screen.
class DrugForm : public DrugTest {
protected:
    void SetUp() override {
        // The base setup comes first because the rows below need its database.
        DrugTest::SetUp();
        applyFormConventions();
        drug(QStringLiteral("PA01"), QStringLiteral("พาราเซตามอล 500"), 1000, 10, QStringLiteral("เม็ด"));
        drug(QStringLiteral("pa02"), QStringLiteral("Paracetamol syrup"), 60, 5, QStringLiteral("ขวด"));
        drug(QStringLiteral("B100"), QStringLiteral("ขมิ้นชัน"), 100, 20, QStringLiteral("เม็ด"));
        // B100 is the one drug here with a shelf life, which lets a test see whether that value is
        // carried over.
        db.execute(QStringLiteral("UPDATE pharm SET dexpand2 = '30' WHERE dcode = 'B100'"));
        main = new QMainWindow;
        // The area belongs to the main window, which owns it as a Qt child, and subwindows opened
        // in it hang from the same tree.
        area = new QMdiArea(main);
        main->setCentralWidget(area);
        main->resize(1280, 800);
        main->show();
        main->activateWindow();
        // Without an active window Qt has no focus widget and every focus check would fail for the
        // wrong reason. A fatal failure in the setup keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main, 2000));
    }
    frmPharm* open() {
        // Showing and focusing go partly through the event queue, so the pending events are run
        // before a test looks at the form.
        frmPharm* f = ShowDrugForm(area);
        settleFocus();
        QCoreApplication::processEvents();
        return f;
    }
    QStringList listed(frmPharm* f) {
        QStringList out;
        // Read from the grid and not from the database, so this is the list as displayed, in its
        // displayed order.
        for (int r = 0; r < f->DBGrid->model()->rowCount(); ++r) out << f->DBGrid->cellText(r, 0);
        return out;
    }
    void pickRow(frmPharm* f, int row) {
        // The cell's rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the grid itself. Rows count from 0 in the list as it stands at that moment.
        const QRect r = f->DBGrid->visualRect(f->DBGrid->model()->index(row, 1));
        QTest::mouseClick(f->DBGrid->viewport(), Qt::LeftButton, {}, r.center());
        settleFocus();
    }
    // Buttons go by number. As these tests use them, 1 adds, 2 deletes, 3 saves, 4 cancels, 5
    // leaves the form and 6 shows the report.
    void click(frmPharm* f, int button) {
        QTest::mouseClick(f->Toolbar->buttonWidget(button), Qt::LeftButton);
        settleFocus();
    }
    // Types into the box that has the focus and presses Enter.
    void typeAndEnter(const QString& text) {
        QWidget* w = QApplication::focusWidget();
        // A fatal check ends just this helper; the calling test goes on with its next line.
        ASSERT_NE(w, nullptr);
        type(w, text);
        QTest::keyClick(w, Qt::Key_Return);
        settleFocus();
    }
    static void type(QWidget* w, const QString& text) {
        bool ascii = true;
        // One character outside the range sends the whole text down the other path, so a mixed
        // text is never split.
        for (QChar c : text) ascii = ascii && c.unicode() < 127;
        if (ascii) return QTest::keyClicks(w, text);
        // Thai cannot be typed with simulated key clicks, so the text arrives as an input method
        // would commit it: in one event, where key clicks cause one change per character.
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(w, &ev);
    }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    QMainWindow* main = nullptr;
    QMdiArea* area = nullptr;
};

}  // namespace

TEST_F(DrugForm, OpensInBrowseWithEveryDrugByCode) {
    frmPharm* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ลงข้อมูลรายการยา"));
    EXPECT_TRUE(subWindowOf(f)->isMaximized());
    // Browsing offers add, leave and report. Save and cancel stay off until there is something to
    // save, and delete until a drug is picked.
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(f->Toolbar->toolTipOf(6), QStringLiteral("พิมพ์รายงานยา"));
    EXPECT_FALSE(f->data->isEnabled());
    EXPECT_TRUE(f->DBGrid->isEnabled());
    EXPECT_EQ(listed(f), (QStringList{"B100", "PA01", "pa02"}));
    EXPECT_EQ(f->DBGrid->cellText(1, 2), QStringLiteral("1,000.00"));
    EXPECT_EQ(f->DBGrid->cellText(1, 3), QStringLiteral("10.00"));
    // The design captions stand while the delivered database has no caption row.
    EXPECT_EQ(f->DBGrid->columnCaption(0), QStringLiteral("รหัสยาหรือเวชภัณฑ์"));
    EXPECT_EQ(f->Label1(15)->text(), QStringLiteral("หน่วยนับ"));
    // Units and layout codes in their sorted lists.
    QStringList units;
    for (int i = 0; i < f->Combo(4)->count(); ++i) units << f->Combo(4)->itemText(i);
    // Sorted as Thai: เม็ด stands under its consonant ม, after มล., and the Latin unit comes last.
    EXPECT_EQ(units, (QStringList{"ขวด", "ซอง", "มล.", "เม็ด", "TAB"}));
    EXPECT_GT(f->Combo1->count(), 0);
    EXPECT_EQ(f->Combo1->itemText(0), QStringLiteral("0001"));
    // The "Preview" box shows, cleared; the picture waits for it.
    EXPECT_TRUE(f->Check1->isVisible());
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_FALSE(f->Preview1->isVisible());
    // The controls must be findable by object name; the focus checks in the other tests rely on
    // the same names.
    for (const char* n : {"Toolbar", "sText(0)", "sText(1)", "DBGrid", "Text(0)", "Text(4)", "Combo(4)", "Combo1", "Label1(18)"})
        EXPECT_NE(f->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // A second opening brings the same form forward.
    EXPECT_EQ(ShowDrugForm(area), f);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(DrugForm, CaptionsAreReadAtEveryActivationAndUnitsOnceALoad) {
    // Rows already in the table go first, so the two inserted below are the ones in play.
    db.execute(QStringLiteral("DELETE FROM textdescription"));
    // A decoy. The captions are taken from row '02', so none of these texts may appear.
    db.execute(QStringLiteral("INSERT INTO textdescription (code, ExpText11, ExpText15, ExpText17, ExpText18) "
                              "VALUES ('01', 'DCODE', 'DEXPAND1', 'X', 'Y')"));
    db.execute(QStringLiteral("INSERT INTO textdescription (code, ExpText11, ExpText12, ExpText15, ExpText18) "
                              "VALUES ('02', 'รหัสยา', '  ชื่อการค้า', NULL, 'สติกเกอร์')"));
    frmPharm* f = open();
    EXPECT_EQ(f->Label1(11)->text(), QStringLiteral("รหัสยา"));
    EXPECT_EQ(f->DBGrid->columnCaption(0), QStringLiteral("รหัสยา"));
    // Leading blanks are kept as stored.
    EXPECT_EQ(f->Label1(12)->text(), QStringLiteral("  ชื่อการค้า"));
    // A null caption in an existing row shows as one blank and does not fall back to the design
    // caption, which stands when there is no row.
    EXPECT_EQ(f->Label1(15)->text(), QStringLiteral(" "));
    // The grid headings share their texts with the labels: column 0 goes with label 11, column 4
    // with label 15 and column 5 with label 16.
    EXPECT_EQ(f->DBGrid->columnCaption(4), QStringLiteral(" "));
    EXPECT_EQ(f->Label1(18)->text(), QStringLiteral("สติกเกอร์"));
    EXPECT_EQ(f->Label1(0)->text(), QStringLiteral("หมดอายุ"));
    const int units = f->Combo(4)->count();

    // Away to the unit list and back: the captions changed meanwhile show; the units do not repeat.
    ShowUnitList(area);
    settleFocus();
    // Both changes are made while the unit list is in front. On the return the caption must be new
    // and the unit count unchanged.
    db.execute(QStringLiteral("UPDATE textdescription SET ExpText16 = 'ข้อบ่งใช้' WHERE code = '02'"));
    db.execute(QStringLiteral("INSERT INTO generaltable (ExpText0) VALUES ('หลอด')"));
    ShowDrugForm(area);
    settleFocus();
    EXPECT_EQ(f->Label1(16)->text(), QStringLiteral("ข้อบ่งใช้"));
    EXPECT_EQ(f->DBGrid->columnCaption(5), QStringLiteral("ข้อบ่งใช้"));
    // A second load on activation would show here, either as the new unit or as every unit listed
    // twice.
    EXPECT_EQ(f->Combo(4)->count(), units);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    // Opened again, the form reads the units anew.
    f->unload();
    QCoreApplication::processEvents();
    // The pointer is taken anew, since the unloaded form must not be used again.
    f = open();
    EXPECT_EQ(f->Combo(4)->count(), units + 1);
    EXPECT_GE(f->Combo(4)->findText(QStringLiteral("หลอด")), 0);
}

TEST_F(DrugForm, AnAddedDrugIsTypedSavedAndShownAtTheEndOfTheList) {
    frmPharm* f = open();
    pickRow(f, 0);  // B100, with 30 shelf-life days
    EXPECT_EQ(f->Text(4)->text(), QStringLiteral("30"));
    // Cancel empties the code but leaves the shelf life, so the 30 days of B100 are still in the
    // box when the addition starts.
    click(f, 4);
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(f->Text(0)->text(), QString());

    click(f, 1);
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(f->data->isEnabled());
    // The grid is locked during an addition, so a click cannot swap the boxes to another drug
    // halfway.
    EXPECT_FALSE(f->DBGrid->isEnabled());
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("0001"));  // the default sticker code
    EXPECT_EQ(f->Text(4)->text(), QStringLiteral("30"));          // kept from the drug shown last
    EXPECT_EQ(focusName(), QStringLiteral("Text(0)"));
    typeAndEnter(QStringLiteral("C200"));
    EXPECT_EQ(focusName(), QStringLiteral("Text(1)"));
    typeAndEnter(QStringLiteral("ยาใหม่"));
    typeAndEnter(QStringLiteral("1234.5"));
    // Enter moves on to the next box, and leaving the count box is what groups the number.
    EXPECT_EQ(f->Text(2)->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(focusName(), QStringLiteral("Text(3)"));
    typeAndEnter(QStringLiteral("ten"));
    // Text that is no number empties the box without a message, and the save then stores 0.
    EXPECT_EQ(f->Text(3)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("Combo(4)"));
    // This unit is not in the list; the box takes free text. No Enter follows, so the save must
    // read the text as it stands in the box.
    type(QApplication::focusWidget(), QStringLiteral("แผง"));

    click(f, 3);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
    EXPECT_FALSE(f->data->isEnabled());
    EXPECT_TRUE(f->DBGrid->isEnabled());
    // C200 stands last although code order would put it before PA01: the list keeps the added row
    // at its end until it is read again.
    EXPECT_EQ(listed(f), (QStringList{"B100", "PA01", "pa02", "C200"}));
    EXPECT_EQ(column(QStringLiteral("C200"), "dname"), QStringLiteral("ยาใหม่"));
    EXPECT_EQ(column(QStringLiteral("C200"), "dbott").toDouble(), 1234.5);
    EXPECT_EQ(column(QStringLiteral("C200"), "ddefa").toDouble(), 0);
    EXPECT_EQ(column(QStringLiteral("C200"), "dpack"), QStringLiteral("แผง"));
    EXPECT_EQ(column(QStringLiteral("C200"), "ddesc"), QStringLiteral(" "));
    EXPECT_EQ(column(QStringLiteral("C200"), "dexpand1"), QStringLiteral("0001"));
    // The shelf life was never typed. It came along from B100 and was saved with the new drug.
    EXPECT_EQ(column(QStringLiteral("C200"), "dexpand2"), QStringLiteral("30"));
    // Number 4 is left out on purpose: the shelf life box keeps its value for the next drug, as
    // checked below.
    for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(f->Text(i)->text(), QString()) << i;
    EXPECT_EQ(f->Combo(4)->currentText(), QString());
    EXPECT_EQ(f->Text(4)->text(), QStringLiteral("30"));

    // The same code again is refused and the typed drug dropped.
    click(f, 1);
    // Lower case, while C200 is stored: the duplicate check ignores case as the database does.
    type(f->Text(0), QStringLiteral("c200"));
    click(f, 3);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("รหัสนี้มีอยู่แลัว ไม่สามารถเพิ่มใหม่ได้")});
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(f->Text(0)->text(), QString());
    // The three drugs of the setup and C200.
    EXPECT_EQ(drugCount(), 4);
}

TEST_F(DrugForm, SearchesNarrowTheListByTheBoxChangedLast) {
    frmPharm* f = open();
    f->sText(0)->setFocus();
    type(f->sText(0), QStringLiteral("pa"));
    EXPECT_EQ(listed(f), (QStringList{"PA01", "pa02"}));
    // The box now holds pa0'. Both codes start with pa0, so the empty result comes from the quote
    // being searched for as a character, and it must not break the query.
    type(f->sText(0), QStringLiteral("0'"));
    EXPECT_EQ(listed(f), QStringList{});
    f->sText(1)->setFocus();
    type(f->sText(1), QStringLiteral("ขมิ้น"));
    EXPECT_EQ(listed(f), QStringList{"B100"});  // the code box keeps its text but no longer applies
    EXPECT_EQ(f->sText(0)->text(), QStringLiteral("pa0'"));
    // Clearing counts as a change, so the empty name search applies and not the text still in the
    // code box. Thai before Latin gives ขมิ้นชัน, พาราเซตามอล and Paracetamol, here the same
    // sequence as by code.
    f->sText(1)->clear();
    EXPECT_EQ(listed(f), (QStringList{"B100", "PA01", "pa02"}));  // every named drug, in Thai name order
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(DrugForm, ADrugAddedDuringASearchShowsAtTheEndOfTheList) {
    frmPharm* f = open();
    f->sText(0)->setText(QStringLiteral("B"));
    // Has to hold before the addition, or the two rows expected later would prove nothing.
    ASSERT_EQ(listed(f), QStringList{"B100"});
    click(f, 1);
    type(f->Text(0), QStringLiteral("Z1"));
    type(f->Text(1), QStringLiteral("ผ้าก๊อซ"));
    click(f, 3);
    EXPECT_EQ(listed(f), (QStringList{"B100", "Z1"}));  // not selected by the search, shown all the same
    EXPECT_EQ(f->DBGrid->cellText(1, 1), QStringLiteral("ผ้าก๊อซ"));
    // The next search reads the list from the database again, so the added row loses its place
    // unless it matches.
    f->sText(0)->setText(QStringLiteral("B1"));
    EXPECT_EQ(listed(f), QStringList{"B100"});
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(DrugForm, APickedDrugIsEditedAndDeletedWhateverTheListShowsSince) {
    frmPharm* f = open();
    pickRow(f, 1);
    // A picked drug can be deleted, saved or cancelled; add, leave and report are off meanwhile.
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(f->DBGrid->isEnabled());
    // The focus goes to the name, not to the code, which is already set.
    EXPECT_EQ(focusName(), QStringLiteral("Text(1)"));
    EXPECT_EQ(f->Text(0)->text(), QStringLiteral("PA01"));
    EXPECT_EQ(f->Text(2)->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(f->Combo(4)->currentText(), QStringLiteral("เม็ด"));
    // No sticker code is stored for this drug, and a missing text shows as one blank.
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral(" "));

    // A search moves the list; the save still goes to PA01.
    f->sText(1)->setText(QStringLiteral("ขมิ้น"));
    // PA01 has left the list here. A save that followed the grid's current row would overwrite
    // B100, which the checks below would show.
    ASSERT_EQ(listed(f), QStringList{"B100"});
    f->Text(1)->setText(QStringLiteral("พาราเซตามอล 325"));
    click(f, 3);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("PA01"), "dname"), QStringLiteral("พาราเซตามอล 325"));
    EXPECT_EQ(column(QStringLiteral("B100"), "dname"), QStringLiteral("ขมิ้นชัน"));
    // The box held "1,000.00" and was saved untouched; the count must survive the trip through its
    // grouped text.
    EXPECT_EQ(column(QStringLiteral("PA01"), "dbott").toDouble(), 1000);
    // The save reads the list again with the name search still in force, and the renamed PA01 does
    // not match it.
    EXPECT_EQ(listed(f), QStringList{"B100"});  // read again by the name search

    // Delete: No keeps the drug in the boxes and the grid usable; Yes deletes the picked one.
    f->sText(0)->setText(QStringLiteral("P"));
    // Under P the list is PA01 and pa02, so row 1 is pa02. The search after it moves the list away
    // from the picked drug once more.
    pickRow(f, 1);  // pa02
    f->sText(0)->setText(QStringLiteral("B"));
    // The answers are used in order, one for each question: the first delete is declined and the
    // second confirmed.
    sink.script({MsgAnswer::No, MsgAnswer::Yes});
    click(f, 2);
    EXPECT_EQ(sink.texts().last(), QStringLiteral("ต้องการลบรายการนี้"));
    EXPECT_EQ(sink.entries().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4}));
    // Picking the drug had locked the grid; declining the question unlocks it while the drug stays
    // in the boxes.
    EXPECT_TRUE(f->DBGrid->isEnabled());
    EXPECT_EQ(f->Text(0)->text(), QStringLiteral("pa02"));
    EXPECT_EQ(drugCount(), 3);
    click(f, 2);
    EXPECT_EQ(drugCount(), 2);
    EXPECT_TRUE(column(QStringLiteral("pa02"), "dname").isNull());
    EXPECT_EQ(listed(f), QStringList{"B100"});
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(f->Text(0)->text(), QString());
    // The two delete questions are all the messages of this test, so the save and the confirmed
    // delete were silent.
    EXPECT_EQ(sink.count(), 2);
}

TEST_F(DrugForm, ARefusedSaveKeepsTheStateAndTheTypedValues) {
    frmPharm* f = open();
    click(f, 1);
    // A missing code is met before anything is written: the form asks for it, puts the focus in
    // the code box and stays in the adding state.
    click(f, 3);  // no code
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาป้อนรหัสยาด้วย")});
    EXPECT_EQ(focusName(), QStringLiteral("Text(0)"));
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{3, 4}));

    type(f->Text(0), QStringLiteral("N1"));
    // Too long for the 20 characters of its column, so the refusal concerns the unit and not the
    // code.
    f->Combo(4)->setEditText(QStringLiteral("หน่วยที่ยาวเกินกว่ายี่สิบตัวอักษร"));
    click(f, 3);
    EXPECT_EQ(sink.texts().last(), QStringLiteral("บันทึกไม่ได้: หน่วยนับ ยาวเกิน 20 ตัวอักษร") + QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ [ข้อผิดพลาด 3163]"));
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(f->data->isEnabled());
    // The typed values remain after this refusal, unlike after a duplicate code, which drops the
    // entry.
    EXPECT_EQ(f->Text(0)->text(), QStringLiteral("N1"));
    EXPECT_EQ(f->Combo(4)->currentText(), QStringLiteral("หน่วยที่ยาวเกินกว่ายี่สิบตัวอักษร"));
    EXPECT_EQ(drugCount(), 3);
    // The refused addition must leave no half-made row in the grid either.
    EXPECT_EQ(listed(f).size(), 3);

    f->Combo(4)->setEditText(QStringLiteral("หลอด"));
    // The code is not typed again: the same entry, with the unit corrected, has to go through.
    click(f, 3);
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(drugCount(), 4);
    EXPECT_EQ(listed(f).last(), QStringLiteral("N1"));
}

// Through the keys: a count the row cannot keep as typed is said when its box is left and
// again at the save; a shelf life of letters is refused at the save. Nothing is written.
TEST_F(DrugForm, NumbersTheRowCannotHoldAreSaidAndNothingIsWritten) {
    frmPharm* f = open();
    click(f, 1);
    typeAndEnter(QStringLiteral("N1"));
    typeAndEnter(QStringLiteral("x"));
    // Two boxes were left with Enter, so the next text lands in the first count box. If the focus
    // were elsewhere the rest would test the wrong box.
    ASSERT_EQ(focusName(), QStringLiteral("Text(2)"));
    typeAndEnter(QStringLiteral("99999999999999999999"));
    const QString said = QStringLiteral("จำนวนต่อหน่วยใหญ่ \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก");
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(said)) << sink.texts()[0].toStdString();
    EXPECT_EQ(f->Text(2)->text(), QStringLiteral("99999999999999999999"));  // as typed, not 1e20
    // Having been told once does not let the value through: the save checks again and gives the
    // same message.
    click(f, 3);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_TRUE(sink.texts()[1].startsWith(said)) << sink.texts()[1].toStdString();
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{3, 4}));
    EXPECT_EQ(drugCount(), 3);

    // The count is now acceptable, so the next refusal can come from the shelf life alone.
    setBoxText(f->Text(2), QStringLiteral("100"));
    setBoxText(f->Text(4), QStringLiteral("abc"));
    click(f, 3);
    ASSERT_EQ(sink.count(), 3);
    EXPECT_TRUE(sink.texts()[2].startsWith(QStringLiteral("หมดอายุ (วัน) \"abc\": ไม่ใช่ตัวเลข")))
        << sink.texts()[2].toStdString();
    EXPECT_EQ(f->Text(4)->text(), QStringLiteral("abc"));
    EXPECT_EQ(drugCount(), 3);
    setBoxText(f->Text(4), QStringLiteral("45"));
    click(f, 3);
    // Still the three earlier messages, so this save was silent. The entry stayed open through two
    // refused saves and needed no restart.
    EXPECT_EQ(sink.count(), 3) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("N1"), "dexpand2"), QStringLiteral("45"));
    EXPECT_EQ(column(QStringLiteral("N1"), "dbott").toDouble(), 100);
}

TEST_F(DrugForm, TheReportButtonShowsTheDrugListInAWindow) {
    // This name must reach the report as the value of its formula f1, checked below.
    db.execute(QStringLiteral("UPDATE constant SET hospitalname = 'โรงพยาบาลทดสอบ'"));
    frmPharm* f = open();
    click(f, 6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // Fatal, because the window is used further down to close the report.
    ASSERT_NE(f->Rpt.window(), nullptr);
    EXPECT_EQ(f->Rpt.lastPageCount(), 1);
    EXPECT_EQ(f->Rpt.ReportFileName, folder.file(QStringLiteral("pharm01.rpt")));
    EXPECT_EQ(f->Rpt.Formulas.value(0), QStringLiteral("f1 = 'โรงพยาบาลทดสอบ'"));

    // A missing template is reported and the form stays in browse.
    f->Rpt.window()->close();
    // With the template file gone, the same button has to end in one message that names the file.
    QFile::remove(folder.file(QStringLiteral("pharm01.rpt")));
    click(f, 6);
    // Fatal, since the next line takes the first message and needs one to be there.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().first().contains(QStringLiteral("pharm01.rpt"))) << sink.texts().first().toStdString();
    EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{1, 5, 6}));
}

TEST_F(DrugForm, ExitUnloadsTheForm) {
    // Leaving may destroy the form. A QPointer turns null in that case, where a plain pointer
    // would be left dangling; the check looks at the area instead of the form.
    QPointer<frmPharm> f = open();
    click(f, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// The form as a pharmacist sees it, written to PNG for the eye (and the README).
TEST_F(DrugForm, RendersWithRows) {
    const char* const names[][3] = {
        {"A0001", "พาราเซตามอล 500 มก.", "แก้ปวด ลดไข้"},      {"A0002", "อะม็อกซีซิลลิน 500 มก.", "ยาปฏิชีวนะ"},
        {"A0003", "ไอบูโพรเฟน 400 มก.", "แก้ปวด อักเสบ"},       {"C0101", "ยาแก้ไอน้ำดำ 60 มล.", "บรรเทาอาการไอ"},
        {"C0102", "เกลือแร่ ORS", "ผสมน้ำสะอาด 1 แก้ว"},        {"H0201", "ฟ้าทะลายโจร 400 มก.", "บรรเทาหวัด"},
        {"H0202", "ขมิ้นชัน 500 มก.", "ท้องอืด ท้องเฟ้อ"},       {"V0301", "วิตามินบีรวม", "บำรุงร่างกาย"},
        {"M0401", "Metformin 500 mg", "ลดน้ำตาลในเลือด"},       {"M0402", "Simvastatin 20 mg", "ลดไขมันในเลือด"},
    };
    // The drugs of the setup go first, so that the picture shows the ten rows above and nothing
    // else.
    db.execute(QStringLiteral("DELETE FROM pharm"));
    int n = 0;
    for (const auto& d : names) {
        ++n;
        // The remainders vary the rows: the first gets 100 * (1 + 1) = 200 tablets, the third 100
        // * (3 + 1) = 400 and the bottle unit because 3 divides by 3, and the fourth 100 * (0 + 1)
        // = 100.
        drug(QString::fromUtf8(d[0]), QString::fromUtf8(d[1]), 100 * (n % 4 + 1), 10, n % 3 ? QStringLiteral("เม็ด") : QStringLiteral("ขวด"));
        // Fills the columns that the fixture's helper is not given, finding each row by its code.
        db.execute(QStringLiteral("UPDATE pharm SET ddesc = ?, dsuggest = 'หลังอาหาร', dexpand1 = '0001', dexpand2 = '30' WHERE dcode = ?"),
                   {QString::fromUtf8(d[2]), QString::fromUtf8(d[0])});
    }
    main->resize(1200, 760);
    frmPharm* f = open();
    QCoreApplication::processEvents();
    const QImage shot = main->grab().toImage();
    // Saving reports failure by its result, so a missing output folder fails the test here.
    EXPECT_TRUE(shot.save(QStringLiteral(VW_TEST_OUTPUT "/drug-form.png")));
    // Every caption fits its label.
    for (int i : {0, 1, 11, 12, 13, 14, 15, 16, 17, 18}) {
        QLabel* l = f->Label1(i);
        // The size hint is the width the text needs; anything above the label's own width would be
        // cut off on screen.
        EXPECT_LE(l->sizeHint().width(), l->width()) << i;
    }
    ShowUnitList(area);
    settleFocus();
    EXPECT_TRUE(main->grab().toImage().save(QStringLiteral(VW_TEST_OUTPUT "/unit-list.png")));
}

// The "Preview" box draws the chosen code's sheet from the print batch the repack screen
// left; the code list redraws it; clearing the box hides the picture.
TEST_F(DrugForm, ThePreviewBoxDrawsTheChosenCodesSheet) {
    // With expnum2 at 0 the preview reads printpack; at 1 it reads printpackext, as the switch
    // further down shows.
    db.execute(QStringLiteral("UPDATE constant1 SET exptext2 = '0001', expnum2 = 0"));
    db.execute(QStringLiteral("INSERT INTO printpack (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                              "dproduce, dpack, dexp, dusername, dexpand1) VALUES ('PA01', '093000', "
                              "'พาราเซตามอล 500', 1, 1000, 'LOT55', 10, 100, '25670101', '25670115', '25690101', "
                              "' ', 'เม็ด')"));
    // Same drug, other lot number: LOT55 or EXTLOT in a caption tells which batch was drawn.
    db.execute(QStringLiteral("INSERT INTO printpackext (dcode, dname, dlotno) VALUES ('PA01', 'ext', 'EXTLOT')"));
    main->resize(1200, 760);
    frmPharm* f = open();
    auto visible = [&] {
        int n = 0;
        // Asks whether a label is hidden itself, not whether it is on screen, so the count does
        // not depend on the picture being shown.
        for (int i = 1; i <= 120; ++i) n += f->Preview1->label(i)->isHidden() ? 0 : 1;
        return n;
    };
    click(f, 1);  // add: the code list holds the default code
    ASSERT_TRUE(f->Check1->isEnabled());

    // No code: one message, the box cleared, no picture.
    setBoxText(f->Combo1, QStringLiteral("  "));
    // Blanks count as no code. The form then clears the check box itself, and the single message
    // shows that this clearing does not start a second round.
    f->Check1->setChecked(true);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาเลือกรหัสสติกเกอร์วานเทรลก่อนคลิ้ก Preview")});
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_FALSE(f->Preview1->isVisible());

    // The six-sticker code: six stickers of the batch's first row, in front of the list.
    sink.clear();
    setBoxText(f->Combo1, QStringLiteral("0001"));
    f->Check1->setChecked(true);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_TRUE(f->Preview1->isVisible());
    // Whole division drops a remainder, and the equation two lines down catches it: 30 labels give
    // 5 and 6 * 5 = 30, while 31 would also give 5 and fail.
    const int perSticker = visible() / 6;
    EXPECT_GT(perSticker, 2);
    EXPECT_EQ(visible(), 6 * perSticker);
    EXPECT_EQ(f->Preview1->label(1)->caption(), QStringLiteral("พาราเซตามอล 500"));
    EXPECT_EQ(f->Preview1->label(3)->caption(), QStringLiteral("LOT55"));
    // The sixth sticker's lot number: with 120 labels for six stickers each has 20, so its third
    // label is 5 * 20 + 3 = 103.
    EXPECT_EQ(f->Preview1->label(103)->caption(), QStringLiteral("LOT55"));
    EXPECT_EQ(f->Preview1->scaleMode(), vw::forms::ScaleMode::Twips);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->grab().toImage().save(QStringLiteral(VW_TEST_OUTPUT "/drug-form-preview.png")));

    // Picking the one-sticker code redraws one sticker; the grid code draws in millimetres.
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("0002")));
    // Setting the index from code does not send Qt's activated signal, which a user's pick would,
    // so the handler is called directly.
    f->Combo1_Click();
    EXPECT_GT(visible(), 0);
    // One sticker uses at most the first 20 labels. The rest were drawn for the six stickers
    // before and must be hidden again.
    for (int i = 21; i <= 120; ++i) EXPECT_TRUE(f->Preview1->label(i)->isHidden()) << i;
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("0003")));
    f->Combo1_Click();
    EXPECT_EQ(f->Preview1->scaleMode(), vw::forms::ScaleMode::Millimetres);
    EXPECT_GT(visible(), 0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    // With the extended data kind in use the preview shows that kind's batch.
    db.execute(QStringLiteral("UPDATE constant1 SET expnum2 = 1"));
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("0001")));
    f->Combo1_Click();
    // The setting was changed with the form open, so it is read at each drawing and not once at
    // the start.
    EXPECT_EQ(f->Preview1->label(3)->caption(), QStringLiteral("EXTLOT"));

    // Cleared: the picture goes; a pick then draws nothing.
    f->Check1->setChecked(false);
    EXPECT_FALSE(f->Preview1->isVisible());
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("0002")));
    f->Combo1_Click();
    EXPECT_FALSE(f->Preview1->isVisible());
    // The caption from the last drawing is still there, which shows that the pick drew nothing and
    // did not just draw out of sight.
    EXPECT_EQ(f->Preview1->label(3)->caption(), QStringLiteral("EXTLOT"));
}

// An empty batch is said once, not once for each item of each sticker.
TEST_F(DrugForm, ThePreviewOfAnEmptyBatchGivesOneMessage) {
    db.execute(QStringLiteral("UPDATE constant1 SET exptext2 = '0001', expnum2 = 0"));
    frmPharm* f = open();
    click(f, 1);
    // Nothing was put into the print batch in this test, so checking the box finds no row to draw.
    f->Check1->setChecked(true);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().startsWith(QStringLiteral("ไม่มีข้อมูลในการ previewpicture")));
    // The picture stays up here, in contrast to a missing code, which clears the check box and
    // shows no picture.
    EXPECT_TRUE(f->Preview1->isVisible());
}
