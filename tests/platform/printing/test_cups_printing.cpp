// Printing through a real CUPS server: a private cupsd with two cups-pdf queues.
#include "cups_suite.h"
#include "pdf_reader.h"
#include "platform/core/error.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vw::printing;
using vwtest::CupsTestServer;

namespace {

const QString Sticker = QString::fromLatin1(CupsTestServer::StickerQueue);
const QString Office = QString::fromLatin1(CupsTestServer::OfficeQueue);

class CupsPrinting : public vwtest::CupsSuite<::testing::Test> {
protected:
};

struct Item {
    float x, y;  // mm
    PrinterFont font;
    QString text;
};

// Positioned texts in every style, and Thai with marks above and below the line.
std::vector<Item> sampleItems() {
    PrinterFont plain;
    plain.name = QStringLiteral("MS Sans Serif");
    plain.size = 14;
    auto styled = [&](bool b, bool i, bool u, bool s) {
        PrinterFont f = plain;
        f.bold = b;
        f.italic = i;
        f.underline = u;
        f.strikethrough = s;
        return f;
    };
    return {
        {10, 10, plain, QStringLiteral("Plain")},
        {70, 10, styled(true, false, false, false), QStringLiteral("Bold")},
        {10, 30, styled(false, true, false, false), QStringLiteral("Italic")},
        {70, 30, styled(false, false, true, false), QStringLiteral("Under")},
        {10, 50, styled(false, false, false, true), QStringLiteral("Struck")},
        {70, 50, styled(true, true, true, true), QStringLiteral("All")},
        {12.5f, 75.5f, plain, QStringLiteral("ผู้ป่วยรับยา")},
        {80, 100, styled(true, false, false, false), QStringLiteral("ยาแก้ไข้ 15 ม.ค. 2567")},
    };
}

void printItems(PrinterObject& p, const std::vector<Item>& items) {
    p.setScaleMode(ScaleMode::Millimeters);
    for (const Item& it : items) {
        p.setFont(it.font);
        p.setCurrentX(it.x);
        p.setCurrentY(it.y);
        p.print(it.text);
    }
}

// The default as the user's lpoptions file holds it.
QString defaultInLpoptions() {
    QFile f(qEnvironmentVariable("HOME") + QStringLiteral("/.cups/lpoptions"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Default ")) return QString::fromUtf8(line.mid(8)).trimmed();
    return {};
}

}  // namespace

TEST_F(CupsPrinting, PrintersCollectionListsTheQueuesByExactName) {
    const QList<PrinterInfo> installed = printerSystem().printers();
    ASSERT_EQ(installed, (QList<PrinterInfo>{{Office}, {Sticker}}));  // CUPS lists them by name

    ASSERT_TRUE(findPrinter(Sticker));
    for (const QString& near : {QStringLiteral("vw_sticker"), QStringLiteral(" VW_Sticker"),
                                QStringLiteral("VW_Sticker "), QString()})
        EXPECT_FALSE(findPrinter(near)) << near.toStdString();

    usePrinter(*findPrinter(Sticker));
    EXPECT_EQ(printer().deviceName(), Sticker);
    const QPageLayout layout = CupsPrinterObject::destinationLayout(Sticker);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).width(), 210.0, 0.1);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).height(), 297.0, 0.1);
}

TEST_F(CupsPrinting, DefaultPrinterSwitchAndRestore) {
    PrinterSystem& cups = printerSystem();
    EXPECT_EQ(cups.defaultPrinter(), QString());

    // Load of the main window: the sticker printer becomes the user's default.
    ASSERT_TRUE(cups.setDefaultPrinter(Sticker));
    EXPECT_EQ(cups.defaultPrinter(), Sticker);
    EXPECT_EQ(defaultInLpoptions(), Sticker);
    int rc = -1;
    const QString lpstat = QString::fromUtf8(server->runClient(QStringLiteral("lpstat"), {QStringLiteral("-d")}, &rc));
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(lpstat.contains(Sticker)) << lpstat.toStdString();  // other programs see it too

    // A printer object made now prints on the default.
    setPrinter(nullptr);
    EXPECT_EQ(printer().deviceName(), Sticker);

    // Unknown names change nothing; letter case does not matter to CUPS.
    EXPECT_FALSE(cups.setDefaultPrinter(QStringLiteral("VW_Nowhere")));
    EXPECT_EQ(cups.defaultPrinter(), Sticker);
    ASSERT_TRUE(cups.setDefaultPrinter(QStringLiteral("vw_office")));
    EXPECT_EQ(cups.defaultPrinter(), Office);  // stored as CUPS spells it

    // Close of the main window: back to the sticker printer and then the ordinary one.
    ASSERT_TRUE(cups.setDefaultPrinter(Sticker));
    ASSERT_TRUE(cups.setDefaultPrinter(Office));
    EXPECT_EQ(cups.defaultPrinter(), Office);
    EXPECT_EQ(defaultInLpoptions(), Office);
}

