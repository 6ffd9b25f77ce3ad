/*
 * Takes a sheet count and a sticker code, loads that code's layout into the RendererState shared
 * with the screen, and prints the sheets one document at a time. Choosing a code redraws the
 * preview through Combo1_Click, while the print button reaches print() through Command_Click. The
 * checks in print() come before the loop, and a failed one refuses the run before a sheet goes
 * out. During the loop running_ blocks a second start, and the cancel button sets a flag that is
 * read between sheets. A finished or cancelled run ends in close().
 */
#include "print_panel.h"

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/scale.h"
#include "platform/printing/printers.h"
#include "schema_and_helpers/ini_file.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace vw::sticker_print {

using vw::forms::placeTwips;
using vw::forms::twipsToPixelsY;

std::optional<int> ParseSheetCount(const QString& text) {
    const std::optional<double> n = vw::parseNumberText(text);
    // The range is tested before the cast to int, so a huge number cannot overflow it. 12 passes;
    // 2.5 fails the floor test, and 0 and 10000 fail the range.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > 9999) return std::nullopt;
    return static_cast<int>(*n);
}

QString sheetCountMessage() { return QStringLiteral("จำนวนที่พิมพ์ต้องเป็นจำนวนเต็มตั้งแต่ 1 ถึง 9999"); }

QString noPrinterMessage() {
    return QStringLiteral("ไม่พบเครื่องพิมพ์สติกเกอร์ กรุณาเลือกเครื่องพิมพ์ในหน้าตั้งค่า แล้วเปิดโปรแกรมใหม่");
}

double leadingNumber(const QString& text) {
    // Digits are taken up to the first character that does not fit: "12 pcs" gives 12, "1,200"
    // gives 1 and "abc" gives 0.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString printingProgressText(int sheet) {
    return QStringLiteral("กำลังพิมพ์สติกเกอร์ดวงที่ ") + QLatin1Char(' ') + QString::number(sheet);
}

// Expects LoadChosenCode to have opened rsGapTable for the current code. A missing row and a Null
// or zero F00 count as type 3, which can be drawn, so they give no reason.
std::optional<QString> UndrawableSheetReason(RendererState& s) {
    const QString code = s.stickerCode.trimmed();
    if (!s.rsGapTable.isSet() || s.rsGapTable.bof() || s.rsGapTable.eof()) return std::nullopt;  // type 3
    const QVariant f00 = s.rsGapTable.value(QStringLiteral("F00"));
    const std::optional<double> type = vw::numericValue(f00);
    if (!type || *type == 0) return std::nullopt;  // type 3
    if (*type == Vantrel_Module::kCustomSheetType) {
        const SheetGrid g = ReadGrid(s.rsGapTable);
        // With either count below 1 the loops of PrintSheet would not run, and the sheet would
        // come out without a sticker.
        if (g.across < 1 || g.down < 1)
            return QStringLiteral("แผ่นสติกเกอร์ของรหัส \"%1\" ไม่มีจำนวนดวงตามแนวนอนหรือแนวตั้ง "
                                  "กรุณาแก้ไขการตั้งค่าแผ่นสติกเกอร์ก่อนพิมพ์")
                .arg(code);
        return std::nullopt;
    }
    // Both tests are needed: 2.5 rounds to 2, which has offsets, but is refused because it is not
    // whole. An empty offset list means PrintStickers would return without printing.
    if (!StandardOffsets(s, static_cast<int>(vw::roundHalfEven(*type))).empty() && *type == std::floor(*type))
        return std::nullopt;
    return QStringLiteral("ชนิดแผ่นสติกเกอร์ %1 ของรหัส \"%2\" พิมพ์ไม่ได้ "
                          "กรุณาเลือกชนิดแผ่นสติกเกอร์ในการตั้งค่าก่อนพิมพ์")
        .arg(f00.toString(), code);
}

namespace {

QFont panelFont(double size = 12) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(size);
    return f;
}

struct PanelPlace {
    int left, top, width, height;
};

