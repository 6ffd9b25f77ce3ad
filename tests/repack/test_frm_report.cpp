// The repack report dialog's widgets wired to its rules: picks, searches, the run and exit.
#include "repack_fixture.h"

#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/printing/printers.h"
#include "platform/report/report_preview.h"
#include "repack/frm_report.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QPixmap>
#include <QTest>

using namespace vw::repack;
using vw::forms::setBoxText;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Every text the laid-out report draws, page after page.
QStringList drawnTexts(const vw::report::LaidOutReport& r) {
    QStringList out;
    // Only text operations are collected, in drawing order; lines and other shapes would have no
    // text to compare.
    for (const auto& page : r.pages)
        for (const auto& op : page)
            if (op.kind == vw::report::DrawOp::Text) out << op.text;
    return out;
}

}  // namespace

// Opens the dialog only when a test calls make(), so that drugs, batches and settings changed
// before that call are what the dialog loads. Its handlers are mostly called directly, and keys
// are used where the focus path itself is tested.
class ReportFormTest : public RepackTest {
protected:
    frmReport* make() {
        form = new frmReport;
        form->show();
        vw::forms::settleFocus();
        return form;
    }
    // The pick handler takes the current row of Data1, so the move has to come first. Settling the
    // focus afterwards lets a focus change asked for by the pick take effect before a test reads
    // it.
    void pickRow(int row) {
        form->Data1->moveTo(row);
        form->DBGrid1_RowPick();
        vw::forms::settleFocus();
    }
    QStringList listedCodes() const {
        QStringList out;
        for (int r = 0; r < form->Data1->recordCount(); ++r) out << form->DBGrid1->cellText(r, 0);
        return out;
    }
    // Only the code, the lot and the packing date vary. Production stays 25670101 and expiry
    // 25680101, so the chosen date kind decides whether a batch falls in a range. Dates are year,
    // month, day texts in Buddhist years, 543 ahead: 2567 is 2024.
    void batch(const char* code, const char* lot, const char* pack) {
        db.execute(QStringLiteral("INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                                  "dproduce, dpack, dexp, dusername, dexpand1) VALUES (?, '083000', ?, 1, 100, ?, 10, 10, "
                                  "'25670101', ?, '25680101', 'somchai', 'เม็ด')"),
                   {u8(code), u8("ยา ") + u8(code), u8(lot), u8(pack)});
    }
    // A QPointer turns null when the dialog is deleted, so a test can still ask about it after the
    // exit button.
    QPointer<frmReport> form;
};

TEST_F(ReportFormTest, LoadsWithEmptyBoxesTheFirstDateKindAndEveryDrug) {
    make();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(form->objectName(), QStringLiteral("frmReport"));
    EXPECT_EQ(form->windowTitle(), u8("พิมพ์รายงานการแบ่งบรรจุ"));
    EXPECT_FALSE(form->controlBox());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    // Target 0 means that the next pick fills Text(0), the first code; 1 means Text(1), the last
    // code.
    EXPECT_EQ(form->PickTarget, 0);
    EXPECT_TRUE(form->Option1(0)->isChecked());
    EXPECT_EQ(form->dateKind(), ReportDateKind::Produce);
    for (int i : {0, 1, 2, 3}) EXPECT_TRUE(form->Text(i)->text().isEmpty());
    // An empty date box shows its mask, so it is compared with the underscores and not with an
    // empty text.
    EXPECT_EQ(form->Ed(0)->text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(form->Ed(0)->toolTip(), u8("ใส่วันที่เป็นปีพ.ศ."));
    EXPECT_EQ(form->Text(0)->maxLength(), 20);
    // Every drug in the table's order.
    EXPECT_EQ(listedCodes(), (QStringList{u8("A1"), u8("A12"), u8("B7")}));
    EXPECT_EQ(form->DBGrid1->columnCaption(2), u8("จำนวนต่อหน่วยใหญ่"));
    EXPECT_EQ(form->DBGrid1->cellText(0, 2), QStringLiteral("1,000.00"));
    // These are object names looked up as plain strings; "Text(0)" is the whole name, not a call.
    for (const char* name : {"Toolbar1", "Text(0)", "Text(3)", "Ed(1)", "Option1(2)", "Frame2", "Frame1(3)", "Label1(5)",
                             "Line1(1)", "DBGrid1", "Data1"})
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form->Toolbar1->toolTipOf(2), u8("พิมพ์รายงานออกเครื่องพิมพ์"));
}

