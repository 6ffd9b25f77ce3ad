#include "frm_report.h"

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/scale.h"
#include "platform/report/report_preview.h"
#include "schema_and_helpers/printer_selection.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QHBoxLayout>
#include <QHeaderView>

namespace vw::repack {

using namespace vw::forms;
using vw::runSteps;
using vw::step;

namespace {

enum Button { PreviewButton = 1, RunButton, ExitButton };

constexpr double kBoxHeight = 420;
constexpr double kFirstLeft = 120;
constexpr double kLastLeft = 4200;
constexpr double kCodeWidth = 3000;
constexpr double kDateWidth = 1800;

QString text16(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

frmReport::frmReport() : Rpt(this) {
    setUp({.name = QStringLiteral("frmReport"),
           .title = text16(u"พิมพ์รายงานการแบ่งบรรจุ"),
           .widthTwips = 7845,
           .heightTwips = 6735,
           .controlBox = false,
           .modal = true});

    for (Picture p : {Picture::Report, Picture::Print, Picture::Exit}) ImageList1.add(p);
    Toolbar1 = new NumberedToolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(&ImageList1);
    Toolbar1->addButton(1, text16(u"แสดงทางผลพิมพ์จอภาพ"));
    Toolbar1->addButton(2, text16(u"พิมพ์รายงานออกเครื่องพิมพ์"));
    Toolbar1->addButton(3, text16(u"ออก"));
    placeTwips(Toolbar1, 0, 0, 7845, 540);
    connect(Toolbar1, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar1_ButtonClick(i); });

    // Each label in its frame above its box; the first and last box of a pair side by side
    // with a short line between them.
    const auto caption = [this](int index, const char16_t* text, double left, double top, double width) {
        QFrame* f = Frame1.create(index, this);
        f->setFrameShape(QFrame::Box);
        placeTwips(f, left, top, width, kBoxHeight);
        placeTwips(Label1.create(index, f, text16(text)), 90, 30, width - 180, kBoxHeight - 60);
    };
    const auto line = [this](int index, double top) {
        QFrame* l = Line1.create(index, this);
        l->setFrameShape(QFrame::HLine);
        placeTwips(l, kFirstLeft + kCodeWidth + 240, top + kBoxHeight / 2 - 15,
                   kLastLeft - kFirstLeft - kCodeWidth - 480, 30);
    };
    caption(0, u"รหัสยาเริ่มต้น", kFirstLeft, 660, kCodeWidth);
    caption(1, u"รหัสยาสุดท้าย", kLastLeft, 660, kCodeWidth);
    for (int i : {0, 1}) {
        placeTwips(Text.create(i, this), i == 0 ? kFirstLeft : kLastLeft, 1110, kCodeWidth, kBoxHeight);
        Text(i)->setMaxLength(20);
    }
    line(0, 1110);
    caption(2, u"วันที่เริ่มต้น", kFirstLeft, 1650, kDateWidth);
    caption(3, u"วันที่สุดท้าย", kLastLeft, 1650, kDateWidth);
    for (int i : {0, 1}) {
        MaskedDateBox* d = Ed.create(i, this);
        d->setToolTip(text16(u"ใส่วันที่เป็นปีพ.ศ."));
        placeTwips(d, i == 0 ? kFirstLeft : kLastLeft, 2100, kDateWidth, kBoxHeight);
    }
    line(1, 2100);

    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    placeTwips(Frame2, kFirstLeft, 2640, 7605, 600);
    auto* kinds = new QHBoxLayout(Frame2);
    kinds->setContentsMargins(8, 2, 8, 2);
    kinds->setSpacing(18);
    kinds->addWidget(Label1.create(4, Frame2, text16(u"ช่วงวันที่ที่เลือกเป็น")));
    const char16_t* dates[] = {u"วันผลิต", u"วันบรรจุ", u"วันหมดอายุ"};
    for (int i = 0; i < 3; ++i) kinds->addWidget(Option1.create(i, Frame2, text16(dates[i])));
    kinds->addStretch();

    placeTwips(Label1.create(5, this, text16(u"ค้นหาจาก")), kFirstLeft, 3360, 1100, kBoxHeight);
    placeTwips(Text.create(2, this), 1260, 3360, 1800, kBoxHeight);
    placeTwips(Text.create(3, this), 3120, 3360, 4605, kBoxHeight);
    Text(2)->setToolTip(text16(u"ค้นหาจากรหัสยา"));
    Text(3)->setToolTip(text16(u"ค้นหาจากชื่อยา"));
    for (int i : {2, 3}) Text(i)->setMaxLength(20);

    Data1 = named(new DataControl(this), QStringLiteral("Data1"));
    Data1->hide();
    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{text16(u"รหัสยา"), QStringLiteral("dcode"), {}, 1000},
                         {text16(u"ชื่อยา"), QStringLiteral("dname"), {}, 1800},
                         {text16(u"จำนวนต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 0},
                         {text16(u"แบ่งบรรจุ"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 0},
                         {text16(u"หน่วย"), QStringLiteral("dpack"), {}, 0}});
    DBGrid1->setAllowAddNew(false);
    DBGrid1->setAllowDelete(false);
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setDataSource(Data1);
    placeTwips(DBGrid1, kFirstLeft, 3900, 7605, 2715);
    connect(DBGrid1, &DbGrid::rowPick, this, [this] { DBGrid1_RowPick(); });

    vw::forms::setTabOrder(
        {Text(0), Text(1), Ed(0), Ed(1), Option1(0), Option1(1), Option1(2), Text(2), Text(3), DBGrid1});
    enterMovesOn({Text(0), Text(1), Ed(0), Ed(1), Text(2), Text(3)});
    Text.onGotFocus([this](int i) { Text_GotFocus(i); });
    Text.onChange([this](int i) { Text_Change(i); });

    Form_Load();
}

void frmReport::Form_Load() {
    step([this] {
        rsConstant = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("select * from constant"));
    });
    runSteps({[this] { Data1->setDatabaseName(vw::mainDatabasePath()); },
              [this] {
                  const ListQuery all = ReportDrugList();
                  Data1->setRecordSource(all.sql, all.params);
                  Data1->refresh();
              }});
    Option1(0)->setChecked(true);
    PickTarget = 0;
}

void frmReport::Text_GotFocus(int index) {
    if (index == 0 || index == 1) PickTarget = index;
}

void frmReport::Text_Change(int index) {
    if (index != 2 && index != 3) return;
    const ListQuery q = ReportDrugSearch(index, Text(index)->text());
    runSteps({[&] { Data1->setRecordSource(q.sql, q.params); }, [&] { Data1->refresh(); }});
}

void frmReport::DBGrid1_RowPick() {
    const CodePick pick = PickCode(PickTarget);
    step([&] { setBoxText(Text(pick.box), DBGrid1->columnText(0)); });
    PickTarget = pick.nextTarget;
    if (pick.toFirstDate) step([this] { setFocusTo(Ed(0)); });
}

ReportDateKind frmReport::dateKind() const {
    // Tested in order, as the options are.
    if (Option1(0)->isChecked()) return ReportDateKind::Produce;
    if (Option1(1)->isChecked()) return ReportDateKind::Pack;
    if (Option1(2)->isChecked()) return ReportDateKind::Expiry;
    return ReportDateKind::Produce;
}

RepackReportBoxes frmReport::boxes() const {
    return {Text(0)->text(), Text(1)->text(), Ed(0)->text(), Ed(1)->text(), dateKind()};
}

bool frmReport::runReport() {
    const RepackReportBoxes b = boxes();
    if (const auto problem = CheckReportDates(b.firstDate, b.lastDate)) {
        vw::msgBox(problem->message);
        step([&] { setFocusTo(Ed(problem->box)); });
        return false;
    }
    SetUpRepackReport(Rpt, vw::appFolder(), rsConstant, b);
    // An A4 report: the print dialog starts on the ordinary printer, not the sticker printer.
    Rpt.PrinterName = Vantrel_Module::OrdinaryPrinterName();
    return step([this] { Rpt.Action = 1; });
}

void frmReport::Toolbar1_ButtonClick(int index) {
    switch (index) {
    case PreviewButton: runReport(); break;
    case RunButton:
        // Printed through the print dialog; the window was only the way there.
        if (runReport())
            if (vw::report::ReportPreviewWindow* w = Rpt.window()) {
                w->print();
                w->close();
            }
        break;
    case ExitButton: unload(); break;
    default: break;
    }
}

frmReport* ShowReportForm(QWidget* parent) {
    auto* f = new frmReport;
    if (parent) f->setParent(parent, f->windowFlags());
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    return f;
}

}  // namespace vw::repack