PanelPlace panelPlace(Host host) {
    // Twips, as left, top, width and height. Hosts other than RepackExt share the wider place,
    // which has room for the two-per-print box.
    return host == Host::RepackExt ? PanelPlace{3540, 1890, 4890, 1800} : PanelPlace{2925, 1905, 7485, 1900};
}

// Text(10) rewrites its text as a whole number and selects it when it gets the focus, as
// the screens' text boxes do.
class CountFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(o)) {
                // The text is replaced before selectAll, since setText drops the selection.
                vw::step([&] { box->setText(Vantrel_Module::FormatNumberText(box->text(), 0, 0)); });
                box->selectAll();
            }
        // False lets the box go on to handle the focus event itself.
        return false;
    }
};

// While sheets print, the only input that gets through is to the Cancel button: the run
// lets events in between sheets so that Cancel can be pressed, and nothing else may act.
class OnlyCancel : public QObject {
public:
    // The filter sits on the whole application for the life of this object, so it belongs in a
    // scope that ends with the run.
    explicit OnlyCancel(QWidget* cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
    ~OnlyCancel() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return o != cancel_;
        default:
            return false;
        }
    }

private:
    QWidget* cancel_;
};

}  // namespace

// The child widgets are owned by the panel through Qt parenting. The state is held by reference
// and must outlive the panel, which stays hidden until someone shows it.
PrintPanel::PrintPanel(RendererState& state, QWidget* parent) : QFrame(parent), s_(state) {
    setObjectName(QStringLiteral("CountPrint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    const bool repack = s_.host == Host::Repack;
    const PanelPlace p = panelPlace(s_.host);
    placeTwips(this, p.left, p.top, p.width, p.height);

    auto* countLabel = new QLabel(QStringLiteral("จำนวนที่พิมพ์(ดวง)"), this);
    countLabel->setObjectName(QStringLiteral("Label2(0)"));
    // Up to the count box: the Thai face is wider than the original font.
    placeTwips(countLabel, 120, 255, 1950, 375);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("Text(10)"));
    placeTwips(count_, 2070, 240, 615, 360);
    // Parented to the box it watches, so the filter lives as long as the box.
    count_->installEventFilter(new CountFocus(count_));
    print_ = new QPushButton(QStringLiteral("พิมพ์"), this);
    print_->setObjectName(QStringLiteral("Command(0)"));
    placeTwips(print_, 2820, repack ? 225 : 240, 915, 390);
    cancel_ = new QPushButton(QStringLiteral("ยกเลิก"), this);
    cancel_->setObjectName(QStringLiteral("Command(1)"));
    placeTwips(cancel_, 3840, 240, 915, 390);
    // On other hosts twoPerPrint_ stays null, so each use of it has to test for that.
    if (repack) {
        twoPerPrint_ = new QCheckBox(
            QStringLiteral("พิมพ์ครั้งละ 2 ดวง     (ใช้ในกรณีที่ไม่สามารถตั้งค่าสติกเกอร์ให้เล็กได้)"), this);
        twoPerPrint_->setObjectName(QStringLiteral("Check1"));
        twoPerPrint_->setFont(panelFont(9.75));
        // The long caption wraps inside the box, as the control's height allows for.
        placeTwips(twoPerPrint_, 5190, 240, 2025, 1125);
        // QCheckBox does not wrap its text, so a word-wrapping label laid over it carries the
        // caption.
        auto* wrap = new QLabel(twoPerPrint_->text(), twoPerPrint_);
        wrap->setWordWrap(true);
        wrap->setFont(panelFont(9.75));
        // The panel is cut to 1230 twips while the code chooser is hidden: the caption must
        // show whole above that edge, and the Thai face is taller and wider than the
        // original's, so its size comes down until the wrapped lines fit.
        const int visible = twipsToPixelsY(1230 - 240, this);
        const int width = twoPerPrint_->width() - 20;
        QFont font = wrap->font();
        // Measures the wrapped height against the 1230 - 240 = 990 visible twips. The size falls
        // from 9.75 in steps of 0.25 and stops at 7 even if the lines still do not fit.
        auto linesHeight = [&](const QFont& f) {
            return QFontMetrics(f).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, wrap->text()).height();
        };
        while (font.pointSizeF() > 7 && linesHeight(font) > visible) font.setPointSizeF(font.pointSizeF() - 0.25);
        wrap->setFont(font);
        wrap->setGeometry(20, 0, width, std::min(visible, twoPerPrint_->height()));
        // Lets a click on the caption fall through to the check box below.
        wrap->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Otherwise the box would paint the caption a second time under the label; the accessible
        // name keeps it for screen readers.
        twoPerPrint_->setText(QString());
        twoPerPrint_->setAccessibleName(wrap->text());
        // clicked, not toggled: setting the box from code must not halve or double the count or
        // write the ini file.
        connect(twoPerPrint_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    }
    dispStat_ = new QLabel(this);
    dispStat_->setObjectName(QStringLiteral("DispStat"));
    dispStat_->setFrameShape(QFrame::Box);
    dispStat_->setAlignment(Qt::AlignCenter);
    placeTwips(dispStat_, 660, 720, 3840, 435);
    auto* codeLabel = new QLabel(QStringLiteral("รหัสสติ๊กเกอร์"), this);
    codeLabel->setObjectName(QStringLiteral("Label2(1)"));
    placeTwips(codeLabel, 825, 1335, 1875, 375);
    codes_ = new QComboBox(this);
    codes_->setObjectName(QStringLiteral("Combo1"));
    codes_->setEditable(true);
    // The list is editable, so a code can be typed, but a typed one does not join the items.
    codes_->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(codes_, repack ? 2325 : 2310, 1290, 1605, 420);
    for (QWidget* w : {static_cast<QWidget*>(countLabel), static_cast<QWidget*>(count_), static_cast<QWidget*>(print_),
                       static_cast<QWidget*>(cancel_), static_cast<QWidget*>(dispStat_), static_cast<QWidget*>(codeLabel),
                       static_cast<QWidget*>(codes_)})
        w->setFont(panelFont());

    // activated comes from a user's choice, so refilling the list in setCodes does not load a
    // layout or draw.
    connect(codes_, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(print_, &QPushButton::clicked, this, [this] { Command_Click(0); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Command_Click(1); });
    hide();
}

void PrintPanel::setCodes(const QStringList& codes) {
    QStringList sorted = codes;
    sorted.sort();
    // Clearing the list empties the edit text and filling it selects the first item, so the text
    // in force is saved here and put back at the end.
    const QString text = codes_->currentText();
    codes_->clear();
    codes_->addItems(sorted);
    codes_->setCurrentText(text);
}

vw::printing::PrinterObject& PrintPanel::printerObject() {
    return printer_ ? printer_() : vw::printing::printer();
}

void PrintPanel::Check1_Click() {
    if (!twoPerPrint_) return;
    const bool on = twoPerPrint_->isChecked();
    const QString ini = iniPath_.isEmpty() ? vw::appPath(settingsFileName()) : iniPath_;
    vw::step([&] {
        Vantrel_Module::SetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint"),
                                    on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The count follows the switch so that about the same number of stickers comes out. Halves are
    // cut off: ticking turns 7 into 3, and unticking turns that into 6.
    const double n = leadingNumber(count_->text());
    count_->setText(QString::number(static_cast<qint64>(std::trunc(on ? n / 2 : n * 2))));
    // StandardOffsets reads this to add the second block of a type-3 sheet.
    s_.TwoPerPrint = on ? 1 : 0;
}

void PrintPanel::Combo1_Click() {
    // A run reads the same layout arrays and recordsets, so changing the code under it would mix
    // two layouts.
    if (running_) return;
    vw::ScopedOnceEachMessage once;  // one message for a failure every label shares
    s_.stickerCode = codes_->currentText();
    if (!LoadChosenCode(s_)) {
        // The code is already changed at this point, so the old code's preview must not stay on
        // view beside it.
        HidePreviewLabels(s_);
        return;
    }
    HidePreviewLabels(s_);
    DrawPreview(s_);
}

// Index 0 prints. Index 1 has two meanings: during a run it only asks for a stop, and the sheet in
// hand is finished first; otherwise it closes the panel.
void PrintPanel::Command_Click(int index) {
    if (index == 0) {
        if (!running_) print();
    } else if (index == 1) {
        if (running_)
            cancelRequested_ = true;  // stops between sheets
        else
            close();
    }
}

// Stands in front of QWidget::close within this class. The panel is hidden, not destroyed, and can
// be shown again.
void PrintPanel::close() {
    hide();
    if (s_.preview) s_.preview->hide();
    HidePreviewLabels(s_);
    emit closed();
}

void PrintPanel::print() {
    // Cleared first, so that a refused run does not keep the sheet count of the run before.
    lastRun_ = Run{};
    s_.stickerCode = codes_->currentText();
    const std::optional<int> sheets = ParseSheetCount(count_->text());
    if (!sheets) {
        vw::msgBox(sheetCountMessage());
        lastRun_.refused = true;
        return;
    }
    // Everything that would make the run print nothing is said before it starts.
    if (!LoadChosenCode(s_)) {
        lastRun_.refused = true;
        return;
    }
    // Must follow LoadChosenCode, which opens the rsGapTable row read here and by PrintsAsGrid. If
    // the check itself fails, the fallback is no reason and the run goes on.
    const std::optional<QString> undrawable = vw::stepValue([&] { return UndrawableSheetReason(s_); }, std::optional<QString>());
    if (undrawable) {
        vw::msgBox(*undrawable);
        lastRun_.refused = true;
        return;
    }
    // Picks the batch by the same grid test as the loop below. One row is enough, because the
    // print routines read just the first.
    const QString table = PrintsAsGrid(s_) ? GridBatchTable(s_) : s_.traits().standardBatch;
    const bool empty = vw::stepTest([&] {
        return vw::db::Database(Vantrel_Module::SharedDatabase)
            .scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(vw::db::quoteIdentifier(table)))
            .isNull();
    });
    if (empty) {
        vw::msgBox(noBatchDataMessage());
        lastRun_.refused = true;
        return;
    }

    // Without a printer every item of every sheet would fail on its own: one message instead.
    vw::printing::PrinterObject& printer = printerObject();
    if (printer.deviceName().trimmed().isEmpty()) {
        vw::msgBox(noPrinterMessage());
        lastRun_.refused = true;
        return;
    }

    // From here the loop is left by break, not return, so that the controls and running_ are
    // restored below.
    running_ = true;
    cancelRequested_ = false;
    print_->setEnabled(false);
    codes_->setEnabled(false);
    count_->setEnabled(false);
    if (twoPerPrint_) twoPerPrint_->setEnabled(false);
    {
        // The braces end the filter before the controls are enabled again and close() runs.
        const OnlyCancel onlyCancel(cancel_);
        for (qint32 i = 1; i <= *sheets; ++i) {
            // The first sheet uses the layout loaded for the checks. Later sheets read it again,
            // so a layout saved during the run applies from the next sheet, and the grid test is
            // repeated for the same reason.
            if (i > 1 && !LoadChosenCode(s_)) break;  // the layout went away during the run
            vw::db::Recordset batch;
            if (PrintsAsGrid(s_))
                PrintSheet(s_, printer, batch);
            else
                PrintStickers(s_, printer, batch);
            dispStat_->setText(printingProgressText(i));
            // Ends the document here because neither print routine does; this is what makes each
            // sheet a print job of its own.
            vw::step([&] { printer.endDoc(); });
            lastRun_.printed = i;
            // Paints at once, since the event loop gets no turn until processEvents below.
            dispStat_->repaint();
            if (afterSheet) afterSheet(i);
            // Lets the Cancel button be pressed between sheets; no other input gets through.
            QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            // Cancelling after sheet 3 of 10 leaves printed at 3 and cancelled true.
            if (cancelRequested_) {
                lastRun_.cancelled = true;
                break;
            }
        }
    }
    dispStat_->setText(QString());
    print_->setEnabled(true);
    codes_->setEnabled(true);
    count_->setEnabled(true);
    if (twoPerPrint_) twoPerPrint_->setEnabled(true);
    // Reset before close() emits closed(), so a slot on that signal sees running() false and a
    // complete lastRun().
    running_ = false;
    close();
}

}  // namespace vw::sticker_print