TEST_F(CupsPrinting, OneDocumentEndGivesOneJob) {
    ASSERT_EQ(server->jobCount(), 0);
    CupsPrinterObject p(Sticker);
    p.setScaleMode(ScaleMode::Millimeters);
    p.setCurrentX(5);
    p.setCurrentY(5);
    p.print(QStringLiteral("sheet 1"));
    EXPECT_EQ(server->jobCount(), 0);  // nothing goes out before the document ends
    p.endDoc();
    EXPECT_GT(p.lastJobId(), 0);
    ASSERT_TRUE(server->waitForOutput(1)) << server->logTail().toStdString();
    EXPECT_EQ(server->jobCount(), 1);

    p.endDoc();  // no output since: no job
    p.print(QStringLiteral("sheet 2"));
    p.endDoc();
    p.print(QStringLiteral("sheet 3, page 1"));
    p.newPage();
    p.print(QStringLiteral("sheet 3, page 2"));
    p.newPage();  // a page break with nothing after it adds no page
    p.endDoc();
    ASSERT_TRUE(server->waitForOutput(3)) << server->logTail().toStdString();
    EXPECT_EQ(server->jobCount(), 3);

    std::vector<int> pages;
    for (const auto& [job, file] : server->outputPdfs()) pages.push_back(vwtest::pdfPageCount(file));
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 2}));
}

// cups-pdf turns the job into PostScript and back, and the glyphs come out as bitmaps with no
// usable text layer. So the queue's page is compared with the PDF drawn directly, whose text
// positions the PDF tests check: the ink of every text must lie where it lies there.
TEST_F(CupsPrinting, TextComesOutOfTheQueueWhereItWasDrawn) {
    const std::vector<Item> items = sampleItems();
    const int filesBefore = static_cast<int>(server->outputPdfs().size());
    {
        CupsPrinterObject p(Office);
        printItems(p, items);
        p.endDoc();
    }
    ASSERT_TRUE(server->waitForOutput(filesBefore + 1)) << server->logTail().toStdString();
    const QString queued = server->outputPdfs().rbegin()->second;

    vwtest::TempFolder tmp;
    const QString direct = tmp.file(QStringLiteral("direct.pdf"));
    {
        PdfPrinterObject p(direct);
        printItems(p, items);
        p.endDoc();
    }

    constexpr int Dpi = 300;
    const QImage fromQueue = vwtest::renderPdfPage(queued, 0, Dpi);
    const QImage drawn = vwtest::renderPdfPage(direct, 0, Dpi);
    ASSERT_FALSE(fromQueue.isNull());
    ASSERT_EQ(fromQueue.size(), drawn.size());  // the queue kept the A4 page
    for (const Item& it : items) {
        PrinterFont f = it.font;
        const QRectF window(it.x - 2, it.y - 2, textWidthMm(f, it.text) + 4, lineHeightMm(f) + 4);
        const QRectF want = vwtest::inkBoxMm(drawn, Dpi, window);
        const QRectF got = vwtest::inkBoxMm(fromQueue, Dpi, window);
        ASSERT_FALSE(want.isEmpty()) << it.text.toStdString();
        ASSERT_FALSE(got.isEmpty()) << it.text.toStdString();
        EXPECT_NEAR(got.left(), want.left(), 0.3) << it.text.toStdString();
        EXPECT_NEAR(got.top(), want.top(), 0.3) << it.text.toStdString();  // tone marks included
        EXPECT_NEAR(got.right(), want.right(), 0.3) << it.text.toStdString();
        EXPECT_NEAR(got.bottom(), want.bottom(), 0.3) << it.text.toStdString();
    }
}

TEST_F(CupsPrinting, AJobTheServerRefusesIsReportedAndTheNextStartsAfresh) {
    const int jobsBefore = server->jobCount();
    CupsPrinterObject p(QStringLiteral("VW_Nowhere"));
    p.print(QStringLiteral("lost"));
    try {
        p.endDoc();
        FAIL() << "a refused job must not pass as printed";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), PrinterErrorNumber);
        EXPECT_TRUE(e.description().contains(QStringLiteral("VW_Nowhere"))) << e.description().toStdString();
    }
    EXPECT_FALSE(p.documentOpen());
    EXPECT_EQ(server->jobCount(), jobsBefore);
}
