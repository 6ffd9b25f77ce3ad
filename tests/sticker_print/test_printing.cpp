// Custom-grid and standard-sheet printing on a recording printer, and the print panel.
#include "sticker_fixture.h"

#include "platform/forms/scale.h"
#include "platform/printing/recording_printer.h"
#include "schema_and_helpers/ini_file.h"
#include "sticker_print/print_panel.h"
#include "sticker_print/renderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vw::sticker_print;
using namespace vwtest::sticker;
using vw::printing::RecordingPrinterObject;

namespace {

// Base for the tests that print. SetUp stores layout P, with one of its three items switched off,
// and one batch row in printpack. A test adds the sheet row it needs, loads the code into a state
// and prints to a RecordingPrinterObject, then reads the recorded texts back. Item 1 carries the
// lot number at (10, 3), so a lot number recorded at (x, y) belongs to a sticker whose corner is
// at (x - 10, y - 3).
class Printing : public StickerTest {
protected:
    void SetUp() override {
        StickerTest::SetUp();
        // Item 1 at (10, 3) from its sticker; item 2 a literal; item 3 not in use.
        addLayout(QStringLiteral("P"), {{1, QStringLiteral("dlotno"), 1, 1, 10, 3, 1, 1, 9, QStringLiteral("1000")},
                                        {2, QStringLiteral("วันผลิต"), 2, 1, 2, 8, 1, 1, 8},
                                        {3, QStringLiteral("dname"), 1, 1, 0, 0, 1, 1, 8, "0000", 0}});
        addBatchRow(Record{});
    }

    // The texts of item 1 (the lot number), by position.
    static std::vector<QPointF> lotPositions(const RecordingPrinterObject& p) {
        // Item 2 prints on the same stickers, so the lot numbers are picked out by their text. The
        // recorded order is kept, which lets the tests compare positions by index.
        std::vector<QPointF> out;
        for (const auto& t : p.texts())
            if (t.text == Record{}.dlotno) out.emplace_back(t.xMm, t.yMm);
        return out;
    }
};

}  // namespace

// The sheet has 3 stickers across and 8 down at a pitch of 50 x 30 mm. The 4 and 2 are added to x,
// the 5 and 1 to y. Counting columns c and rows r from 0, a sticker starts at (4 + 2 + 50c, 5 + 1
// + 30r), and the item's own (10, 3) comes on top.
TEST_F(Printing, CustomGridPrintsEveryStickerInMillimetres) {
    addSheet(QStringLiteral("P"), 11, {210, 297, 3, 8, 50, 30, 5, 4, 2, 1});
    auto s = makeState(Host::Repack, QStringLiteral("P"));
    ASSERT_TRUE(LoadChosenCode(*s));
    RecordingPrinterObject p;
    // Owned by the test and filled by PrintSheet, which leaves it on the batch row; the check of
    // dlotno below depends on that.
    vw::db::Recordset rs;
    PrintSheet(*s, p, rs);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    const auto lots = lotPositions(p);
    ASSERT_EQ(lots.size(), 24u);  // 3 x 8, beyond the preview's six
    EXPECT_EQ(lots[0], QPointF(4 + 2 + 10, 5 + 1 + 3));
    // Stickers are drawn row by row, so with 3 across index 5 is column 2 of row 1, counted from
    // 0: x = 6 + 2 * 50 + 10 = 116 and y = 6 + 30 + 3 = 39.
    EXPECT_EQ(lots[5], QPointF(116, 39));  // row 2, column 3: origin (106, 36)
    EXPECT_EQ(p.texts().size(), 48u);      // the unused item prints nothing
    EXPECT_TRUE(p.documentOpen());         // the caller ends the document
    EXPECT_EQ(p.textsOf(0)[0].font.bold, true);
    EXPECT_EQ(rs.value(QStringLiteral("dlotno")).toString(), Record{}.dlotno);
    // The preview's pool holds 120 labels, 20 items for six stickers, and printing must leave it
    // hidden.
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(preview()->label(i)->isHidden());
}

