// The extended repack screen's widgets wired to its rules: load, captions, commands on the
// picked record, the missing drug, and a print run to PDF.
#include "sticker_fixture.h"

#include "pdf_reader.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/preview_box.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "platform/forms/form.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "schema_and_helpers/date_texts.h"
#include "settings/caption_slots.h"
#include "sticker_print/print_panel.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using namespace vw::repack_ext;
using vw::forms::setBoxText;
using vwtest::sticker::StickerTest;

namespace {

// Tests write settings and records by SQL, open the screen with make(), act on it through pick()
// and the toolbar handlers, and then compare the widgets with what the tables hold. Messages go to
// sink, which records their texts and gives the answers scripted beforehand, so a script must be
// set before the action that asks. Settings and captions must be stored before make(), because the
// screen reads them as it loads.
class ExtForm : public StickerTest {
protected:
    // The base set-up comes first, since the statements after it need its tables. The unit list
    // gets a blank and a null row on purpose: the load test expects both to be left out. The
    // description given to drug B7 is the text the print test later looks for on paper.
    void SetUp() override {
        StickerTest::SetUp();
        sql(QStringLiteral("UPDATE Constant1 SET ExpNum2 = 1"));
        sql(QStringLiteral("INSERT INTO generaltable (exptext0) VALUES ('เม็ด'), ('ขวด'), (' '), (NULL)"));
        addDrug(QStringLiteral("B7"), QString(), QStringLiteral("SYRUP-DESC"), QStringLiteral("เขย่าขวด"));
    }
    // The screen goes before the base class takes down what it works on. A test that never calls
    // make() leaves the pointer null, and deleting null does nothing.
    void TearDown() override {
        delete form;
        StickerTest::TearDown();
    }
    // The record is inserted directly, without the rules of the screen. The four values are bound
    // in the order of the columns, code, time, lot and packing date, which is not the order of the
    // parameters. The stored packs are 12, although 2 x 1000 / 10 would give 200, so a test can
    // tell a stored figure from a computed one.
    qint64 record(const QString& code, const QString& lot, const QString& pack, const QString& time = "080000") {
        sql(QStringLiteral("INSERT INTO vantrelext (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                           "dproduce, dpack, dexp, dusername, dexpand1, text01, text02) VALUES (?, ?, 'ชื่อ', 2, 1000, "
                           "?, 10, 12, '25670101', ?, '25690101', 'somchai', 'เม็ด', 'หมายเหตุแรก', 'n2')"),
            {code, time, lot, pack});
        // SQLite gives the id of the latest insert on the connection, so no other insert may come
        // between. Tests keep this id because it still names the record after the list has been
        // filtered or sorted.
        return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // formActivate is called directly, so a test doesn't have to wait for the window system to
    // activate the window. Call make() once per test: a second call would overwrite the only
    // pointer to the first screen.
    frmVantrelExt* make() {
        form = new frmVantrelExt;
        form->resize(1100, 760);
        form->show();
        form->formActivate();
        return form;
    }
    // Moving the list only changes its current row; the row pick is what loads the record into the
    // boxes and makes it the one that save and delete act on. Rows count from 0 in order of
    // packing date.
    void pick(int row) {
        form->Data->moveTo(row);
        form->DBGrid1_RowPick();
    }
    // The enabled buttons show which state the screen is in: 1 and 5 while browsing, 3 and 4 while
    // adding, and 2, 3, 4 and 6 with a record picked. In these tests 1 starts a record, 2 deletes,
    // 3 saves and 6 prints.
    std::vector<int> buttons() const { return form->Toolbar->enabledButtons(); }
    // Reads the table and not the box, so it shows what was really written. A record that is gone
    // gives an empty string.
    QString lotOf(qint64 rowId) {
        return scalar(QStringLiteral("SELECT dlotno FROM vantrelext WHERE rowid = ?"), {rowId}).toString();
    }
    frmVantrelExt* form = nullptr;
};

}  // namespace

TEST_F(ExtForm, LoadsInBrowseWithItsListsAndCaptions) {
    sql(QStringLiteral("UPDATE Constant1 SET ExpNum3 = 120, ExpText2 = '0099'"));
    // The record with the later packing date is inserted first. Finding PARA500 on the last row
    // therefore proves that the list is sorted by date and not by insertion.
    record(QStringLiteral("PARA500"), QStringLiteral("L2"), QStringLiteral("25670120"));
    record(QStringLiteral("B7"), QStringLiteral("L1"), QStringLiteral("25670110"));
    vw::settings::SlotTexts t;
    for (auto& s : t) s = QStringLiteral("ป้าย");
    // Slots 2 and 5 are left blank, with two spaces and with one. They belong to Text(2) and
    // Text(6), the boxes expected to be switched off further down.
    t[2] = QStringLiteral("  ");
    t[5] = QStringLiteral(" ");
    vw::settings::StoreCaptions(db(), t);
    make();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ลงข้อมูล Vantrel อื่นๆ"));
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    // While browsing, the whole entry frame is disabled, and so is everything in it. The caption
    // checks below therefore ask isEnabledTo the frame, which tells a box switched off by its own
    // caption from one that is off because of the frame.
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->renderer.PreviewScale, 120);
    EXPECT_EQ(form->CountPrint->codeList()->currentText(), QStringLiteral("0099"));  // print method 2
    QStringList units;
    // Four rows were put into the unit table and two come back: the blank and the null are
    // dropped, and the rest are sorted, not kept in the order of insertion.
    for (int i = 0; i < form->Combo(9)->count(); ++i) units << form->Combo(9)->itemText(i);
    EXPECT_EQ(units, (QStringList{QStringLiteral("ขวด"), QStringLiteral("เม็ด")}));
    // The list by packing date, on its last row.
    EXPECT_EQ(form->Data->recordCount(), 2);
    EXPECT_EQ(form->Data->currentRow(), 1);
    EXPECT_EQ(form->Data->recordset().value(QStringLiteral("dcode")).toString(), QStringLiteral("PARA500"));
    // Captions: the blank ones switch their boxes off and empty their labels.
    EXPECT_FALSE(form->Text(2)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->Label1(2)->text(), QString());
    EXPECT_FALSE(form->Text(6)->isEnabledTo(form->datavantrel));
    EXPECT_TRUE(form->Text(18)->isEnabledTo(form->datavantrel));
    EXPECT_EQ(form->Label1(16)->text(), QStringLiteral("ป้าย"));
    // These are object names, parentheses and index included. Renaming a widget breaks any lookup
    // by name without a compile error, which this loop would show.
    for (const char* name : {"Toolbar", "datavantrel", "Text(0)", "Text(7)", "Text(8)", "Text(18)", "Ed(2)", "Combo(9)",
                             "sText(3)", "DBGrid1", "SelData", "DBGrid2", "Command1", "Command2", "Label1(28)", "Frame2",
                             "CountPrint", "Combo1", "Text(10)", "Preview1", "Status"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ExtForm, SaveAndDeleteActOnThePickedRecordWhateverASearchMadeCurrent) {
    const qint64 a = record(QStringLiteral("PARA500"), QStringLiteral("LA"), QStringLiteral("25670101"));
    const qint64 b = record(QStringLiteral("B7"), QStringLiteral("LB"), QStringLiteral("25670102"));
    make();
    // Row 0 is PARA500 because its packing date is a day earlier. From here on that record is the
    // picked one, whatever the list does.
    pick(0);  // PARA500
    EXPECT_EQ(buttons(), (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(form->Text(4)->text(), QStringLiteral("LA"));
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("2.00"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("ชื่อ"));  // the record's, not the drug's
    // A drug name longer than the 20 characters typed is filled whole.
    const QString longName = QStringLiteral("ยาน้ำแก้ไอสำหรับเด็กชนิดหวาน 60 มล.");
    sql(QStringLiteral("UPDATE pharm SET dname = ? WHERE dcode = 'B7'"), {longName});
    // Changing the code looks up the drug and fills in its name at once, without the box being
    // left.
    setBoxText(form->Text(0), QStringLiteral("B7"));
    EXPECT_EQ(form->Text(1)->text(), longName);
    setBoxText(form->Text(0), QStringLiteral("PARA500"));
    // Going back to PARA500 fills in the drug's name again, so the record's own name is put back
    // by hand. The search by name further down counts on finding it in both records.
    setBoxText(form->Text(1), QStringLiteral("ชื่อ"));
    setBoxText(form->sText(2), QStringLiteral("B"));          // the list now stands on B7
    // A second activation, as when the user comes back to the window, must not lose the picked
    // record or move it to the row the search made current.
    form->formActivate();
    setBoxText(form->Text(4), QStringLiteral("LA-2"));
    // The current row is now B7 but the picked record is PARA500. A save that took its target from
    // the list would write LA-2 into the wrong record, which the two lot checks below would catch.
    form->Toolbar_ButtonClick(3);
    EXPECT_EQ(lotOf(a), QStringLiteral("LA-2"));
    EXPECT_EQ(lotOf(b), QStringLiteral("LB"));
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_EQ(form->Text(4)->text(), QString());
    EXPECT_EQ(form->sText(2)->text(), QString());

    // The save has cleared the search, so both records are listed again and B7 is back on row 1.
    pick(1);  // B7
    // Both records carry this name, so the search keeps both. Moving to row 0 then puts the list
    // on PARA500 while B7 stays picked, the opposite case to the save above.
    setBoxText(form->sText(3), QStringLiteral("ชื่"));
    form->Data->moveTo(0);
    // The deletion asks first, so the Yes must be waiting before the button is clicked.
    sink.script({vw::MsgAnswer::Yes});
    form->Toolbar_ButtonClick(2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext WHERE rowid = ?"), {b}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext WHERE rowid = ?"), {a}).toInt(), 1);
}

TEST_F(ExtForm, ARefusedSaveKeepsTheStateAndWhatWasTyped) {
    make();
    form->Toolbar_ButtonClick(1);
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    // Saving without a drug code stops at the first check with this one message.
    form->Toolbar_ButtonClick(3);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาป้อนรหัสยาด้วย")});
    EXPECT_FALSE(form->datavantrel->isEnabled());
    sink.clear();
    // After that refusal the entry frame is expected to be off, so the test switches it on itself
    // before it goes on filling boxes.
    form->datavantrel->setEnabled(true);
    setBoxText(form->Text(0), QStringLiteral("PARA500"));
    // Here the code is valid and the lot is what makes the save fail. The note in Text(11) is
    // there to show that text in other boxes survives the failure.
    setBoxText(form->Text(4), QString(60, u'L'));  // longer than the lot column
    setBoxText(form->Text(11), QStringLiteral("typed note"));
    form->Toolbar_ButtonClick(3);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(), 0);
    // The screen must stay in the add state after the failure. If it fell back to browsing, the
    // corrected lot below could not be saved with a second click.
    EXPECT_EQ(form->state(), State::Add);
    EXPECT_EQ(buttons(), (std::vector<int>{3, 4}));
    EXPECT_EQ(form->Text(11)->text(), QStringLiteral("typed note"));
    setBoxText(form->Text(4), QStringLiteral("L1"));
    sink.clear();
    form->Toolbar_ButtonClick(3);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // No condition is needed: the table was empty after the refused save, so this is the one
    // record that the second attempt wrote.
    EXPECT_EQ(scalar(QStringLiteral("SELECT text01 FROM vantrelext")).toString(), QStringLiteral("typed note"));
    // The user name is written as a single space and not as null, the same form that an empty text
    // box is stored in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT dusername FROM vantrelext")).toString(), QStringLiteral(" "));
}

TEST_F(ExtForm, ARecordWhoseDrugIsGoneIsOfferedForDeletion) {
    record(QStringLiteral("GONE"), QStringLiteral("L9"), QStringLiteral("25670101"));
    record(QStringLiteral("PARA500"), QStringLiteral("L1"), QStringLiteral("25670102"));
    make();
    // Picking the row raises two messages in turn, and both answers must be scripted first. With
    // both answered Ok, the record is deleted.
    sink.script({vw::MsgAnswer::Ok, vw::MsgAnswer::Ok});
    pick(0);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext WHERE dcode = 'GONE'")).toInt(), 0);
    // After the deletion nothing is picked any more: the buttons are those of browsing, the boxes
    // are empty and the list has been read again with one record left.
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    EXPECT_EQ(form->Text(4)->text(), QString());
    EXPECT_EQ(form->Data->recordCount(), 1);
}

TEST_F(ExtForm, PrintRunToPdfCarriesTheStoredBatchRows) {
    // The test reads the printed PDFs back with outside tools. Without them it is skipped, not
    // failed.
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    // A six-sticker sheet with the lot, the first note and the description.
    addLayout(QStringLiteral("S6"), {{1, QStringLiteral("dlotno"), 1, 1, 2, 1, 20, 4, 9},
                                     {2, QStringLiteral("text01"), 1, 1, 2, 6, 38, 4, 8},
                                     {3, QStringLiteral("dexpand2"), 1, 1, 2, 11, 38, 4, 8}});
    addSheet(QStringLiteral("S6"), 3);
    // With Y here the print goes straight to the print panel and the preview stays hidden; the
    // test of the bad layout uses N and expects the preview to be visible. ExpText2 names the
    // sheet just added.
    sql(QStringLiteral("UPDATE Constant1 SET ExpText1 = 'Y', ExpText2 = 'S6'"));
    record(QStringLiteral("B7"), QStringLiteral("LOT-B7"), QStringLiteral("25670101"));
    make();
    pick(0);
    // Whole sheets come from integer division plus one: 8 / 6 = 1, plus 1 gives 2. An exact
    // multiple also gets the extra sheet, so the 12 packs stored by record() make 3. The count is
    // taken from the box, not from the stored record.
    setBoxText(form->Text(6), QStringLiteral("8"));  // 8 / 6 + 1: two sheets
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(buttons(), (std::vector<int>{1, 5}));
    ASSERT_TRUE(form->CountPrint->isVisible());
    EXPECT_FALSE(form->Preview1->isVisible());
    EXPECT_EQ(form->CountPrint->countBox()->text(), QStringLiteral("2"));
    // The batch table holds one row per sheet, not one per sticker; the six stickers of a sheet
    // all come from the same row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt(), 2);
    // The stored record is unchanged by the typed packs.
    EXPECT_EQ(scalar(QStringLiteral("SELECT dvantrelok FROM vantrelext")).toDouble(), 12);

    // The printer puts the number of the document in place of %1, so the two sheets become
    // ext1.pdf and ext2.pdf.
    vw::printing::PdfPrinterObject pdf(folder.file(QStringLiteral("ext%1.pdf")));
    // The panel receives a function that returns a reference to the local printer object, so the
    // print command has to run while that object is still in scope. The path of the ini file is
    // also moved into the test's folder, which keeps the panel away from settings outside it.
    form->CountPrint->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
    form->CountPrint->setIniPath(folder.file(QStringLiteral("vantrelw.ini")));
    form->CountPrint->Command_Click(0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_EQ(pdf.documentsEnded(), 2);
    // The texts to look for are read from the batch row, so the pages are compared with what was
    // stored for printing. The two asserts then tie the row itself to the record and the drug.
    auto row = db().openRecordset(QStringLiteral("printpackext"));
    const QString lot = row.value(QStringLiteral("dlotno")).toString();
    const QString note = row.value(QStringLiteral("text01")).toString();
    const QString desc = row.value(QStringLiteral("dexpand2")).toString();
    ASSERT_EQ(lot, QStringLiteral("LOT-B7"));
    ASSERT_EQ(desc, QStringLiteral("SYRUP-DESC"));
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const auto words = vwtest::pdfWords(folder.file(QStringLiteral("ext%1.pdf").arg(sheet)));
        int lots = 0, notes = 0, descs = 0;
        for (const auto& w : words) {
            // Each comparison adds 1 or 0. Only a whole word that equals the stored text counts,
            // so a lot number cut short or split on the page would bring the total below six.
            lots += w.text == lot;
            notes += w.text == note;
            descs += w.text == desc;
        }
        EXPECT_EQ(lots, 6) << sheet;
        EXPECT_EQ(notes, 6) << sheet;
        EXPECT_EQ(descs, 6) << sheet;
    }
}

TEST_F(ExtForm, APreviewOfALayoutTheRendererCannotPlaceSaysSoOnce) {
    // The first item names a column that doesn't exist and the second a real one. The lot must
    // still be drawn, and the bad item reported once for the whole preview, not once for every
    // sticker.
    addLayout(QStringLiteral("BAD"), {{1, QStringLiteral("nosuchcolumn")}, {2, QStringLiteral("dlotno")}});
    addSheet(QStringLiteral("BAD"), 2);
    sql(QStringLiteral("UPDATE Constant1 SET ExpText1 = 'N', ExpText2 = 'BAD'"));
    record(QStringLiteral("B7"), QStringLiteral("LOT-B7"), QStringLiteral("25670101"));
    make();
    pick(0);
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(form->Preview1->isVisible());
    EXPECT_TRUE(form->CountPrint->isVisible());
    // Type-2 corners of this screen's preview: the second sticker 48 mm across.
    const auto* second = form->Preview1->label(20 + 2);
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->caption(), QStringLiteral("LOT-B7"));
    const auto* first = form->Preview1->label(2);
    // The distance is 48 units of 80 twips, and an inch has 1440 twips. At 96 dots per inch that
    // is 3840 x 96 / 1440 = 256 pixels; the tolerance of 3 absorbs rounding to whole pixels.
    EXPECT_NEAR(second->x() - first->x(), 48 * 80 * form->Preview1->logicalDpiX() / 1440.0 , 3);
}

