// The longest texts the records hold, printed through the real screens to PDF by both print
// methods on every delivered layout and sticker report: every word ends within its sticker
// and no character is dropped.
#include "support/pdf_thai.h"
#include "repack_fixture.h"

#include "pdf_reader.h"
#include "platform/forms/box_events.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/scale.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printer_object.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "repack/frm_vantrel.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "sticker_print/print_panel.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <cmath>

using vw::forms::setBoxText;

namespace {

// As long as pharm.dname holds, with vowels below the letters (สูตร, หนุ่ม, รู้).
const QString kName = QStringLiteral("ยาน้ำแขวนตะกอนอะม็อกซีซิลลินสูตรหนุ่มรู้");
// As long as the lot number column holds.
const QString kLot = QStringLiteral("LOT-").leftJustified(50, QLatin1Char('7'));
// As long as the drug's description and advice hold (50).
const QString kDescription = QStringLiteral("ใช้ภายนอก ห้ามรับประทาน เขย่าขวดก่อนใช้ทุกครั้งนะ!");
const QString kAdvice = QStringLiteral("รับประทานครั้งละ 1 ช้อนชา วันละ 3 ครั้ง หลังอาหาร.");

QString bare(const QString& s) { return vwtest::bareThai(s); }

// A sheet's stickers across: their left edges and their width, in mm from the paper's corner.
struct Stickers {
    std::vector<double> lefts;
    double width;
};

// Every word on the page ends within the sticker it starts on.
void expectEveryWordWithinItsSticker(const QString& pdf, const Stickers& s) {
    const auto words = vwtest::pdfWords(pdf);
    ASSERT_FALSE(words.empty()) << pdf.toStdString();
    for (const auto& w : words) {
        double left = s.lefts.front();
        for (double l : s.lefts)
            if (l <= w.boxMm.left() + 1e-6) left = l;
        EXPECT_LE(w.boxMm.right(), left + s.width + 0.05)
            << w.text.toStdString() << " from " << w.boxMm.left() << " mm, its sticker ends at " << left + s.width;
    }
}

// Pages of the PDF as PNG into VW_SCREENSHOT_DIR, when it is set, to look at.
void keepPicture(const QString& pdf, const QString& name) {
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (out.isEmpty()) return;
    vwtest::renderPdfPage(pdf, 0, 300).save(QDir(out).filePath(name + QStringLiteral(".png")));
    QFile::copy(pdf, QDir(out).filePath(name + QStringLiteral(".pdf")));
}

void keepPicture(QWidget* w, const QString& name) {
    const QString out = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!out.isEmpty()) w->grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
}

class LongNamesPrint : public RepackTest {
protected:
    void SetUp() override {
        RepackTest::SetUp();
        if (HasFatalFailure()) return;
        if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
            GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
        vw::printing::installFontSubstitutions();
        ASSERT_EQ(kName.size(), 40);
        ASSERT_EQ(kDescription.size(), 50);
        ASSERT_EQ(kAdvice.size(), 50);
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, "
                                  "dexpand2) VALUES ('LONG', ?, 1, 1, 'ขวด', ?, ?, ' ', '365')"),
                   {kName, kDescription, kAdvice});
        // The columns hold them whole.
        ASSERT_EQ(db.scalar(QStringLiteral("SELECT dname FROM pharm WHERE dcode = 'LONG'")).toString(), kName);
    }

    // Add, type the drug's code (its name, count and unit fill in), the lot and the dates,
    // save, and pick the record: one sheet.
    void recordThroughTheScreen() {
        repack = new vw::repack::frmVantrel;
        repack->resize(1200, 800);
        repack->show();
        repack->Toolbar_ButtonClick(1);
        setBoxText(repack->Text(0), QStringLiteral("LONG"));
        ASSERT_EQ(repack->Text(1)->text(), kName);
        setBoxText(repack->Text(2), QStringLiteral("1"));
        repack->Text_LostFocus(2);
        setBoxText(repack->Text(4), kLot);
        setBoxText(repack->Text(6), QStringLiteral("1"));
        repack->Text_LostFocus(6);
        setBoxText(repack->Ed(0), QStringLiteral("05/01/2567"));
        repack->Ed_LostFocus(0);
        setBoxText(repack->Ed(1), QStringLiteral("06/01/2567"));
        repack->Ed_LostFocus(1);
        setBoxText(repack->Ed(2), QStringLiteral("05/01/2569"));
        repack->Ed_LostFocus(2);
        repack->Toolbar_ButtonClick(3);
        ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        ASSERT_EQ(db.scalar(QStringLiteral("SELECT dlotno FROM vantrel WHERE dcode = 'LONG'")).toString(), kLot);
        pickRepack();
    }
    void pickRepack() {
        repack->Data->moveTo(repack->Data->recordCount() - 1);
        repack->DBGrid1_RowPick();
    }

    vw::repack::frmVantrel* repack = nullptr;
};

}  // namespace

