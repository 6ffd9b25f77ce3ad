/*
 * Tests the sticker layout editor, partly by calling its handlers and partly with simulated keys
 * and clicks, and reads the outcome from its boxes, the message sink and the tables rpttable and
 * rptgabtable. The fixture stores two layouts, one of them with a custom sheet, and a batch row
 * for the preview to draw. Choosing a code takes the form from browsing to editing; cancelling,
 * saving a new layout or finishing a copy takes it back. The last two tests reach the editor from
 * the settings form, through an opener that is shared by the whole process and has to be cleared
 * at the end.
 */
#include "layout_editor/frm_edit_rpt.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"
#include "fill_layout.h"
#include "sticker_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QToolButton>

#include "settings/frm_constant.h"

namespace {

using namespace vw::layout_editor;
using vwtest::sticker::Item;
using vwtest::sticker::Record;

class FrmEditRptTest : public vwtest::sticker::StickerTest {
protected:
    void SetUp() override {
        StickerTest::SetUp();
        // Both tables are emptied first, so the tests can count on exactly the layouts added here:
        // Combo(0) starts with two entries.
        sql(QStringLiteral("DELETE FROM rpttable"));
        sql(QStringLiteral("DELETE FROM rptgabtable"));
        // The third value of an item is its kind, which Field(1) shows: 1 for the name of a data
        // item, 2 for text printed as it stands, as in item 4.
        addLayout(QStringLiteral("0010"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 2, 60, 6, 12, QStringLiteral("1000")},
                                           {2, QStringLiteral("DLOTNO"), 1, 1, 2, 9, 40, 5, 10},
                                           {3, QStringLiteral("DEXP"), 1, 9, 2, 14, 60, 5, 10},
                                           {4, QStringLiteral("รับประทานครั้งละ 1 เม็ด"), 2, 1, 2, 19, 70, 5, 10}});
        addLayout(QStringLiteral("0002"), {{1, QStringLiteral("DCODE")}});
        // Only columns still null are filled, so the values given above stay and the unused items
        // become blanks and zeros.
        for (const char* code : {"0010", "0002"}) vwtest::layout::fillLayoutRow(db(), QString::fromLatin1(code));
        // The numbers after 11 are what Field1(1) onwards show: a sheet of 100 x 80 mm with 2 x 2
        // stickers of 48 x 28. Across it needs 2 x 48 + 2 + 1 = 99 of 100, down 2 x 28 + 3 + 1 =
        // 60 of 80, so the width has just 1 mm to spare. The 11 itself is stored in F00.
        addSheet(QStringLiteral("0010"), 11, {100, 80, 2, 2, 48, 28, 3, 2, 1, 1});
        addBatchRow(Record{});
    }
    // Sets the code and then calls the click handler by hand, since it is the handler that loads
    // the layout and starts editing.
    void choose(frmEditRpt& f, const QString& code) {
        f.Combo(0)->setCurrentText(code);
        f.Combo_Click(0);
    }
};