TEST_F(ExtForm, Screenshot) {
    const char* names[][2] = {{"PARA500", "LOT-A"}, {"B7", "LOT-B"}};
    // Fourteen records alternate between the two drugs. Adding 10 to the index keeps two digits in
    // the day and the seconds, so the dates run from 25670110 to 25670123 and stay valid.
    for (int i = 0; i < 14; ++i)
        record(QString::fromUtf8(names[i % 2][0]), QString::fromUtf8(names[i % 2][1]) + QString::number(i),
               QStringLiteral("256701%1").arg(10 + i), QStringLiteral("0900%1").arg(10 + i));
    vw::settings::SlotTexts t{};
    vw::settings::ResetPackItemCaptions(t, true);
    vw::settings::ResetDrugItemCaptions(t);
    vw::settings::StoreCaptions(db(), t);
    make();
    form->resize(1280, 860);
    form->formActivate();
    pick(form->Data->recordCount() - 1);
    // Pending focus changes and paint events are worked off first, or the picture could show a
    // half-updated screen.
    vw::forms::settleFocus();
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_FALSE(shot.isNull());
    // The picture is written only when the environment variable names a folder. Without it, the
    // test still checks that the screen can be drawn and that no message appears.
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("repack-ext-screen.png"))));
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// This test opens the screen through the main window and not through make(), so the fixture's own
// pointer stays null and the window area owns the screen.
TEST_F(ExtForm, TheDataMenuOpensThisScreenForTheCentralDispensingKind) {
    vw::printing::FakePrinterSystem printers;
    vw::printing::ScopedPrinterSystem usePrinters(printers);
    vw::shell::ResetShellState();
    // The real way of ending the application is replaced by a function that does nothing, so
    // unloading the main window cannot end the test program.
    vw::shell::SetApplicationEnder([] {});
    auto& screens = vw::shell::frmMain::screens();
    // The table of screens is shared by the whole process, so the entry is taken out again at the
    // end, along with the replaced ender and the shell state.
    screens[QStringLiteral("frmVantrelExt")] = [](vw::shell::frmMain& w) {
        vw::forms::showMdiChild<frmVantrelExt>(w.area(), QStringLiteral("frmVantrelExt"));
    };
    record(QStringLiteral("B7"), QStringLiteral("L1"), QStringLiteral("25670101"));
    {
        // The inner block destroys the main window and its child screens before the shared state
        // they use is reset.
        vw::shell::frmMain main;
        main.show();
        main.Sub1_Click(0);
        QApplication::processEvents();
        auto* open = qobject_cast<frmVantrelExt*>(vw::forms::findMdiChild(main.area(), QStringLiteral("frmVantrelExt")));
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->Data->recordCount(), 1);
        // A second click on the menu must bring back the open window. A new one would make the
        // count of sub-windows 2.
        main.Sub1_Click(0);  // the same window again
        EXPECT_EQ(main.area()->subWindowList().size(), 1);
        open->Toolbar_ButtonClick(5);
        QApplication::processEvents();
        main.MDIForm_Unload();
    }
    screens.erase(QStringLiteral("frmVantrelExt"));
    vw::shell::SetApplicationEnder(nullptr);
    vw::shell::ResetShellState();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(ExtForm, PrintMethodOneRunsTheStickerReportOverTheExtendedBatch) {
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    // The report file is copied into the test's folder, and the settings then name it without a
    // path.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/sticker1.rpt"), folder.file(QStringLiteral("sticker1.rpt"))));
    sql(QStringLiteral("UPDATE constant SET rptname = 'sticker1.rpt'"));
    sql(QStringLiteral("UPDATE Constant1 SET ExpNum1 = 1, ExpText1 = 'N'"));
    record(QStringLiteral("B7"), QStringLiteral("LOT-B7"), QStringLiteral("25670101"));
    make();
    // Twelve packs are an exact multiple of six, and the rule of division plus one still gives 12
    // / 6 + 1 = 3.
    pick(0);  // 12 packs at six a sheet: three sheets
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // Print method 1 shows its pages in the report's own window, so the print panel of the other
    // method must stay hidden.
    EXPECT_FALSE(form->CountPrint->isVisible());
    EXPECT_EQ(form->Rpt.Destination, vw::report::crptToWindow);
    EXPECT_EQ(form->Rpt.Formulas.value(2), QStringLiteral("t3 = 'Lot No.'"));
    EXPECT_EQ(form->Rpt.lastPageCount(), 3);
    // The test frees the preview window itself before it uses the same report object for the
    // second run.
    delete form->Rpt.window();

    const QString pdf = folder.file(QStringLiteral("method1.pdf"));
    // The same report is run again into a file, reading the batch that the click has just built,
    // because the pages in a window cannot be searched for text.
    form->Rpt.PrintFileName = pdf;
    vw::sticker_print::RunStickerReport(form->Rpt, vw::sticker_print::ReadPrintSettings(db()),
                                        QStringLiteral("printpackext"), vw::report::crptToFile);
    EXPECT_EQ(vwtest::pdfPageCount(pdf), 3);
    const QString text = vwtest::pdfText(pdf);
    // Three pages of six stickers make 18. The searched text joins the label set by the formula t3
    // with the lot from the batch, so both must be on every sticker and next to each other.
    EXPECT_EQ(text.count(QStringLiteral("Lot No. LOT-B7")), 18) << text.toStdString();
}