// Print method 2 on every delivered layout: the preview first, then the panel's sheet to PDF.
TEST_F(LongNamesPrint, ThePrintPanelKeepsEveryTextWithinItsStickerOnEveryDeliveredLayout) {
    struct Case {
        const char* code;
        Stickers stickers;
        int perSheet;
        double previewTwipsPerMm;  // the standard sheets' preview at 80, a custom grid's at true size
    };
    const Case cases[] = {
        {"0001", {{0, 43}, 43}, 6, 80},                                    // six stickers of 43 x 16 mm
        {"0002", {{0}, 85}, 1, 80},                                        // one of 85 x 48 mm
        {"0003", {{0, 70, 140}, 70}, 24, vw::forms::kTwipsPerMillimetre},  // 3 x 8 of 70 x 37 mm
    };
    recordThroughTheScreen();
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(code.toStdString());
        db.execute(QStringLiteral("UPDATE constant1 SET expnum1 = 2, exptext1 = 'N', exptext2 = ?, exptext3 = 'N'"),
                   {code});
        repack->CountPrint->codeList()->setCurrentText(code);
        const QString file = folder.file(QStringLiteral("panel-%1-%2.pdf").arg(code));
        vw::printing::PdfPrinterObject pdf(file);
        repack->CountPrint->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
        pickRepack();
        repack->Toolbar_ButtonClick(6);
        ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        ASSERT_TRUE(repack->CountPrint->isVisible());

        // The preview's texts end within their stickers as the screen draws them.
        vw::forms::PreviewBox* box = repack->Preview1;
        int names = 0;
        for (int i = 1; i <= 120; ++i) {
            vw::forms::PreviewLabel* l = box->label(i);
            if (l->isHidden()) continue;
            names += l->caption() == kName;
            double left = 0;
            for (double mm : c.stickers.lefts)
                if (mm * c.previewTwipsPerMm <= l->leftTwips() + 1e-6) left = mm;
            const int edge = box->pixelOf((left + c.stickers.width) * c.previewTwipsPerMm, 0).x();
            const int start = box->pixelOf(l->leftTwips(), 0).x();
            const double width = QFontMetricsF(l->font(), l).horizontalAdvance(l->caption());
            EXPECT_LE(start + width, edge + 1e-6) << "label " << i << " " << l->caption().toStdString();
            // Nothing hidden past the label's own box either.
            EXPECT_LE(width, l->width() + 1e-6) << "label " << i << " " << l->caption().toStdString();
        }
        EXPECT_EQ(names, std::min(c.perSheet, 6));
        keepPicture(repack, QStringLiteral("long-name-preview-") + code);

        repack->CountPrint->Command_Click(0);
        ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        ASSERT_EQ(pdf.documentsEnded(), 1);
        const QString printed = pdf.lastFile();
        keepPicture(printed, QStringLiteral("long-name-panel-") + code);
        expectEveryWordWithinItsSticker(printed, c.stickers);
        const QString text = bare(vwtest::pdfText(printed));
        EXPECT_EQ(text.count(bare(kName)), c.perSheet);  // every character of every name
        EXPECT_FALSE(text.contains(QChar(0x2026)));
    }
}

// Print method 1: the delivered sticker reports, each run from its own screen over its batch.
TEST_F(LongNamesPrint, TheStickerReportsKeepEveryTextWithinItsSticker) {
    const Stickers six{{0, 43}, 43};
    db.execute(QStringLiteral("UPDATE constant1 SET expnum1 = 1, exptext1 = 'N'"));
    recordThroughTheScreen();
    repack->Toolbar_ButtonClick(6);
    ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_EQ(repack->Rpt->lastPageCount(), 1);
    const QString normal = folder.file(QStringLiteral("sticker0.pdf"));
    vw::report::writePdf(*repack->Rpt->lastReport(), normal);  // the window's pages on paper
    keepPicture(normal, QStringLiteral("long-name-sticker0"));
    expectEveryWordWithinItsSticker(normal, six);
    const QString text0 = bare(vwtest::pdfText(normal));
    EXPECT_EQ(text0.count(bare(kName)), 6);
    EXPECT_EQ(text0.count(kLot), 6);

    // The central dispensing unit's screen over printpackext with sticker1.rpt.
    db.execute(QStringLiteral("UPDATE constant1 SET expnum2 = 1"));
    db.execute(QStringLiteral("UPDATE constant SET rptname = 'sticker1.rpt'"));
    db.execute(
        QStringLiteral("INSERT INTO vantrelext (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                       "dproduce, dpack, dexp, dusername, dexpand1) VALUES ('LONG', '080000', ?, 1, 1, ?, 1, 1, "
                       "'25670105', '25670105', '25690105', 'somchai', 'ขวด')"),
        {kName, kLot});
    auto* ext = new vw::repack_ext::frmVantrelExt;
    ext->resize(1200, 800);
    ext->show();
    ext->formActivate();
    ext->Data->moveTo(0);
    ext->DBGrid1_RowPick();
    ext->Toolbar_ButtonClick(6);
    ASSERT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    ASSERT_EQ(ext->Rpt.lastPageCount(), 1);
    const QString central = folder.file(QStringLiteral("sticker1.pdf"));
    vw::report::writePdf(*ext->Rpt.lastReport(), central);
    keepPicture(central, QStringLiteral("long-name-sticker1"));
    expectEveryWordWithinItsSticker(central, six);
    EXPECT_EQ(bare(vwtest::pdfText(central)).count(bare(kName)), 6);
}