// Zero across gives zero stickers, which PrintSheet passes over without a message. Telling the
// user about such a sheet is left to the panel, which refuses it before a run.
TEST_F(Printing, CustomGridWithoutCountsOrBatchPrintsNothing) {
    addSheet(QStringLiteral("P"), 11, {210, 297, 0, 8, 50, 30});
    auto s = makeState(Host::Repack, QStringLiteral("P"));
    ASSERT_TRUE(LoadChosenCode(*s));
    RecordingPrinterObject p;
    vw::db::Recordset rs;
    PrintSheet(*s, p, rs);
    EXPECT_TRUE(p.texts().empty());
    EXPECT_EQ(sink.count(), 0);

    sql(QStringLiteral("DELETE FROM printpack"));
    // The grid in the state still has no stickers, yet the empty batch is reported, so that check
    // does not depend on there being something to draw.
    PrintSheet(*s, p, rs);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noBatchDataMessage());
}

// Checks the fixed offsets that PrintStickers picks by sheet type, host and TwoPerPrint. Type 3
// shows all three at work: six stickers normally, twelve on Repack with TwoPerPrint 1, but still
// six on RepackExt with the same setting.
TEST_F(Printing, StandardSheetOffsets) {
    struct Case {
        Host host;
        QVariant type;
        qint16 twoPerPrint;
        std::vector<QPointF> want;  // the lot number's positions: (10, 3) from each sticker
    };
    // Takes the list by value, so the shift leaves six and twelve as plain sticker offsets for the
    // other cases.
    auto at = [](std::vector<QPointF> offsets) {
        for (QPointF& p : offsets) p += QPointF(10, 3);
        return offsets;
    };
    const std::vector<QPointF> six = {{0, 0}, {43, 0}, {0, 16}, {43, 16}, {0, 32}, {43, 32}};
    std::vector<QPointF> twelve = six;
    // The second block repeats the first 51 mm lower: the sticker at (43, 32) gives another at
    // (43, 83), whose lot number lands at (53, 86).
    for (const QPointF& p : six) twelve.push_back(p + QPointF(0, 51));
    // Type 0 and a Null type come out like type 3, doubling included. Types 6, 11 and -1 draw
    // nothing here; type 11, the custom grid, is printed through PrintSheet instead.
    const std::vector<Case> cases = {
        {Host::Repack, 1, 0, at({{0, 0}})},
        {Host::Repack, 2, 1, at({{0, 0}, {43, 0}, {0, 26}, {43, 26}})},
        {Host::RepackExt, 2, 0, at({{0, 0}, {50, 0}, {0, 24}, {50, 24}})},
        {Host::Repack, 3, 0, at(six)},
        {Host::Repack, 3, 1, at(twelve)},
        {Host::RepackExt, 3, 1, at(six)},  // no second block on the extended screen
        {Host::Repack, 0, 0, at(six)},
        {Host::Repack, QVariant(), 1, at(twelve)},
        {Host::Repack, 4, 1, at({{0, 7}, {43, 7}, {0, 20}, {43, 20}, {0, 33}, {43, 33}})},
        {Host::Repack, 5, 0, at({{0, 0}, {56, 0}, {0, 24}, {56, 24}})},
        {Host::Repack, 6, 0, {}},
        {Host::Repack, 11, 0, {}},
        {Host::Repack, -1, 0, {}},
    };
    // RepackExt reads its batch from printpackext, so the extended cases need a row there too.
    addBatchRow(Record{}, QStringLiteral("printpackext"));
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("S%1").arg(++n);
        sql(QStringLiteral("INSERT INTO rpttable SELECT * FROM rpttable WHERE rptcode = 'P'"));
        // The copy just inserted has the highest rowid. Renaming it at once leaves a single row
        // under P, so the next pass again copies one row.
        sql(QStringLiteral("UPDATE rpttable SET rptcode = ? WHERE rowid = (SELECT max(rowid) FROM rpttable)"), {code});
        addSheet(code, c.type);
        auto s = makeState(c.host, code);
        s->TwoPerPrint = c.twoPerPrint;
        ASSERT_TRUE(LoadChosenCode(*s));
        RecordingPrinterObject p;
        vw::db::Recordset rs;
        PrintStickers(*s, p, rs);
        EXPECT_EQ(lotPositions(p), c.want) << "case " << n;
        EXPECT_EQ(rs.isSet(), !c.want.empty()) << "case " << n;  // no batch opened for a type it cannot draw
    }
    // No sheet row at all: type 3.
    auto s = makeState(Host::Repack, QStringLiteral("P"));
    ASSERT_TRUE(LoadChosenCode(*s));
    RecordingPrinterObject p;
    vw::db::Recordset rs;
    PrintStickers(*s, p, rs);
    EXPECT_EQ(lotPositions(p), at(six));
    // With no sheet row to read, the state itself ends up holding type 3, and the six standard
    // positions follow from it.
    EXPECT_EQ(s->GapValue[0], 3);
    EXPECT_EQ(sink.count(), 0);
}