// The central dispensing unit's data kind with the normal kind's sticker report named (the
// settings' sticker0.rpt, which reads printpack): the print builds printpackext and prints
// nothing, saying which file to choose. With that file it prints the extended batch.
TEST_F(ExtForm, PrintMethodOneRefusesAStickerReportOfTheOtherScreensBatch) {
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    // Both report files are put in place, so the refusal below cannot come from a missing file. It
    // has to come from the table that the chosen report reads.
    for (const char* name : {"sticker0.rpt", "sticker1.rpt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/") + QLatin1String(name),
                                folder.file(QLatin1String(name))));
    // The test rests on this starting value, so it is asserted and not assumed.
    ASSERT_EQ(scalar(QStringLiteral("SELECT rptname FROM constant")).toString(), QStringLiteral("sticker0.rpt"));
    sql(QStringLiteral("UPDATE Constant1 SET ExpNum1 = 1, ExpText1 = 'N'"));
    vwtest::sticker::Record other;  // the first screen's last batch: another drug
    other.dlotno = QStringLiteral("OTHER-LOT");
    // Without this row, a report reading the wrong table might just come out empty. With it, a
    // print from the wrong batch would show another drug's lot.
    addBatchRow(other);
    record(QStringLiteral("B7"), QStringLiteral("LOT-B7"), QStringLiteral("25670101"));
    make();
    pick(0);
    form->Toolbar_ButtonClick(6);
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("กรุณาเลือกไฟล์ sticker1.rpt")))
        << sink.texts().front().toStdString();
    EXPECT_EQ(form->Rpt.lastPageCount(), 0);  // nothing printed, no window
    EXPECT_EQ(form->Rpt.window(), nullptr);
    // The batch is built before the report is refused, so its three rows are there although
    // nothing was printed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext WHERE dlotno = 'LOT-B7'")).toInt(), 3);

    sql(QStringLiteral("UPDATE constant SET rptname = 'sticker1.rpt'"));
    sink.clear();
    // The record is picked again because a print command ends the pick, as the buttons in the PDF
    // test show.
    pick(0);
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(form->Rpt.lastPageCount(), 3);
    ASSERT_NE(form->Rpt.window(), nullptr);
    // What the window shows, as its pages go to paper.
    const QString pdf = folder.file(QStringLiteral("ext.pdf"));
    vw::report::writePdf(*form->Rpt.lastReport(), pdf);
    const QString text = vwtest::pdfText(pdf);
    // Again 3 pages x 6 stickers = 18, with nothing from the other screen's batch among them.
    EXPECT_EQ(text.count(QStringLiteral("LOT-B7")), 18);
    EXPECT_FALSE(text.contains(QStringLiteral("OTHER-LOT")));
    delete form->Rpt.window();
}

