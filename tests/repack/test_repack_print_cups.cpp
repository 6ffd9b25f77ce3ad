// A batch recorded through the repack screen and printed from its print button through a
// real CUPS queue (the private server's PDF queue) and through the PDF destination: both
// hold the database row's texts at the layout's millimetres.
#include "repack_print_fixture.h"

#include "cups_suite.h"
#include "pdf_reader.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"

#include <cmath>

using vwtest::CupsTestServer;

namespace {

class RepackPrintCups : public vwtest::CupsSuite<RepackPrintTest> {
protected:
    void TearDown() override {
        vw::printing::setPrinter(nullptr);
        RepackPrintTest::TearDown();
    }
};

}  // namespace

TEST_F(RepackPrintCups, TheRecordedBatchPrintsWithItsTextsAtTheirMillimetres) {
    const QString queue = QString::fromLatin1(CupsTestServer::StickerQueue);
    ASSERT_TRUE(vw::printing::printerSystem().setDefaultPrinter(queue));
    vw::printing::setPrinter(nullptr);  // the printer object follows the default
    ASSERT_EQ(vw::printing::printer().deviceName(), queue);

    const qint64 id = recordThroughTheScreen();
    const auto texts = expectedTexts(id);

    // Through the CUPS queue: the screen's button, the panel's print button.
    const int before = server->jobCount();
    form->Toolbar_ButtonClick(6);
    ASSERT_TRUE(form->CountPrint->isVisible()) << sink.texts().join(u'|').toStdString();
    form->CountPrint->Command_Click(0);
    ASSERT_EQ(form->CountPrint->lastRun().printed, 2) << sink.texts().join(u'|').toStdString();
    ASSERT_TRUE(server->waitForOutput(2)) << server->logTail().toStdString();
    EXPECT_EQ(server->jobCount() - before, 2);

    // Through the PDF destination, on the queue's page: the same button, the same batch.
    vw::printing::PdfPrinterObject pdf(folder.file(QStringLiteral("direct-%1.pdf")),
                                       vw::printing::CupsPrinterObject::destinationLayout(queue));
    form->CountPrint->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
    form->DBGrid1_RowPick();
    form->Toolbar_ButtonClick(6);
    form->CountPrint->Command_Click(0);
    ASSERT_EQ(pdf.documentsEnded(), 2);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    // The PDF destination's words: the row's texts at the item's millimetres on each sticker.
    const QString direct = folder.file(QStringLiteral("direct-1.pdf"));
    const auto words = vwtest::pdfWords(direct);
    std::vector<vwtest::PdfWord> placed;
    for (const auto& [item, text] : texts) {
        int found = 0;
        for (const auto& w : words) {
            if (w.text != text) continue;
            const double dx = std::remainder(w.boxMm.left() - item.left, 43.0);
            const double dy = std::remainder(w.boxMm.top() - item.top, 16.0);
            EXPECT_NEAR(dx, 0.0, 0.8) << item.column;
            EXPECT_NEAR(dy, 0.0, 1.5) << item.column;
            placed.push_back(w);
            ++found;
        }
        EXPECT_EQ(found, 6) << item.column << " '" << text.toStdString() << "'";
    }

    // The queue's PDFs hold the glyphs as pictures: their ink stands where the words stand.
    constexpr int Dpi = 300;
    const QImage drawn = vwtest::renderPdfPage(direct, 0, Dpi);
    const auto outputs = server->outputPdfs();
    ASSERT_GE(outputs.size(), 2u);
    for (const auto& [job, file] : outputs) {
        const QImage queued = vwtest::renderPdfPage(file, 0, Dpi);
        ASSERT_EQ(queued.size(), drawn.size()) << job;
        for (const auto& w : placed) {
            const QRectF window = w.boxMm.adjusted(-1.5, -1.5, 1.5, 1.5);
            const QRectF want = vwtest::inkBoxMm(drawn, Dpi, window);
            const QRectF got = vwtest::inkBoxMm(queued, Dpi, window);
            ASSERT_FALSE(got.isEmpty()) << job << " " << w.text.toStdString();
            EXPECT_NEAR(got.left(), want.left(), 0.3) << w.text.toStdString();
            EXPECT_NEAR(got.top(), want.top(), 0.3) << w.text.toStdString();
            EXPECT_NEAR(got.right(), want.right(), 0.3) << w.text.toStdString();
        }
    }
}