// A one-sticker sheet on the extended host must hand back the font and current position it found.
// Size 20 and italic differ from item 1, which is size 9, bold and upright, so a setting left
// behind would show in the comparison.
TEST_F(Printing, ExtendedScreenGivesThePrinterFontBackAfterAOneStickerSheet) {
    addSheet(QStringLiteral("P"), 1);
    addBatchRow(Record{}, QStringLiteral("printpackext"));
    auto s = makeState(Host::RepackExt, QStringLiteral("P"));
    ASSERT_TRUE(LoadChosenCode(*s));
    RecordingPrinterObject p;
    p.setScaleMode(vw::printing::ScaleMode::Millimeters);
    vw::printing::PrinterFont before;
    before.name = QStringLiteral("Garuda");
    before.size = 20;
    before.italic = true;
    p.setFont(before);
    p.setCurrentX(33);
    p.setCurrentY(44);
    vw::db::Recordset rs;
    PrintStickers(*s, p, rs);
    EXPECT_EQ(lotPositions(p).size(), 1u);
    EXPECT_EQ(p.font(), before);
    EXPECT_EQ(p.currentX(), 33.0f);
    EXPECT_EQ(p.currentY(), 44.0f);
}

// Item 3 is switched on and pointed at a column that printpack lacks. A type 3 sheet has six
// stickers, so the error comes six times, and it stops neither the other items nor the stickers
// that follow.
TEST_F(Printing, AMissingColumnIsReportedOncePerSticker) {
    sql(QStringLiteral("UPDATE rpttable SET F3_USE = 1, F3 = 'nosuch' WHERE rptcode = 'P'"));
    addSheet(QStringLiteral("P"), 3);
    auto s = makeState(Host::Repack, QStringLiteral("P"));
    ASSERT_TRUE(LoadChosenCode(*s));
    RecordingPrinterObject p;
    vw::db::Recordset rs;
    PrintStickers(*s, p, rs);
    EXPECT_EQ(sink.count(), 6);
    EXPECT_EQ(lotPositions(p).size(), 6u);  // the other items print
}

// ---- the print panel ----

namespace {

// Puts a PrintPanel on top of the printing data, with P on a type 3 sheet, which makes twelve
// texts a sheet. The panel shares the state object with the test and prints to the fixture's
// printer, whose documentsEnded is then the number of sheets that came out.
class Panel : public Printing {
protected:
    void SetUp() override {
        Printing::SetUp();
        addSheet(QStringLiteral("P"), 3);
        state = makeState(Host::Repack, QStringLiteral("P"));
        panel = new PrintPanel(*state, host.get());
        // Given out of order; ControlsKeepTheirNames relies on this to see that the panel sorts
        // them.
        panel->setCodes({QStringLiteral("P"), QStringLiteral("0001"), QStringLiteral("0003")});
        panel->codeList()->setCurrentText(QStringLiteral("P"));
        // The two-at-a-time box writes its setting to this file, so the path must point into the
        // test's own folder before the box is clicked.
        panel->setIniPath(folder.file(QStringLiteral("vantrelw.ini")));
        panel->setPrinter([this]() -> vw::printing::PrinterObject& { return printer; });
        panel->show();
    }
    // Enters a count and runs the print command directly. The run is finished, cancelled or
    // refused by the time Command_Click returns, so callers can check lastRun straight away.
    void printCount(const QString& count) {
        panel->countBox()->setText(count);
        panel->Command_Click(0);
    }