TEST_F(ReportFormTest, TwoPicksFillTheFirstAndLastCodeAndLeadOnToTheFirstDate) {
    make();
    pickRow(1);
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("A12"));
    // The target alternates: the first pick moves it from 0 to 1, the second back to 0. Only the
    // second pick sends the focus on to the date.
    EXPECT_EQ(form->PickTarget, 1);
    pickRow(2);
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("B7"));
    EXPECT_EQ(form->PickTarget, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(0));
    // A third pick fills the first code again.
    pickRow(0);
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("A1"));
    // The last code keeps B7, since a pick writes only the box its target names.
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("B7"));

    // Focusing the last code first makes the next pick fill it.
    form->Text(1)->setFocus();
    vw::forms::settleFocus();
    EXPECT_EQ(form->PickTarget, 1);
    pickRow(0);
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("A1"));
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(0));
    // The search boxes leave the target as it is.
    form->Text(0)->setFocus();
    vw::forms::settleFocus();
    form->Text(2)->setFocus();
    vw::forms::settleFocus();
    EXPECT_EQ(form->PickTarget, 0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(ReportFormTest, SearchesFilterTheDrugsByCodeOrNamePrefix) {
    // One code in lower case and one with an underscore, to show that case is ignored and that SQL
    // wildcards have no effect.
    drug("a5", "ยาน้ำเชื่อม", 1, 1, "ขวด", "");
    drug("A_9", "ยา_พิเศษ", 1, 1, "ขวด", "");
    make();
    setBoxText(form->Text(2), QStringLiteral("a"));
    EXPECT_EQ(listedCodes(), (QStringList{u8("A1"), u8("A12"), u8("a5"), u8("A_9")}));
    // Only the search typed last filters. B7 is listed below although the code search still holds
    // "a", so the two conditions are not combined.
    setBoxText(form->Text(3), u8("ยาน้ำ"));
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("a"));  // the other search keeps its text
    // By name, in Thai dictionary order: the leading vowels do not count, so แก้ไอ (ก) comes
    // before เชื่อม (ช).
    EXPECT_EQ(listedCodes(), (QStringList{u8("B7"), u8("a5")}));
    // Every character is literal: "_" is no wildcard.
    setBoxText(form->Text(2), QStringLiteral("A_"));
    EXPECT_EQ(listedCodes(), (QStringList{u8("A_9")}));
    setBoxText(form->Text(2), QString());
    // An empty search lists everything again: the three drugs of the fixture and the two added
    // here.
    EXPECT_EQ(listedCodes().size(), 5);
    // A code box does not search.
    setBoxText(form->Text(0), QStringLiteral("B"));
    EXPECT_EQ(listedCodes().size(), 5);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// "แสดงทางผลพิมพ์จอภาพ" shows the report in its window; "พิมพ์รายงานออกเครื่องพิมพ์" prints it
// through the print dialog, offered first on the ordinary printer of the settings.
TEST_F(ReportFormTest, ShowPutsTheSelectedBatchesInTheReportWindowAndPrintAsksThePrintDialog) {
    // With codes A1 to O'1 and packing dates in 2567, LOTIN and LOTQUOTE are inside, LOTOUT fails
    // by its 2566 packing date and LOTPAST by its code. The apostrophe in O'1 and in the hospital
    // name would break a query or formula that did not quote it.
    batch("A1", "LOTIN", "25670301");
    batch("A1", "LOTOUT", "25660301");
    batch("O'1", "LOTQUOTE", "25670301");
    batch("Z9", "LOTPAST", "25670301");
    db.execute(QStringLiteral("UPDATE constant SET hospitalname = ?"), {u8("โรงพยาบาล 'ทดสอบ'")});
    db.execute(QStringLiteral("DELETE FROM setprinter"));
    // The delivered rows are deleted first, so this single row decides which printer is offered.
    // The two names differ to show that printer1 is the one used.
    db.execute(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES ('Sticker_Q', 'Office_Q')"));
    make();
    setBoxText(form->Text(0), QStringLiteral("A1"));
    setBoxText(form->Text(1), QStringLiteral("O'1"));
    form->Ed(0)->setText(QStringLiteral("01/01/2567"));
    form->Ed(1)->setText(QStringLiteral("31/12/2567"));
    // Selects by packing date. By production date LOTOUT would be inside as well, since every
    // batch here was produced on 25670101.
    form->Option1(1)->setChecked(true);
    form->Toolbar1_ButtonClick(1);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_NE(form->Rpt.window(), nullptr);
    EXPECT_TRUE(form->Rpt.window()->isVisible());
    EXPECT_TRUE(sink.printRequests.empty());
    EXPECT_EQ(form->Rpt.ReportFileName, folder.file(QStringLiteral("pack001.rpt")));
    const QStringList texts = drawnTexts(*form->Rpt.lastReport());
    for (const char* s : {"LOTIN", "LOTQUOTE", "โรงพยาบาล 'ทดสอบ'", "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567"})
        EXPECT_TRUE(texts.contains(u8(s))) << s;
    EXPECT_FALSE(texts.contains(QStringLiteral("LOTOUT")));
    EXPECT_FALSE(texts.contains(QStringLiteral("LOTPAST")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("O'1"));
    form->Rpt.window()->close();

    // Printed with another date kind: by expiry, LOTOUT's 2568 expiry is inside.
    form->Option1(2)->setChecked(true);
    form->Ed(0)->setText(QStringLiteral("01/01/2568"));
    form->Ed(1)->setText(QStringLiteral("31/01/2568"));
    const QString pdf = folder.file(QStringLiteral("printed.pdf"));
    // Scripts the answer of the print dialog before the button is clicked, because the click runs
    // the dialog to its end. The output goes to a PDF in the temporary folder.
    sink.scriptPrint(QString(), pdf);
    form->Toolbar1_ButtonClick(2);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_EQ(sink.printRequests.size(), 1u);
    EXPECT_EQ(sink.printRequests[0].printerName, QStringLiteral("Office_Q"));
    EXPECT_EQ(sink.printRequests[0].pageCount, form->Rpt.lastPageCount());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    const QStringList again = drawnTexts(*form->Rpt.lastReport());
    EXPECT_TRUE(again.contains(QStringLiteral("LOTOUT")));
    // Both batches expire on 25680101, the first day of the range, so the lower bound is
    // inclusive.
    EXPECT_TRUE(again.contains(QStringLiteral("LOTIN")));
    // The window that carried the report to the printer is gone; the dialog stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->Rpt.window(), nullptr);
    EXPECT_TRUE(form->isVisible());

    // Cancelled in the print dialog: nothing printed, nothing said.
    sink.clear();
    // The test scripts no print answer after the clear, and that is how a cancelled dialog is
    // played here.
    form->Toolbar1_ButtonClick(2);
    EXPECT_EQ(sink.printRequests.size(), 1u);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    form->Toolbar1_ButtonClick(3);
    QApplication::processEvents();
    // isNull() is asked first: if the exit deleted the dialog, the second half is not evaluated
    // and nothing is called through a null pointer.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(ReportFormTest, APartlyTypedDateIsRefusedWithAMessageAndRunsNothing) {
    make();
    setBoxText(form->Text(0), QStringLiteral("A1"));
    setBoxText(form->Text(1), QStringLiteral("B7"));
    form->Ed(0)->setText(QStringLiteral("01/01/2567"));
    form->Ed(1)->setText(QStringLiteral("31/1_/____"));
    form->Toolbar1_ButtonClick(1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().contains(u8("วันที่สุดท้ายใส่ไม่ครบ")));
    EXPECT_EQ(form->Rpt.window(), nullptr);
    // No report was laid out at all, so the date check comes before the engine is run.
    EXPECT_EQ(form->Rpt.lastReport(), nullptr);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(1));
    EXPECT_EQ(form->Ed(1)->text(), QStringLiteral("31/1_/____"));  // kept for correcting

    // A date that is not on the calendar, in either box and from either button, as the repack
    // screens refuse it.
    for (int button : {1, 2})
        for (int box : {0, 1}) {
            sink.clear();
            form->Ed(0)->setText(box == 0 ? QStringLiteral("31/02/2567") : QStringLiteral("01/01/2567"));
            // 2566 is 2023, not a leap year, so 29 February does not exist in it.
            form->Ed(1)->setText(box == 1 ? QStringLiteral("29/02/2566") : QStringLiteral("31/12/2567"));
            form->Toolbar1_ButtonClick(button);
            ASSERT_EQ(sink.count(), 1) << button << box;
            // If the rule accepted the date, value_or would give an empty text, and the comparison
            // would fail instead of reading an empty optional.
            EXPECT_EQ(sink.texts().front(), RefusedDateText(form->Ed(box)->text()).value_or(QString()));
            EXPECT_TRUE(sink.printRequests.empty());
            EXPECT_EQ(form->Rpt.lastReport(), nullptr);
            vw::forms::settleFocus();
            EXPECT_EQ(QApplication::focusWidget(), form->Ed(box));
        }

    // No first date below a last one.
    sink.clear();
    form->Ed(0)->setText(QString());
    form->Ed(1)->setText(QStringLiteral("31/12/2567"));
    form->Toolbar1_ButtonClick(1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().contains(u8("กรุณาใส่วันที่เริ่มต้น")));
    EXPECT_EQ(form->Rpt.lastReport(), nullptr);

    // Both empty runs, as the boxes stand.
    sink.clear();
    form->Ed(1)->setText(QString());
    form->Toolbar1_ButtonClick(1);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_NE(form->Rpt.lastReport(), nullptr);
    // The range line of the report repeats the masks of the empty boxes as they are.
    EXPECT_TRUE(drawnTexts(*form->Rpt.lastReport()).contains(u8("ช่วงวันที่ __/__/____ ถึง __/__/____")));
}

TEST_F(ReportFormTest, AMissingReportFileIsTheEnginesMessage) {
    // The report's file name is read from the settings, and no file of this name is expected in
    // the folder. Both dates below are valid, so the date check cannot be what stops the run.
    db.execute(QStringLiteral("UPDATE constant SET vantrelrpt = 'pack009.rpt'"));
    make();
    form->Ed(0)->setText(QStringLiteral("01/01/2567"));
    form->Ed(1)->setText(QStringLiteral("31/12/2567"));
    form->Toolbar1_ButtonClick(1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("pack009.rpt"))) << sink.texts().front().toStdString();
    EXPECT_EQ(form->Rpt.window(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ReportFormTest, EnterMovesOnFromTheBoxes) {
    make();
    form->Text(0)->setFocus();
    vw::forms::settleFocus();
    // The key goes to the named box and the focus is settled before the next one, because each
    // Enter is judged by where the focus stands afterwards. The path is Text(0), Text(1), Ed(0),
    // Ed(1).
    QTest::keyClick(form->Text(0), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Text(1));
    QTest::keyClick(form->Text(1), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(0));
    QTest::keyClick(form->Ed(0), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(1));
}

// The drug list by keys alone: a search, Enter on to the list, Down, and Enter picks the drug as
// a click does; the second pick leads on to the first date.
TEST_F(ReportFormTest, EnterOnTheDrugListPicksTheCurrentDrug) {
    make();
    form->activateWindow();
    // Key and focus tests need an active window, since otherwise focusWidget() may stay null. The
    // wait lasts two seconds at most.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 2000));
    form->Text(2)->setFocus();
    vw::forms::settleFocus();
    QTest::keyClicks(form->Text(2), QStringLiteral("A"));
    for (int i = 0; i < 2; ++i) {
        // Each Enter is sent to whichever widget has the focus at that moment, so the loop follows
        // the dialog's own path from the code search to the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        vw::forms::settleFocus();
    }
    ASSERT_EQ(QApplication::focusWidget(), form->DBGrid1);
    EXPECT_EQ(listedCodes(), (QStringList{u8("A1"), u8("A12")}));
    QTest::keyClick(form->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(form->Text(0)->text(), QString());  // moving picks nothing
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("A12"));
    EXPECT_EQ(form->PickTarget, 1);
    // After the first pick the focus stays on the list, so the last code can be picked with the
    // arrows without leaving it.
    EXPECT_EQ(QApplication::focusWidget(), form->DBGrid1);
    QTest::keyClick(form->DBGrid1, Qt::Key_Up);
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("A1"));
    EXPECT_EQ(QApplication::focusWidget(), form->Ed(0));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(ReportFormTest, TheReportsMenuOpensTheDialogModalAtEveryLevel) {
    vw::printing::FakePrinterSystem printers;
    vw::printing::ScopedPrinterSystem usePrinters(printers);
    vw::shell::ResetShellState();
    vw::shell::SetApplicationEnder([] {});
    auto& screens = vw::shell::frmMain::screens();
    screens[QStringLiteral("frmReport")] = [](vw::shell::frmMain& w) { ShowReportForm(&w); };
    db.execute(QStringLiteral("UPDATE constant1 SET expnum4 = 0"));  // the login on
    for (int level : {0, 1, 2}) {
        // Set before the main window is built, so that a new window starts at each of the levels
        // 0, 1 and 2.
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        {
            vw::shell::frmMain main;
            main.show();
            QAction* item = main.item(QStringLiteral("Sub2(0)"));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), u8("รายงานยาแบ่งบรรจุ"));
            ASSERT_TRUE(item->isEnabled()) << level;
            item->trigger();
            QApplication::processEvents();
            // The dialog is found as a child of the main window, yet isWindow() below has to hold:
            // it has a parent but is a window of its own.
            auto* dialog = main.findChild<frmReport*>(QStringLiteral("frmReport"));
            ASSERT_NE(dialog, nullptr) << level;
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->isWindow());
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(dialog->Data1->recordCount(), 3);
            // The pointer turns null only when the dialog is destroyed, so this tells a real exit
            // from mere hiding, which would leave a hidden dialog under the main window after
            // every opening.
            QPointer<frmReport> gone(dialog);
            dialog->Toolbar1_ButtonClick(3);
            QApplication::processEvents();
            EXPECT_TRUE(gone.isNull());
        }
        QApplication::processEvents();
    }
    // The map of screens is shared by all main windows, so the entry is taken out again once the
    // last level is done.
    screens.erase(QStringLiteral("frmReport"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(ReportFormTest, Renders) {
    vw::forms::applyFormConventions();
    drug("C100", "ยาแก้แพ้ชนิดเม็ดเคลือบฟิล์ม", 100, 10, "เม็ด", "");
    make();
    pickRow(0);
    // Row 3 is the drug C100 added above; it follows the three drugs of the fixture.
    pickRow(3);
    form->Ed(0)->setText(QStringLiteral("01/01/2567"));
    form->Ed(1)->setText(QStringLiteral("31/12/2567"));
    form->Option1(1)->setChecked(true);
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_FALSE(shot.isNull());
    // The picture is always drawn and checked, but written to disk only when the variable names a
    // folder.
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("repack-report-dialog.png"))));
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}
