// The repack screen's print button: the batch from the picked record, the panel over the
// preview, and the sheets printed to PDF with the texts and millimetres the records hold.
#include "repack_print_fixture.h"

#include "pdf_reader.h"
#include "platform/forms/preview_box.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "platform/report/report_preview.h"

#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <cmath>

using vw::forms::setBoxText;

TEST_F(RepackPrintTest, ButtonSixBuildsTheBatchAndShowsThePanelOverThePreview) {
    const qint64 id = recordThroughTheScreen();
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4, 6}));
    sink.clear();
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // Two identical rows of the record; back to browsing.
    EXPECT_EQ(count(QStringLiteral("printpack")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM printpack WHERE id = ? AND dlotno = 'LOT77'"), {id}).toInt(), 2);
    EXPECT_EQ(form->SheetCount, 2);
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->Text(0)->text(), QString());
    EXPECT_FALSE(form->Status->isVisible());
    EXPECT_EQ(form->Label->text(), vw::sticker_print::batchProgressText(2));  // the last row written
    EXPECT_EQ(form->DataPrint->recordCount(), 2);
    // The panel lies over the preview, the count in its box and the focus there.
    ASSERT_TRUE(form->CountPrint->isVisible());
    ASSERT_TRUE(form->Preview1->isVisible());
    EXPECT_EQ(form->CountPrint->countBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(form->CountPrint->objectName(), QStringLiteral("CountPrint"));
    const auto kids = form->children();
    EXPECT_GT(kids.indexOf(form->CountPrint), kids.indexOf(form->Preview1));
    // Six stickers of the record's texts at PreviewScale 80.
    const auto texts = expectedTexts(id);
    for (int k = 0; k < 6; ++k)
        for (const auto& [item, text] : texts) {
            auto* label = form->Preview1->label(20 * k + item.n);
            EXPECT_FALSE(label->isHidden());
            EXPECT_EQ(label->caption(), text) << item.column;
        }
    EXPECT_DOUBLE_EQ(form->Preview1->label(21)->left(), 18 * 80 + 43 * 80);
    EXPECT_DOUBLE_EQ(form->Preview1->label(41)->top(), 3 * 80 + 16 * 80);

    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!out.isEmpty()) EXPECT_TRUE(shot.save(QDir(out).filePath(QStringLiteral("repack-print-preview.png"))));

    // A code picked in the panel redraws the preview: the one-sticker sheet of 0002.
    QComboBox* codes = form->CountPrint->codeList();
    codes->setCurrentIndex(codes->findText(QStringLiteral("0002")));
    form->CountPrint->Combo1_Click();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_FALSE(form->Preview1->label(1)->isHidden());
    for (int i = 21; i <= 120; ++i) EXPECT_TRUE(form->Preview1->label(i)->isHidden()) << i;

    // Cancel hides the panel, the preview and its labels; the batch stays.
    form->CountPrint->Command_Click(1);
    EXPECT_FALSE(form->CountPrint->isVisible());
    EXPECT_FALSE(form->Preview1->isVisible());
    EXPECT_TRUE(form->Preview1->label(1)->isHidden());
    EXPECT_EQ(count(QStringLiteral("printpack")), 2);
}

// The Done-when road without a print server: the sheets to the PDF destination, every text
// where the layout puts it and as the database row holds it.
TEST_F(RepackPrintTest, SheetsInPdfHoldTheRecordsTextsAtTheirMillimetres) {
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    const qint64 id = recordThroughTheScreen();
    vw::printing::PdfPrinterObject pdf(folder.file(QStringLiteral("sheet-%1.pdf")));
    form->CountPrint->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
    form->Toolbar_ButtonClick(6);
    ASSERT_TRUE(form->CountPrint->isVisible());
    form->CountPrint->Command_Click(0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_EQ(form->CountPrint->lastRun().printed, 2);
    ASSERT_EQ(pdf.documentsEnded(), 2);  // one document, one job, per sheet
    EXPECT_FALSE(form->CountPrint->isVisible());

    const auto texts = expectedTexts(id);
    const double across[] = {0, 43}, down[] = {0, 16, 32};
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QString file = folder.file(QStringLiteral("sheet-%1.pdf").arg(sheet));
        EXPECT_EQ(vwtest::pdfPageCount(file), 1);
        const auto words = vwtest::pdfWords(file);
        for (const auto& [item, text] : texts) {
            // Every sticker of the sheet, at the item's place plus the sticker's offset.
            int found = 0;
            for (const auto& w : words) {
                if (w.text != text) continue;
                bool placed = false;
                for (double x : across)
                    for (double y : down)
                        placed = placed || (std::abs(w.boxMm.left() - (item.left + x)) < 0.8 &&
                                            std::abs(w.boxMm.top() - (item.top + y)) < 1.5);
                EXPECT_TRUE(placed) << item.column << " at " << w.boxMm.left() << ", " << w.boxMm.top();
                ++found;
            }
            EXPECT_EQ(found, 6) << item.column << " '" << text.toStdString() << "' on sheet " << sheet;
        }
    }
}

TEST_F(RepackPrintTest, UnsavedEditsAreNotPrinted) {
    recordThroughTheScreen();
    setBoxText(form->Text(4), QStringLiteral("LOT78"));
    sink.clear();
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(count(QStringLiteral("printpack")), 0);
    EXPECT_FALSE(form->CountPrint->isVisible());
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4, 6}));  // still editing
    EXPECT_EQ(form->Text(4)->text(), QStringLiteral("LOT78"));
}

TEST_F(RepackPrintTest, PrintMethodOneRunsTheStickerReport) {
    db.execute(QStringLiteral("UPDATE constant1 SET expnum1 = 1"));
    recordThroughTheScreen();
    sink.clear();
    form->Toolbar_ButtonClick(6);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("printpack")), 2);
    EXPECT_FALSE(form->CountPrint->isVisible());
    EXPECT_GE(form->Rpt->lastPageCount(), 1);
    ASSERT_NE(form->Rpt->window(), nullptr);
    form->Rpt->window()->close();
}