    std::unique_ptr<RendererState> state;
    PrintPanel* panel = nullptr;
    RecordingPrinterObject printer;
};

}  // namespace

// The controls are found by object name, index in brackets included. On the extended host there is
// no two-at-a-time box and its accessor returns nullptr, so code shared by both hosts has to check
// it.
TEST_F(Panel, ControlsKeepTheirNames) {
    for (const char* name : {"Label2(0)", "Text(10)", "Command(0)", "Command(1)", "Check1", "DispStat", "Label2(1)", "Combo1"})
        EXPECT_NE(panel->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(panel->objectName(), QStringLiteral("CountPrint"));
    EXPECT_EQ(panel->codeList()->itemText(0), QStringLiteral("0001"));  // sorted
    RendererState ext(Host::RepackExt);
    PrintPanel other(ext, nullptr);
    EXPECT_EQ(other.twoPerPrintBox(), nullptr);
}

TEST_F(Panel, OneJobPerSheet) {
    printCount(QStringLiteral("3"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printer.documentsEnded(), 3);
    // Documents count from 0, so this is the third and last sheet.
    EXPECT_EQ(printer.textsOf(2).size(), 12u);  // six stickers of two texts
    EXPECT_EQ(panel->lastRun().printed, 3);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(panel->progressLabel()->text().isEmpty());
    EXPECT_TRUE(panel->printButton()->isEnabled());
    EXPECT_TRUE(panel->cancelButton()->isEnabled());
}

// Text outside the rule is refused as a whole: 2.7 is not rounded and 3x is not read as 3. Blanks
// around a number are accepted.
TEST_F(Panel, TheCountMustBeAWholeNumberFrom1To9999) {
    for (const QString& bad : {QString(), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("2.7"),
                               QStringLiteral("abc"), QStringLiteral("10000"), QStringLiteral("3x")}) {
        sink.clear();
        printCount(bad);
        ASSERT_EQ(sink.count(), 1) << bad.toStdString();
        EXPECT_EQ(sink.texts().front(), sheetCountMessage());
        EXPECT_TRUE(panel->lastRun().refused);
        EXPECT_FALSE(panel->isHidden());  // stays open to be corrected
    }
    EXPECT_EQ(printer.documentsEnded(), 0);
    EXPECT_EQ(ParseSheetCount(QStringLiteral(" 9999 ")), 9999);
    EXPECT_EQ(ParseSheetCount(QStringLiteral("1")), 1);
}

// A sheet, layout or batch that cannot print is refused with one message and no document. Type 10
// is refused even with 2 x 2 stickers, although the preview draws that type as a grid. G0 is a
// custom grid with 0 down.
TEST_F(Panel, WhatCannotPrintIsSaidBeforeTheRun) {
    struct Case {
        QString code;
        QVariant type;
        std::vector<QVariant> grid;
        QString messagePart;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("T6"), 6, {}, QStringLiteral("ชนิดแผ่นสติกเกอร์ 6")},
        {QStringLiteral("T10"), 10, {210, 297, 2, 2}, QStringLiteral("ชนิดแผ่นสติกเกอร์ 10")},
        {QStringLiteral("G0"), 11, {210, 297, 3, 0, 50, 30}, QStringLiteral("ไม่มีจำนวนดวง")},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("INSERT INTO rpttable SELECT * FROM rpttable WHERE rptcode = 'P'"));
        sql(QStringLiteral("UPDATE rpttable SET rptcode = ? WHERE rowid = (SELECT max(rowid) FROM rpttable)"), {c.code});
        addSheet(c.code, c.type, c.grid);
        sink.clear();
        // These codes are not in the list given in SetUp. A QComboBox takes such a text only if it
        // is editable; otherwise the earlier choice would stay.
        panel->codeList()->setCurrentText(c.code);
        printCount(QStringLiteral("2"));
        ASSERT_EQ(sink.count(), 1) << c.code.toStdString();
        EXPECT_TRUE(sink.texts().front().contains(c.messagePart)) << sink.texts().front().toStdString();
        EXPECT_TRUE(panel->lastRun().refused);
    }
    // A code without a layout: one message, never the previous code's layout.
    sink.clear();
    panel->codeList()->setCurrentText(QStringLiteral("NONE"));
    printCount(QStringLiteral("2"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noLayoutMessage(QStringLiteral("NONE")));
    // An empty batch.
    sink.clear();
    // Emptied after the other cases, so that none of their messages can come from a missing batch.
    sql(QStringLiteral("DELETE FROM printpack"));
    panel->codeList()->setCurrentText(QStringLiteral("P"));
    printCount(QStringLiteral("2"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noBatchDataMessage());
    EXPECT_EQ(printer.documentsEnded(), 0);
}

// A run without a printer would fail at every item of every sheet.
TEST_F(Panel, NoPrinterIsSaidOnceBeforeTheRun) {
    // The null name makes this recording printer count as no printer. The lambda below returns it
    // by reference, so it has to outlive the print call.
    RecordingPrinterObject none{QString()};
    panel->setPrinter([&]() -> vw::printing::PrinterObject& { return none; });
    printCount(QStringLiteral("3"));
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sink.texts().front(), noPrinterMessage());
    EXPECT_TRUE(panel->lastRun().refused);
    EXPECT_EQ(none.documentsEnded(), 0);
    EXPECT_FALSE(panel->isHidden());
}

// afterSheet is called inside the print loop with the number of the sheet just finished, counted
// from 1. Cancelling at 4 therefore leaves four complete documents out of 50.
TEST_F(Panel, CancelStopsARunningPrintBetweenSheets) {
    panel->afterSheet = [&](int sheet) {
        if (sheet == 4) panel->cancelButton()->click();
    };
    printCount(QStringLiteral("50"));
    EXPECT_EQ(printer.documentsEnded(), 4);
    EXPECT_TRUE(panel->lastRun().cancelled);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(preview()->isHidden());
}

TEST_F(Panel, ProgressShowsTheSheetBeingPrinted) {
    QStringList seen;
    // The text has to be collected during the run, because the label is empty again once the run
    // ends.
    panel->afterSheet = [&](int) { seen << panel->progressLabel()->text(); };
    printCount(QStringLiteral("3"));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2], QStringLiteral("กำลังพิมพ์สติกเกอร์ดวงที่  3"));  // two blanks
}