// Through the real focus: Enter follows the tab order and passes over a switched-off box;
// leaving a number box computes the packs.
TEST_F(ExtForm, EnterFollowsTheTabOrderAndLeavingComputesThePacks) {
    vw::settings::SlotTexts t;
    vw::settings::ResetPackItemCaptions(t, true);
    // A blank caption in slot 4 switches Text(4) off, which puts a gap in the tab order between
    // the count and the split.
    t[4] = QStringLiteral(" ");  // the lot number out of use
    vw::settings::StoreCaptions(db(), t);
    make();
    form->activateWindow();
    // Keyboard focus needs an active window. Without one the focus checks would mean nothing, so
    // the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 2000));
    form->Toolbar_ButtonClick(1);
    vw::forms::settleFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Text(0));
    QTest::keyClick(form->Text(0), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Command1);
    form->Text(2)->setFocus();
    vw::forms::settleFocus();
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("0"));  // an empty number box is entered as 0
    QTest::keyClicks(form->Text(2), QStringLiteral("2"));
    // These two boxes are filled without entering them, so the computation has to come from
    // leaving the quantity box: 2 x 1000 / 10 = 200. The separator in 1,000.00 must be read as
    // part of the number.
    setBoxText(form->Text(3), QStringLiteral("1,000.00"));
    setBoxText(form->Text(5), QStringLiteral("10"));
    QTest::keyClick(form->Text(2), Qt::Key_Return);  // on to the count
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Text(3));
    // Leaving writes the quantity back with two decimals, although it was typed as a plain 2.
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("2.00"));
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("200"));
    QTest::keyClick(form->Text(3), Qt::Key_Return);  // the lot number is passed over
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Text(5));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

