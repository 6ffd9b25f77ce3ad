// A print run through a real CUPS queue: the private server's PDF queue.
#include "cups_suite.h"
#include "pdf_reader.h"
#include "sticker_fixture.h"

#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "sticker_print/print_command.h"
#include "sticker_print/print_panel.h"
#include "schema_and_helpers/date_texts.h"

#include <QComboBox>
#include <cmath>
#include <QLineEdit>

using namespace vw::sticker_print;
using namespace vwtest::sticker;
using vwtest::CupsTestServer;

namespace {

class CupsStickers : public vwtest::CupsSuite<StickerTest> {
protected:
};

}  // namespace

// The sticker printer made the default, a recorded batch printed from the print command:
// one job per sheet, and every text where the same sheet drawn straight to PDF has it.
// (The queue's PDF holds the glyphs as pictures, so the ink is compared, not the text.)
TEST_F(CupsStickers, EverySheetIsOneJobWithItsTextsAtTheirMillimetres) {
    const QString queue = QString::fromLatin1(CupsTestServer::StickerQueue);
    ASSERT_TRUE(vw::printing::printerSystem().setDefaultPrinter(queue));
    vw::printing::setPrinter(nullptr);  // the printer object follows the default
    ASSERT_EQ(vw::printing::printer().deviceName(), queue);

    auto state = makeState(Host::Repack, QStringLiteral("0001"));
    auto* panel = new PrintPanel(*state, host.get());
    panel->setCodes({QStringLiteral("0001")});
    panel->codeList()->setCurrentText(QStringLiteral("0001"));
    panel->setIniPath(folder.file(QStringLiteral("vantrelw.ini")));
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("Y"));
    Record r;
    r.dvantrelok = 8;  // two sheets
    const qint32 id = addRecord(r);
    ASSERT_FALSE(RunPrintCommand(*state, panel, nullptr, id, std::nullopt).refused);
    const int before = server->jobCount();
    panel->Command_Click(0);
    ASSERT_EQ(panel->lastRun().printed, 2);
    ASSERT_TRUE(server->waitForOutput(2)) << server->logTail().toStdString();
    EXPECT_EQ(server->jobCount() - before, 2);

    // The same sheet straight to PDF, whose texts are checked by word and millimetre.
    vw::printing::PdfPrinterObject direct(folder.file(QStringLiteral("direct.pdf")),
                                          vw::printing::CupsPrinterObject::destinationLayout(queue));
    vw::db::Recordset rs;
    ASSERT_TRUE(LoadChosenCode(*state));
    PrintStickers(*state, direct, rs);
    direct.endDoc();
    const auto words = vwtest::pdfWords(folder.file(QStringLiteral("direct.pdf")));
    int found = 0;
    // The lot number of the delivered layout 0001 stands 7 mm in on each 43 mm sticker.
    for (const auto& w : words)
        if (w.text == r.dlotno) {
            ++found;
            EXPECT_NEAR(std::remainder(w.boxMm.left() - 7, 43.0), 0.0, 0.5);
        }
    EXPECT_EQ(found, 6);

    constexpr int Dpi = 300;
    const QImage drawn = vwtest::renderPdfPage(folder.file(QStringLiteral("direct.pdf")), 0, Dpi);
    for (const auto& [job, file] : server->outputPdfs()) {
        const QImage queued = vwtest::renderPdfPage(file, 0, Dpi);
        ASSERT_EQ(queued.size(), drawn.size());
        for (const auto& w : words) {
            if (w.text != r.dlotno) continue;
            // The word's box holds its ink; the lines above and below stand just outside it.
            const QRectF window = w.boxMm.adjusted(-1.5, -0.3, 1.5, 0.3);
            const QRectF want = vwtest::inkBoxMm(drawn, Dpi, window);
            const QRectF got = vwtest::inkBoxMm(queued, Dpi, window);
            ASSERT_FALSE(got.isEmpty()) << job;
            EXPECT_NEAR(got.left(), want.left(), 0.3);
            EXPECT_NEAR(got.top(), want.top(), 0.3);
            EXPECT_NEAR(got.right(), want.right(), 0.3);
        }
    }
}