// Ticking halves the count in whole numbers and unticking doubles it, so an odd count does not
// come back: 7 becomes 3, then 6. TwoPerPrint and the AmountPrint entry follow the box, 1 when
// ticked and 0 when not.
TEST_F(Panel, TwoAtATimeHalvesAndDoublesAndIsRemembered) {
    const QString ini = folder.file(QStringLiteral("vantrelw.ini"));
    panel->countBox()->setText(QStringLiteral("7"));
    panel->twoPerPrintBox()->click();
    EXPECT_EQ(panel->countBox()->text(), QStringLiteral("3"));
    EXPECT_EQ(state->TwoPerPrint, 1);
    EXPECT_EQ(Vantrel_Module::GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")), QStringLiteral("1"));
    panel->twoPerPrintBox()->click();
    EXPECT_EQ(panel->countBox()->text(), QStringLiteral("6"));
    EXPECT_EQ(state->TwoPerPrint, 0);
    EXPECT_EQ(Vantrel_Module::GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")), QStringLiteral("0"));
}

TEST_F(Panel, PickingACodeRedrawsThePreview) {
    panel->codeList()->setCurrentText(QStringLiteral("0003"));  // the factory custom grid
    // Called directly, since QComboBox does not emit activated for a choice made in code.
    panel->Combo1_Click();
    EXPECT_EQ(preview()->scaleMode(), vw::forms::ScaleMode::Millimetres);
    EXPECT_EQ(preview()->label(1)->caption(), Record{}.dname);
    panel->codeList()->setCurrentText(QStringLiteral("P"));
    panel->Combo1_Click();
    EXPECT_EQ(preview()->scaleMode(), vw::forms::ScaleMode::Twips);
    EXPECT_EQ(preview()->label(1)->caption(), Record{}.dlotno);
    // Button 1 closes the panel without printing and takes the preview labels away with it.
    panel->Command_Click(1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(preview()->label(1)->isHidden());
    EXPECT_EQ(printer.documentsEnded(), 0);
}

// The panel over the preview of a custom grid, as the print command shows it. With
// VW_SCREENSHOTS set the picture is written there, to be looked at.
TEST_F(Panel, ThePanelsTextsFitTheirControls) {
    // The widths measured below depend on the fonts in use, so the substitutions must be in place
    // first.
    vw::printing::installFontSubstitutions();
    host->resize(780, 420);
    panel->setGeometry(panel->geometry().translated(0, -60));
    panel->countBox()->setText(QStringLiteral("4"));
    panel->codeList()->setCurrentText(QStringLiteral("0003"));
    panel->Combo1_Click();
    preview()->setGeometry(20, 150, 740, 260);
    preview()->setStyleSheet(QStringLiteral("background: white"));
    preview()->show();
    host->show();
    panel->raise();
    for (const char* name : {"Label2(0)", "Label2(1)", "Command(0)", "Command(1)"}) {
        auto* w = panel->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        EXPECT_LE(w->fontMetrics().horizontalAdvance(w->property("text").toString()), w->width()) << name;
    }
    // The two-at-a-time caption shows whole above the edge of the short panel (1230 twips
    // high, the code chooser cut off), where it starts 240 twips down.
    auto* caption = panel->twoPerPrintBox()->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    // The rectangle is as wide as the caption but 10000 high, so the wrapped text is measured
    // without being limited in height.
    const QRect needed = caption->fontMetrics().boundingRect(QRect(0, 0, caption->width(), 10000), Qt::TextWordWrap,
                                                             caption->text());
    // 1230 - 240 leaves 990 twips. At 96 dpi a pixel is 15 twips, which makes 66 pixels for the
    // caption. Its geometry is relative to the check box, hence the 240 taken off.
    EXPECT_LE(needed.height(), vw::forms::twipsToPixelsY(1230 - 240, panel));
    EXPECT_LE(caption->geometry().bottom(), vw::forms::twipsToPixelsY(1230 - 240, panel));
    if (const QString dir = qEnvironmentVariable("VW_SCREENSHOTS"); !dir.isEmpty())
        host->grab().save(dir + QStringLiteral("/print-panel.png"));
}

TEST_F(Panel, DuringARunOnlyCancelTakesInput) {
    host->show();
    auto* other = new QPushButton(QStringLiteral("other"), host.get());
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    other->show();
    panel->afterSheet = [&](int sheet) {
        if (sheet != 2) return;
        // The other button is clicked before the cancel button, while the run is still going, so
        // the ignored click is due to the run and not to its end.
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    };
    printCount(QStringLiteral("9"));
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(printer.documentsEnded(), 2);
    EXPECT_TRUE(panel->lastRun().cancelled);
    QTest::mouseClick(other, Qt::LeftButton);  // and afterwards again
    EXPECT_EQ(otherClicks, 1);
}