TEST_F(FrmEditRptTest, LoadsChoosesAndFollowsTheBoxes) {
    frmEditRpt f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("แก้ไขฟอร์มพิมพ์สติกเกอร์วานเทรล"));
    ASSERT_EQ(f.Combo(0)->count(), 2);
    // The list goes by code: 0002 comes first although 0010 was added before it.
    EXPECT_EQ(f.Combo(0)->itemText(0), QStringLiteral("0002"));
    EXPECT_EQ(f.Combo(4)->count(), 31);
    EXPECT_EQ(f.List1(0)->count(), 19);
    EXPECT_FALSE(f.EditArea->isEnabled());
    // Browsing: button 1 starts a new layout and 5 leaves the form. Once a layout is chosen these
    // two are off, and 3 saves while 4 cancels.
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{1, 5}));

    choose(f, QStringLiteral("0010"));
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(f.Combo(0)->isEnabled());
    EXPECT_TRUE(f.Command1(1)->isEnabled());
    // All twenty items are listed although the layout uses four. Positions count from 0, so
    // position 3 is item 4.
    EXPECT_EQ(f.Combo(1)->count(), 20);
    EXPECT_EQ(f.Field(0)->text(), QStringLiteral("DNAME"));
    EXPECT_EQ(f.Combo(2)->currentText(), QStringLiteral("ข้อมูล"));
    EXPECT_TRUE(f.Check1(0)->isChecked());
    EXPECT_TRUE(f.Custom->isChecked());
    EXPECT_TRUE(f.Frame2->isEnabled());
    EXPECT_EQ(f.Field1(5)->text(), QStringLiteral("48"));

    // The kind follows the text; the format box follows its code.
    f.Field(0)->setText(QStringLiteral("dname"));
    // The match with the data item names minds the case: "dname" is none of them, so the kind goes
    // from 1 to 2 with no handler called by the test.
    EXPECT_EQ(f.Field(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Combo(2)->currentText(), QStringLiteral("ข้อความ"));
    f.Combo(5)->setCurrentIndex(3);
    f.Combo_Click(5);
    // The code is the list index plus one: index 3 gives 4. The 0 set next belongs to no entry and
    // leaves the format box empty.
    EXPECT_EQ(f.Field(6)->text(), QStringLiteral("4"));
    f.Field(6)->setText(QStringLiteral("0"));
    EXPECT_EQ(f.Combo(5)->currentText(), QString());

    // The help panel takes a name as a data item.
    f.Command2->click();
    EXPECT_FALSE(f.Command2->isEnabled());
    f.List1(0)->setCurrentRow(1);
    // The two help lists move together; row 1 is DNAME in the first.
    EXPECT_EQ(f.List1(1)->currentRow(), 1);
    f.Command3_Click(0);
    EXPECT_EQ(f.Field(0)->text(), QStringLiteral("DNAME"));
    EXPECT_EQ(f.Field(1)->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.DispHelp->isHidden());

    // The item at position 3 is shown; a preview rebuilds the list and keeps the position.
    f.Combo(1)->setCurrentIndex(3);
    f.Combo_Click(1);
    EXPECT_EQ(f.Field(0)->text(), QStringLiteral("รับประทานครั้งละ 1 เม็ด"));
    EXPECT_EQ(f.Field(1)->text(), QStringLiteral("2"));
    f.Field(0)->setText(QStringLiteral("ครั้งละ 2 เม็ด"));
    f.Command1_Click(0);
    EXPECT_EQ(f.Combo(1)->currentIndex(), 3);
    // The entry carries the position, 3, and the text just typed, although nothing has been saved
    // yet.
    EXPECT_EQ(f.Combo(1)->itemText(3), QStringLiteral(" 3 - ครั้งละ 2 เม็ด"));
    EXPECT_TRUE(!f.PreviewPicture(0)->label(1)->isHidden());

    // Cancel: browse, the custom page cleared.
    f.Toolbar_ButtonClick(4);
    EXPECT_TRUE(f.Combo(0)->isEnabled());
    EXPECT_FALSE(f.Custom->isChecked());
    EXPECT_EQ(f.Field1(5)->text(), QString());
    EXPECT_EQ(f.Combo(1)->count(), 0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(FrmEditRptTest, FitCheckOnLeavingABox) {
    frmEditRpt f;
    choose(f, QStringLiteral("0010"));
    f.Field1(1)->setText(QStringLiteral("90"));
    // The sheet is now 90 wide and the stickers need 99, yet leaving the width box itself reports
    // nothing.
    f.Field1_LostFocus(1);
    EXPECT_EQ(sink.count(), 0) << "the sheet boxes are not checked";
    // Box 3 holds the number of stickers across, so leaving it checks the width: 99 > 90. The
    // message does not put the old width back.
    f.Field1_LostFocus(3);
    EXPECT_EQ(sink.texts(), QStringList{FitMessage()});
    EXPECT_EQ(f.Field1(1)->text(), QStringLiteral("90"));
    // Box 4 checks the height alone, so the width, still too small, brings no second message.
    f.Field1_LostFocus(4);
    EXPECT_EQ(sink.count(), 1) << "80 >= 2 x 28 + 3 + 1";
}

// Replaces what a box holds, with keys.
void typeInto(QLineEdit* box, const QString& text) {
    // The box is emptied before the typing, so whatever follows its text sees the empty string and
    // every letter on the way, not just the final value.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

TEST_F(FrmEditRptTest, NewOnAnEmptyBatchMakesALayoutFromTheKeys) {
    // With no batch row there is nothing to draw, but a new layout must still be made and saved.
    sql(QStringLiteral("DELETE FROM printpack"));
    frmEditRpt f;
    f.resize(1200, 800);
    f.show();
    // A click moves the focus into a box only in an active window.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.Toolbar->buttonWidget(1), Qt::LeftButton);
    EXPECT_EQ(f.Combo(0)->currentText(), QStringLiteral("0003"));
    ASSERT_EQ(f.Combo(1)->count(), 20);
    for (int p = 0; p < 20; ++p) EXPECT_EQ(f.Combo(1)->itemText(p), ItemListText(p, QString())) << p;

    // A real key press needs no handler call. Position 1 is item 2, which is why the saved row is
    // read from the F2 columns below.
    QTest::keyClick(f.Combo(1), Qt::Key_Down);
    EXPECT_EQ(f.Combo(1)->currentIndex(), 1);
    EXPECT_EQ(f.Field(4)->text(), QStringLiteral("100"));
    // The item's blank is replaced by what is typed, as a click puts the focus there.
    ASSERT_EQ(f.Field(0)->text(), QStringLiteral(" "));
    QTest::mouseClick(f.Field(0), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(f.Field(0), QStringLiteral("DNAME"));
    EXPECT_EQ(f.Field(0)->text(), QStringLiteral("DNAME"));
    EXPECT_EQ(f.Field(1)->text(), QStringLiteral("1"));
    // Past the range of a double, which ends near 1.8e308, so the text looks like a number but has
    // no finite value.
    typeInto(f.Field(2), QStringLiteral("1e309"));
    typeInto(f.Field(3), QStringLiteral("4"));
    // The save is refused with a message naming the left margin. The form keeps the typed text and
    // goes on adding, and no row is written.
    QTest::mouseClick(f.Toolbar->buttonWidget(3), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ระยะขอบนับจากซ้าย"))) << sink.texts()[0].toStdString();
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{3, 4})) << "still adding";
    EXPECT_EQ(f.Field(2)->text(), QStringLiteral("1e309"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable WHERE rptcode = '0003'")).toInt(), 0);

    typeInto(f.Field(2), QStringLiteral("5"));
    // Cleared so that the count after the second save speaks of that save alone.
    sink.clear();
    QTest::mouseClick(f.Toolbar->buttonWidget(3), Qt::LeftButton);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{1, 5}));
    EXPECT_NE(f.Combo(0)->findText(QStringLiteral("0003")), -1);
    const auto row = db().openRecordset(QStringLiteral("SELECT * FROM rpttable WHERE rptcode = '0003'"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.value(QStringLiteral("F2")).toString(), QStringLiteral("DNAME"));
    EXPECT_EQ(row.value(QStringLiteral("F2_LEFT")).toInt(), 5);
    EXPECT_EQ(row.value(QStringLiteral("F2_TOP")).toInt(), 4);
    // The item counts as in use although the test touched no box for that.
    EXPECT_EQ(row.value(QStringLiteral("F2_USE")).toInt(), 1);

    // The new layout opens; its preview still says there is nothing to draw yet.
    choose(f, QStringLiteral("0003"));
    // Item 2 is shown at once, without the test moving in the item list.
    EXPECT_EQ(f.Field(0)->text(), QStringLiteral("DNAME"));
    QTest::mouseClick(f.Command1(0), Qt::LeftButton);
    EXPECT_EQ(sink.texts(), QStringList{vw::sticker_print::noBatchDataMessage()});
}

TEST_F(FrmEditRptTest, ACustomGridThatDoesNotFitIsNotSaved) {
    frmEditRpt f;
    f.resize(1200, 800);
    f.show();
    choose(f, QStringLiteral("0010"));
    // These two buttons lead page by page to the custom sheet, where the Field1 boxes are.
    QTest::mouseClick(f.Command1(4), Qt::LeftButton);
    QTest::mouseClick(f.Command1(9), Qt::LeftButton);
    ASSERT_TRUE(f.EditCustom->isVisible());
    typeInto(f.Field1(1), QStringLiteral("90"));  // 2 x 48 + 2 + 1 = 99 mm across
    QTest::mouseClick(f.Toolbar->buttonWidget(3), Qt::LeftButton);
    // Saving makes the same fit check as leaving a box. On refusal the form stays on this page,
    // still editing, and the stored width remains 100.
    EXPECT_EQ(sink.texts(), QStringList{FitMessage()});
    EXPECT_EQ(f.Field1(1)->text(), QStringLiteral("90"));
    EXPECT_TRUE(f.Custom->isChecked());
    EXPECT_TRUE(f.EditCustom->isVisible());
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F01 FROM rptgabtable WHERE rptcode = '0010'")).toInt(), 100);

    // Exactly the 99 mm needed: a grid that fills the sheet to its edge is accepted.
    typeInto(f.Field1(1), QStringLiteral("99"));
    sink.clear();
    QTest::mouseClick(f.Toolbar->buttonWidget(3), Qt::LeftButton);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT F01 FROM rptgabtable WHERE rptcode = '0010'")).toInt(), 99);
}

TEST_F(FrmEditRptTest, CopyFrameCopiesAndReturnsToBrowse) {
    frmEditRpt f;
    f.show();
    choose(f, QStringLiteral("0010"));
    // Command1(1) opens the copy frame, which locks the toolbar and the edit area until
    // Command1(2) copies or Command1(3) cancels.
    f.Command1_Click(1);
    EXPECT_FALSE(f.Toolbar->isEnabled());
    EXPECT_FALSE(f.EditArea->isEnabled());
    f.GetVantrelCode->setText(QStringLiteral("0002"));
    f.Command1_Click(2);
    EXPECT_EQ(sink.texts(), QStringList{CodeTakenMessage()});
    EXPECT_FALSE(f.GetVantrel->isHidden()) << "a taken code keeps the frame open";
    f.Command1_Click(3);
    EXPECT_TRUE(f.GetVantrel->isHidden());
    EXPECT_TRUE(f.Command1(1)->isEnabled());
    f.Command1_Click(1);
    EXPECT_EQ(f.GetVantrelCode->text(), QStringLiteral("0002")) << "cancel keeps what was typed";
    f.GetVantrelCode->setText(QStringLiteral("B-10"));
    sink.clear();
    f.Command1_Click(2);
    EXPECT_EQ(sink.texts(), QStringList{CopiedMessage()});
    EXPECT_TRUE(f.GetVantrel->isHidden());
    // A finished copy empties the code box, whereas cancelling kept the text.
    EXPECT_EQ(f.GetVantrelCode->text(), QString());
    EXPECT_EQ(f.Combo(0)->count(), 3);
    EXPECT_TRUE(f.Combo(0)->isEnabled());
    // The copy joins the list as its third code but is not opened: the form is back to browsing
    // with no code chosen.
    EXPECT_EQ(f.Combo(0)->currentText(), QString());
    EXPECT_EQ(f.Toolbar->enabledButtons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(f.Command1(1)->isEnabled());
    // The custom sheet is copied along with the layout: 11 is the value the fixture gave 0010.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = 'B-10'")).toInt(), 11);
}

// The copy panel without the mouse: Enter on the copy button opens it, Enter in the code box
// moves on to "ตกลง", and Enter on the focused "ตกลง" or "ยกเลิก" presses it.
TEST_F(FrmEditRptTest, TheCopyPanelWorksFromTheKeyboard) {
    frmEditRpt f;
    f.resize(1000, 700);
    f.show();
    f.activateWindow();
    // Without an active window focusWidget() would be null and the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    choose(f, QStringLiteral("0010"));
    // The focus is checked right after a key, so each press lets it settle first.
    const auto press = [](QWidget* w, Qt::Key key = Qt::Key_Return) {
        QTest::keyClick(w, key);
        vw::forms::settleFocus();
    };
    const auto focused = [] { return QApplication::focusWidget(); };

    vw::forms::setFocusTo(f.Command1(1));
    vw::forms::settleFocus();
    press(f.Command1(1));
    ASSERT_FALSE(f.GetVantrel->isHidden());
    ASSERT_EQ(focused(), f.GetVantrelCode);
    // Cancel by keys: nothing copied, the typed code kept.
    QTest::keyClicks(f.GetVantrelCode, QStringLiteral("C-20"));
    // Tab goes from the code box to the copy button and on to cancel, passing the copy button
    // without pressing it.
    press(f.GetVantrelCode, Qt::Key_Tab);
    press(f.Command1(2), Qt::Key_Tab);
    ASSERT_EQ(focused(), f.Command1(3));
    press(f.Command1(3));
    EXPECT_TRUE(f.GetVantrel->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable WHERE rptcode = 'C-20'")).toInt(), 0);

    vw::forms::setFocusTo(f.Command1(1));
    vw::forms::settleFocus();
    press(f.Command1(1));
    ASSERT_EQ(focused(), f.GetVantrelCode);
    // The code is not typed again: this copy uses the text that the cancel left in the box.
    EXPECT_EQ(f.GetVantrelCode->text(), QStringLiteral("C-20"));
    press(f.GetVantrelCode);
    ASSERT_EQ(focused(), f.Command1(2));
    press(f.Command1(2));
    EXPECT_EQ(sink.texts(), QStringList{CopiedMessage()});
    EXPECT_TRUE(f.GetVantrel->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable WHERE rptcode = 'C-20'")).toInt(), 1);
    EXPECT_EQ(f.Combo(0)->count(), 3);
}

TEST_F(FrmEditRptTest, ScreenshotWithALayout) {
    // In the faces, font and frame style the program runs with, in the window area of a
    // 1366 x 768 screen.
    const QString sheet = qApp->styleSheet();
    // The style sheet and the font belong to the whole application, so both are kept here and put
    // back at the end for the tests that follow.
    const QFont font = QApplication::font();
    vw::forms::applyFormConventions();
    {
        // The inner block destroys the window, and with it the editor as its child, before the
        // application's look is restored.
        QWidget window;
        window.resize(1366, 718);
        auto* f = new frmEditRpt;
        f->setParent(&window);
        f->setGeometry(0, 0, 1366, 718);
        window.show();
        choose(*f, QStringLiteral("0010"));
        f->Command1_Click(0);
        QApplication::processEvents();  // the layout settles before the grab
        const QString dir = QStringLiteral(VW_DOCS_DIR);
        ASSERT_TRUE(QDir(dir).exists());
        // The picture is written only on request. An ordinary run checks that the preview is drawn
        // without a message and leaves the file alone.
        if (qEnvironmentVariableIsSet("VW_WRITE_SCREENSHOTS")) {
            EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/layout-editor.png")));
        }
        EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    }
    qApp->setStyleSheet(sheet);
    QApplication::setFont(font);
    // Font substitutions are held by QFont for the whole process, so setting the old font back
    // does not remove them.
    for (const QString& name : vw::forms::windowsFaceNames()) QFont::removeSubstitutions(name);
}

}  // namespace

namespace {

TEST_F(FrmEditRptTest, OpensFromTheSettingsFormAndExitShowsItAgain) {
    // Sets the opener through which CMD(2) of the settings form reaches the editor.
    vw::layout_editor::InstallLayoutEditor();
    setSetting(QStringLiteral("expnum4"), 1);  // the login off: the settings form saves
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    vw::settings::FrmConstant* settings = vw::settings::ShowSettingsForm(&area);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->CMD(2)->isEnabled());
    settings->CMD_Click(2);
    auto* editor = qobject_cast<frmEditRpt*>(vw::forms::findMdiChild(&area, QStringLiteral("frmEditRpt")));
    ASSERT_NE(editor, nullptr) << sink.texts().join(u'|').toStdString();
    // The settings form is hidden, not closed, while the editor is open, so the same object can be
    // shown again on exit.
    EXPECT_FALSE(settings->isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(vw::forms::subWindowOf(editor)->isMaximized());
    editor->Toolbar_ButtonClick(5);
    // A form given to deleteLater() stays alive until its deferred delete event is delivered. No
    // event loop runs here to do that, so the event is sent by hand before looking for the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vw::forms::findMdiChild(&area, QStringLiteral("frmEditRpt")), nullptr);
    EXPECT_TRUE(settings->isVisible());
    // The opener is static and would otherwise still be set for later tests.
    vw::settings::FrmConstant::layoutEditorOpener() = nullptr;
}

TEST_F(FrmEditRptTest, ALayoutMadeInTheEditorCanBeChosenOnceExitShowsTheSettings) {
    vw::layout_editor::InstallLayoutEditor();
    setSetting(QStringLiteral("expnum4"), 1);
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    vw::settings::FrmConstant* settings = vw::settings::ShowSettingsForm(&area);
    ASSERT_NE(settings, nullptr);
    QApplication::processEvents();
    // The list is already filled before the editor opens, so finding 0003 afterwards shows that it
    // was read again.
    ASSERT_EQ(settings->Combo(2)->findText(QStringLiteral("0003")), -1);
    QTest::mouseClick(settings->CMD(2), Qt::LeftButton);
    auto* editor = qobject_cast<frmEditRpt*>(vw::forms::findMdiChild(&area, QStringLiteral("frmEditRpt")));
    ASSERT_NE(editor, nullptr) << sink.texts().join(u'|').toStdString();
    QTest::mouseClick(editor->Toolbar->buttonWidget(1), Qt::LeftButton);
    QTest::mouseClick(editor->Command1(0), Qt::LeftButton);  // the batch has a row: the list comes
    ASSERT_EQ(editor->Combo(1)->count(), 20);
    typeInto(editor->Field(0), QStringLiteral("DCODE"));
    QTest::mouseClick(editor->Toolbar->buttonWidget(3), Qt::LeftButton);
    QTest::mouseClick(editor->Toolbar->buttonWidget(5), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(settings->isVisible());
    EXPECT_NE(settings->Combo(2)->findText(QStringLiteral("0003")), -1);
    // 0002 and 0010 from the fixture, and the new 0003.
    EXPECT_EQ(settings->Combo(2)->count(), 3);
    // 0001 is not one of the stored layouts, yet refilling the list keeps it as the text of the
    // box.
    EXPECT_EQ(settings->Combo(2)->currentText(), QStringLiteral("0001")) << "the stored default code";
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    vw::settings::FrmConstant::layoutEditorOpener() = nullptr;
}

}  // namespace
