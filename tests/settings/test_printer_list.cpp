// The sticker-printer box refilled with the printer object's printer first.
#include "settings_fixture.h"
#include "platform/printing/recording_printer.h"
#include "settings/frm_constant.h"
#include "settings/printer_list.h"

using vw::printing::PrinterInfo;
using vw::settings::CurrentPrinterFirst;

namespace {

QList<PrinterInfo> infos(const QStringList& names) {
    QList<PrinterInfo> out;
    for (const QString& n : names) out.push_back({n});
    return out;
}

QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

}  // namespace

TEST(CurrentPrinterFirst, MovesOnlyTheExactNameToTheTop) {
    struct Case {
        QStringList installed;
        QString current;
        QStringList expected;
    };
    const QStringList four{"Office", "Label 2", "VW Sticker", "Spare"};
    const Case cases[] = {
        {four, "VW Sticker", {"VW Sticker", "Office", "Label 2", "Spare"}},  // third comes first
        {four, "Office", four},                                              // first stays first
        {four, "Spare", {"Spare", "Office", "Label 2", "VW Sticker"}},       // last
        {four, "vw sticker", four},                                          // letter case counts
        {four, "VW Sticker ", four},                                         // so does a blank
        {four, "", four},                                                    // no current printer
        {four, "Gone", four},                                                // current not installed
        {{}, "VW Sticker", {}},                                              // no printer at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentPrinterFirst(infos(c.installed), c.current), c.expected)
            << c.current.toStdString() << " in " << c.installed.join(u',').toStdString();
}

class FillPrinterComboTest : public SettingsTest {};

// The form's sticker-printer box is emptied and refilled, the printer object's printer on
// top; the ordinary printer's box keeps its list and its text.
TEST_F(FillPrinterComboTest, RefillsTheStickerBoxOnly) {
    fakePrinters.installed = {"Office", "Label 2", "VW Sticker", "Spare"};
    auto* f = new vw::settings::FrmConstant;
    f->cmbPrinterWindows->setEditText(QStringLiteral("Office"));
    vw::printing::RecordingPrinterObject current(QStringLiteral("VW Sticker"));
    vw::printing::ScopedPrinter chosen(current);

    f->FillPrinterCombo();
    EXPECT_EQ(items(f->cmbPrinterDefault), (QStringList{"VW Sticker", "Office", "Label 2", "Spare"}));
    EXPECT_EQ(f->cmbPrinterDefault->currentText(), QString());
    EXPECT_EQ(items(f->cmbPrinterWindows), (QStringList{"Office", "Label 2", "VW Sticker", "Spare"}));
    EXPECT_EQ(f->cmbPrinterWindows->currentText(), QStringLiteral("Office"));

    // Printers gone since the load: the box empties, the other keeps what the load gave it.
    fakePrinters.installed.clear();
    f->FillPrinterCombo();
    EXPECT_EQ(f->cmbPrinterDefault->count(), 0);
    EXPECT_EQ(f->cmbPrinterWindows->count(), 4);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'\n').toStdString();
    delete f;
}