namespace {

// The screen shown and active, in the add state, the focus in the code box.
class ExtFormTyping : public ExtForm {
protected:
    // The drug and the settings must be in the database before make(). Setting autocal to 1 makes
    // the packing date the trigger, with 180 days to add. A failed assert in here keeps the test
    // body from running, so each test can count on the focus being in the code box.
    void SetUp() override {
        ExtForm::SetUp();
        sql(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, dexpand2) "
                           "VALUES ('A12', 'แอสไพริน', 500, 20, 'เม็ด', '365')"));
        sql(QStringLiteral("UPDATE constant SET autocal = 1, produce = 730, pack = 180"));
        make();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 2000));
        form->Toolbar_ButtonClick(1);
        vw::forms::settleFocus();
        ASSERT_EQ(QApplication::focusWidget(), form->Text(0));
    }
    // Counts what is in the table, which tells a refused save from one that wrote something.
    int records() { return scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(); }
};

}  // namespace

// A code of no drug, typed one key after a drug's code, leaves none of that drug's data
// beside it: the drug's boxes are emptied and the code stays as typed.
TEST_F(ExtFormTyping, ACodeOfNoDrugEmptiesTheDrugsBoxes) {
    // The keys arrive one at a time and the lookup follows the text, so the boxes are filled as
    // soon as A12 is complete, without leaving the code box. The pack size of 500 and the default
    // of 20 come from the drug's row, shown with two decimals.
    QTest::keyClicks(form->Text(0), QStringLiteral("A12"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("แอสไพริน"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("500.00"));
    EXPECT_EQ(form->Text(5)->text(), QStringLiteral("20.00"));
    EXPECT_EQ(form->Combo(9)->currentText(), QStringLiteral("เม็ด"));
    QTest::keyClicks(form->Text(0), QStringLiteral("X"));
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("A12X"));
    for (int box : {1, 3, 5}) EXPECT_EQ(form->Text(box)->text(), QString()) << box;
    EXPECT_EQ(form->Combo(9)->currentText(), QString());
    // A code that belongs to no drug doesn't stop the save. The emptied name is stored as a single
    // space, so the earlier drug's name must not turn up in the record.
    form->Toolbar_ButtonClick(3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT dname FROM vantrelext WHERE dcode = 'A12X'")).toString(),
              QStringLiteral(" "));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// A date that does not exist, or is typed in part, is said when its box is left, as the save
// says it, with no question; the expiry stays. An empty date still asks for one.
TEST_F(ExtFormTyping, LeavingADateThatDoesNotExistSaysSo) {
    // Only the digits are typed; the mask of the box supplies the slashes.
    vwtest::typeInto(form->Ed(1), QStringLiteral("05012567"));
    vwtest::pressEnter();
    const QString expiry = form->Ed(2)->text();
    // 5 January 2024 plus 180 days is 3 July 2024, with 29 February counted on the way. The assert
    // makes sure there is a real expiry to compare with, since the checks below only ask that it
    // hasn't changed.
    ASSERT_EQ(expiry, QStringLiteral("03/07/2567"));  // 180 days from the packing date
    for (const char* text : {"31/02/2567", "29/02/2566", "05/13/2561", "__/__/2561"}) {
        SCOPED_TRACE(text);
        sink.clear();
        // The text is set directly, then the box is entered and left without typing, so the check
        // on leaving sees exactly this text, partly filled masks included.
        form->Ed(1)->setText(QString::fromLatin1(text));
        vwtest::typeInto(form->Ed(1), QString());
        vwtest::pressEnter();
        // Comparing the whole list proves that there is exactly one message and no question after
        // it.
        EXPECT_EQ(sink.texts(), QStringList{*vw::repack::RefusedDateText(QString::fromLatin1(text))});
        EXPECT_EQ(form->Ed(2)->text(), expiry);
    }
    sink.clear();
    // With autocal at 1 the manufacture date isn't the trigger, yet an impossible date in that box
    // is refused all the same.
    vwtest::typeInto(form->Ed(0), QStringLiteral("31022567"));
    vwtest::pressEnter();
    EXPECT_EQ(sink.texts(), QStringList{*vw::repack::RefusedDateText(QStringLiteral("31/02/2567"))});

    sink.clear();
    // An empty date brings two messages, the request for a date and then a question, which is
    // answered No here. The expiry must come through that unchanged too.
    sink.script({vw::MsgAnswer::No});
    form->Ed(1)->setText(QString());
    vwtest::typeInto(form->Ed(1), QString());
    vwtest::pressEnter();
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.texts()[0], QStringLiteral("กรุณาใส่วันที่ด้วย"));
    EXPECT_EQ(form->Ed(2)->text(), expiry);
}

// A quantity its column cannot store as typed is said when its box is left, kept as typed,
// and refused again at the save, which writes nothing.
TEST_F(ExtFormTyping, AQuantityTheRecordCannotHoldIsSaidAndNotSaved) {
    // Picking A12 fills the count with 500 and the split with 20, so the quantity is the one input
    // that keeps the packs from being computed.
    QTest::keyClicks(form->Text(0), QStringLiteral("A12"));
    vwtest::typeInto(form->Text(2), QStringLiteral("99999999999999999999"));
    vwtest::pressEnter();
    const QString said = QStringLiteral("จำนวน \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก");
    ASSERT_EQ(sink.count(), 1);
    // On leaving the box the message starts with the refusal. The save's message is only required
    // to contain it, which leaves room for other text around it.
    EXPECT_TRUE(sink.texts()[0].startsWith(said)) << sink.texts()[0].toStdString();
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("99999999999999999999"));
    // The packs stay empty and are not computed from a rounded form of the twenty digits.
    EXPECT_EQ(form->Text(6)->text(), QString());
    form->Toolbar_ButtonClick(3);
    ASSERT_EQ(sink.count(), 2);
    EXPECT_TRUE(sink.texts()[1].contains(said)) << sink.texts()[1].toStdString();
    EXPECT_EQ(records(), 0);
    vwtest::typeInto(form->Text(2), QStringLiteral("2"));
    vwtest::pressEnter();
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("2.00"));
    // With a quantity that can be stored, the calculation works again: 2 x 500 / 20 = 50.
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("50"));
    form->Toolbar_ButtonClick(3);
    // The count is still the two earlier messages, so the corrected save went through without a
    // new one.
    EXPECT_EQ(sink.count(), 2) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(records(), 1);
}
