#include "frm_vantrel_ext.h"

#include "platform/core/app_folder.h"
#include "repack/repack_toolbar.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/caption_slots.h"
#include "sticker_print/print_panel.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QValidator>

namespace vw::repack_ext {

using namespace vw::forms;
using namespace Vantrel_Module;
using vw::runSteps;
using vw::step;
namespace sp = vw::sticker_print;

namespace {

constexpr double kRowHeight = 400;

QString text16(const char16_t* s) { return QString::fromUtf16(s); }

// A typing limit that a text put in from code may pass: a drug name from the drug master
// is longer than the 20 characters a user types, and must not be cut.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int limit) : QValidator(box), limit_(limit) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t.size(); });
    }
    State validate(QString& input, int&) const override {
        return input.size() > limit_ && input.size() > shown_ ? Invalid : Acceptable;
    }

private:
    int limit_;
    qsizetype shown_ = 0;
};

vw::settings::CaptionRows readCaptions() {
    vw::settings::CaptionRows rows;
    step([&] { rows = vw::settings::ReadCaptionRows(SharedDatabase); });
    return rows;
}

}  // namespace

frmVantrelExt::frmVantrelExt()
    : Rpt(this), Text(QStringLiteral("Text")), Label1(QStringLiteral("Label1")), Ed(QStringLiteral("Ed")),
      Combo(QStringLiteral("Combo")), sText(QStringLiteral("sText")) {
    setObjectName(QStringLiteral("frmVantrelExt"));
    setWindowTitle(text16(u"ลงข้อมูล Vantrel อื่นๆ"));
    buildControls();
    Form_Load();
}

frmVantrelExt::~frmVantrelExt() = default;

void frmVantrelExt::buildControls() {
    resizeTwips(this, 12100, 8400);

    ToolbarFrame = named(new QFrame(this), QStringLiteral("ToolbarFrame"));
    placeTwips(ToolbarFrame, 300, 0, 3400, 480);
    Toolbar = vw::repack::BuildRepackToolbar(ToolbarFrame, ImageList1);
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });

    // The entry frame: rows of a left and a right pair.
    datavantrel = named(new QGroupBox(this), QStringLiteral("datavantrel"));
    placeTwips(datavantrel, 300, 480, 11445, 4485);
    auto label = [&](int index, const QString& caption, double left, double top, double width) {
        QLabel* l = Label1.create(index, datavantrel, caption);
        placeTwips(l, left, top, width, kRowHeight);
        return l;
    };
    auto box = [&](int index, double left, double top, double width, bool right = false) {
        QLineEdit* t = Text.create(index, datavantrel);
        placeTwips(t, left, top, width, kRowHeight);
        if (right) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return t;
    };
    const double L = 165, LB = 2370, R = 6195, RB = 8340, W = 2900;
    auto row = [](int r) { return 150.0 + r * 470; };
    label(0, text16(u"รหัส"), L, row(0), 2100);
    box(0, LB, row(0), W - 520)->setMaxLength(20);
    Command1 = named(new QToolButton(datavantrel), QStringLiteral("Command1"));
    Command1->setIcon(drawPicture(Picture::Search, 20));
    Command1->setToolTip(text16(u"ค้นหายา"));
    placeTwips(Command1, LB + W - 480, row(0), 480, kRowHeight);
    label(1, text16(u"ชื่อยา"), R, row(0), 2100);
    QLineEdit* name = box(1, RB, row(0), W);
    name->setValidator(new TypingLimit(name, 20));

    label(2, text16(u"จำนวน"), L, row(1), 2100);
    box(2, LB, row(1), 1250, true);
    QLabel* x = label(28, text16(u"X"), LB + 1270, row(1), 340);
    QFont bold = x->font();
    bold.setBold(true);
    x->setFont(bold);
    x->setAlignment(Qt::AlignCenter);
    box(3, LB + 1630, row(1), 1270, true);
    QComboBox* unit = Combo.create(9, datavantrel);
    setupComboBox(unit, true);
    placeTwips(unit, RB, row(1), W, kRowHeight);

    label(4, text16(u"Lot.No."), L, row(2), 2100);
    box(4, LB, row(2), W);
    label(3, text16(u"จำนวนแบ่ง"), R, row(2), 2100);
    box(5, RB, row(2), W, true);

    label(5, text16(u"แบ่งได้"), L, row(3), 2100);
    box(6, LB, row(3), W, true);
    label(6, text16(u"วันที่ผลิต"), R, row(3), 2100);
    placeTwips(Ed.create(0, datavantrel), RB, row(3), W, kRowHeight);
    label(7, text16(u"วันที่บรรจุ"), L, row(4), 2100);
    placeTwips(Ed.create(1, datavantrel), LB, row(4), W, kRowHeight);
    label(8, text16(u"วันหมดอายุ"), R, row(4), 2100);
    placeTwips(Ed.create(2, datavantrel), RB, row(4), W, kRowHeight);

    for (int n = 0; n < 8; ++n) {
        const bool right = n % 2 == 1;
        const double top = row(5 + n / 2);
        label(9 + n, text16(u"หมายเหตุ ") + QString::number(n + 1), right ? R : L, top, 2100);
        box(11 + n, right ? RB : LB, top, W)->setMaxLength(20);
    }
    box(8, 0, 0, 100)->setVisible(false);  // the user who records the batch: held, never shown

    Frame2 = named(new QFrame(this), QStringLiteral("Frame2"));
    placeTwips(Frame2, 525, 4995, 2610, 420);
    placeTwips(sText.create(2, Frame2), 45, 15, 975, kRowHeight);
    placeTwips(sText.create(3, Frame2), 1050, 15, 1485, kRowHeight);
    Text.create(7, Frame2)->setVisible(false);  // the creation time of the record shown last

    Data = named(new DataControl(this), QStringLiteral("Data"));
    Data->setVisible(false);
    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{text16(u"รหัสยา"), QStringLiteral("dcode"), {}, 1300},
                         {text16(u"ชื่อยา"), QStringLiteral("dname"), {}, 2400},
                         {text16(u"จำนวน"), QStringLiteral("dunit1"), QStringLiteral("Standard"), 1100},
                         {text16(u"ต่อหน่วยใหญ่"), QStringLiteral("dunit2"), QStringLiteral("Standard"), 1300},
                         {QStringLiteral("Lot No."), QStringLiteral("dlotno"), {}, 1100},
                         {text16(u"จำนวนแบ่ง"), QStringLiteral("dvantrel"), QStringLiteral("Standard"), 1200},
                         {text16(u"วันผลิต"), QStringLiteral("ddproduce"), {}, 1500},
                         {text16(u"วันบรรจุ"), QStringLiteral("ddpack"), {}, 1500},
                         {text16(u"วันหมดอายุ"), QStringLiteral("ddexp"), {}, 1500},
                         {text16(u"หน่วย"), QStringLiteral("dexpand1"), {}, 900}});
    DBGrid1->setDataSource(Data);
    placeTwips(DBGrid1, 300, 5415, 11460, 2835);
    connect(DBGrid1, &DbGrid::rowPick, this, [this] { DBGrid1_RowPick(); });

    // The drug lookup panel, over the entry frame and outside it, so that it works while
    // the frame is off.
    SelData = named(new QGroupBox(this), QStringLiteral("SelData"));
    placeTwips(SelData, 315, 1410, 9030, 3780);
    placeTwips(sText.create(0, SelData), 690, 315, 1140, kRowHeight);
    placeTwips(sText.create(1, SelData), 1845, 315, 2280, kRowHeight);
    Command2 = named(new QToolButton(SelData), QStringLiteral("Command2"));
    Command2->setIcon(drawPicture(Picture::Close, 20));
    placeTwips(Command2, 8415, 285, 480, kRowHeight);
    Data1 = named(new DataControl(SelData), QStringLiteral("Data1"));
    Data1->setVisible(false);
    DBGrid2 = named(new DbGrid(SelData), QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{text16(u"รหัสยา"), QStringLiteral("dcode"), {}, 1500},
                         {text16(u"ชื่อยา"), QStringLiteral("dname"), {}, 3000},
                         {text16(u"ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 1300},
                         {text16(u"จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 1700},
                         {text16(u"หน่วยนับ"), QStringLiteral("dpack"), {}, 1000}});
    DBGrid2->setDataSource(Data1);
    placeTwips(DBGrid2, 165, 705, 8705, 2940);
    SelData->setVisible(false);
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(DBGrid2, &DbGrid::rowPick, this, [this] { DBGrid2_RowPick(); });

    // Progress while the print batch is written.
    Status = named(new QFrame(this), QStringLiteral("Status"));
    Status->setFrameShape(QFrame::Box);
    Status->setAutoFillBackground(true);
    placeTwips(Status, 2460, 3210, 6780, 1245);
    StatusLabel = named(new QLabel(Status), QStringLiteral("Label"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    placeTwips(StatusLabel, 100, 400, 6580, 450);
    Status->setVisible(false);

    Preview1 = named(new PreviewBox(this), QStringLiteral("Preview1"));
    placeTwips(Preview1, 315, 3105, 11415, 4890);
    Preview1->setVisible(false);
    renderer.preview = Preview1;
    CountPrint = new sp::PrintPanel(renderer, this);
    CountPrint->setVisible(false);

    // Tab order, which Enter follows; the unit box comes last.
    vw::forms::setTabOrder({Text(0), Command1, Text(1), Text(2), Text(3), Text(4), Text(5), Text(6), Ed(0), Ed(1), Ed(2),
                 Text(11), Text(12), Text(13), Text(14), Text(15), Text(16), Text(17), Text(18), DBGrid1, DBGrid2,
                 Command2, sText(0), sText(1), CountPrint->countBox(), CountPrint->printButton(),
                 CountPrint->cancelButton(), CountPrint->codeList(), sText(2), sText(3), Combo(9)});
    enterMovesOn({Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6), Text(11), Text(12), Text(13), Text(14),
                  Text(15), Text(16), Text(17), Text(18), Ed(0), Ed(1), Ed(2)});

    Text.onChange([this](int i) { Text_Change(i); });
    Text.onGotFocus([this](int i) { Text_GotFocus(i); });
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });
    Ed.onLostFocus([this](int i) { Ed_LostFocus(i); });
    sText.onChange([this](int i) { sText_Change(i); });

    enterState(State::Browse);
    for (int i = 0; i < 3; ++i) Ed(i)->setText(QString());
}

void frmVantrelExt::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    // The list takes the room the maximised window leaves under the entry frame.
    const int top = DBGrid1->geometry().top();
    DBGrid1->resize(std::max(width() - DBGrid1->x() - 8, twipsToPixelsX(6000, this)),
                    std::max(height() - top - 8, twipsToPixelsY(1500, this)));
}

void frmVantrelExt::enterState(State s) {
    const StateRow& row = StateOf(s);
    for (int b = 1; b <= 6; ++b) Toolbar->setButtonEnabled(b, row.buttonsOn.count(b) > 0);
    datavantrel->setEnabled(row.entryFrame);
    DBGrid1->setEnabled(row.list);
    state_ = s;
    if (s != State::Edit) pickedRowId_.reset();
}

QWidget* frmVantrelExt::entryBox(const QString& name) const {
    const int open = name.indexOf(u'(');
    if (open < 0 || !name.endsWith(u')')) return nullptr;
    const QString family = name.left(open);
    bool ok = false;
    const int index = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    if (!ok) return nullptr;
    if (family == QLatin1String("Text") && Text.exists(index)) return Text(index);
    if (family == QLatin1String("Ed") && Ed.exists(index)) return Ed(index);
    if (family == QLatin1String("Combo") && Combo.exists(index)) return Combo(index);
    return nullptr;
}

EntryValues frmVantrelExt::entryValues() const {
    EntryValues v;
    for (const ExtEntryColumn& c : ExtEntryColumns())
        if (QWidget* w = entryBox(QString::fromLatin1(c.box))) v[QString::fromLatin1(c.box)] = vw::forms::boxText(w);
    return v;
}

void frmVantrelExt::Form_Load() {
    const auto& db = SharedDatabase;
    step([&] { rsConstant = db.openRecordset(QStringLiteral("select * from constant")); });
    step([&] { rsConstant1 = db.openRecordset(QStringLiteral("select * from constant1")); });
    step([&] { rsEditRpt = db.openRecordset(QStringLiteral("select * from editrpt")); });
    vw::db::Recordset rsLayoutCodes, rsUnits;
    step([&] { rsLayoutCodes = db.openRecordset(QStringLiteral("select * from rpttable")); });
    step([&] { rsUnits = db.openRecordset(QStringLiteral("select * from generaltable where exptext0 is not null")); });
    step([&] { renderer.rsGapTable = db.openRecordset(QStringLiteral("select * from rptgabtable")); });
    renderer.rsConstant1 = rsConstant1;
    step([&] { enterState(State::Browse); });
    step([&] {
        Data->setDatabaseName(vw::appPath(QStringLiteral("vantrelw.mdb")));
        Data->setRecordSource(list.pages);
    });
    step([&] {
        // A scale that is not above 0, or does not fit, leaves the default.
        renderer.PreviewScale = 80;
        const double scale = vw::numericValue(rsConstant1.value(QStringLiteral("expnum3"))).value_or(0);
        const double whole = vw::parseNumberText(FormatNumberText(scale, 0, 0)).value_or(0);
        if (whole > 0 && whole <= 32767) renderer.PreviewScale = static_cast<qint32>(whole);
    });
    step([&] {
        Data1->setDatabaseName(vw::appPath(QStringLiteral("vantrelw.mdb")));
        Data1->setRecordSource(QStringLiteral("pharm"));
    });
    QStringList codes;
    step([&] {
        if (!rsLayoutCodes.isSet()) return;
        for (; !rsLayoutCodes.eof(); rsLayoutCodes.moveNext()) {
            const QVariant c = rsLayoutCodes.value(QStringLiteral("rptcode"));
            if (!vw::isNull(c)) codes << c.toString();
        }
        rsLayoutCodes.close();
    });
    step([&] { CountPrint->setCodes(codes); });
    step([&] {
        QString text;
        if (vw::numericValue(rsConstant1.value(QStringLiteral("expnum1"))).value_or(0) == 2) {
            const QVariant code = rsConstant1.value(QStringLiteral("exptext2"));
            if (!vw::isNull(code)) text = code.toString();
        }
        CountPrint->codeList()->setEditText(text);
    });
    step([&] {
        if (!rsUnits.isSet()) return;
        for (; !rsUnits.eof(); rsUnits.moveNext()) {
            const QString name = rsUnits.value(QStringLiteral("exptext0")).toString();
            if (!name.trimmed().isEmpty()) addItemSorted(Combo(9), name);
        }
        rsUnits.close();
    });
    step([&] { Data->refresh(RowAfterRefresh::Last); });
}

void frmVantrelExt::formActivate() {
    const vw::settings::CaptionRows rows = readCaptions();
    const vw::repack::CaptionPlan plan = PlanCaptions(rows);
    for (const vw::repack::CaptionPlan::Box& b : plan.boxes) {
        step([&] { Label1(b.label)->setText(b.caption); });
        if (QWidget* w = b.box.isEmpty() ? nullptr : entryBox(b.box)) w->setEnabled(b.enabled);
    }
    for (const auto& [column, header] : plan.headers) step([&] { DBGrid1->setColumnCaption(column, header); });
    // The list is read again with its source; while a picked record is edited it stays the
    // current one, so that save and delete keep their record.
    step([&] {
        if (Data->currentRow() < 0) return;
        if (!activatedOnce_) Data->moveLast();
        else refreshList(state_ == State::Edit ? RowAfterRefresh::Keep : RowAfterRefresh::Last);
    });
    activatedOnce_ = true;
}

void frmVantrelExt::refreshList(RowAfterRefresh after) {
    Data->setRecordSource(list.pages);
    Data->refresh(after);
}

void frmVantrelExt::setFullListing(RowAfterRefresh after) {
    list = RecordList();
    refreshList(after);
}

void frmVantrelExt::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1:  // add
        runSteps({[&] { enterState(State::Add); }, [&] { AddingNew = true; }, [&] { ClearEntryFields(); },
                  [&] { setBoxText(Text(8), NullToBlank(LoginUserName).toString()); },
                  [&] { setFocusTo(Text(0)); }});
        break;
    case 2: {  // delete the picked record
        if (vw::msgBox(text16(u"ต้องการลบรายการแบ่งบรรจุนี้"), vw::MsgButtons::YesNo, vw::MsgIcon::Question) !=
            vw::MsgAnswer::Yes)
            return;
        // A record that cannot be deleted stays picked, in the edit state.
        if (!step([&] { DeleteRecord(SharedDatabase, pickedRowId_.value_or(-1)); })) return;
        runSteps({[&] { refreshList(RowAfterRefresh::Last); }, [&] { enterState(State::Browse); },
                  [&] { ClearEntryFields(); }});
        break;
    }
    case 3: {  // save
        if (Text(0)->text().isEmpty()) {
            vw::msgBox(text16(u"กรุณาป้อนรหัสยาด้วย"));
            step([&] { setFocusTo(Text(0)); });
            step([&] { datavantrel->setEnabled(false); });
            return;
        }
        const vw::settings::CaptionRows rows = readCaptions();
        // All or nothing: a refused save keeps the state and every typed value.
        try {
            SaveRecord(SharedDatabase, entryValues(), AddingNew, pickedRowId_, QTime::currentTime(), InUseFrom(rows));
        } catch (const std::exception& e) {
            vw::msgBox(text16(u"บันทึกข้อมูลไม่สำเร็จ ข้อมูลที่ป้อนยังอยู่ กรุณาแก้ไขแล้วบันทึกอีกครั้ง\n") +
                       QString::fromUtf8(e.what()));
            return;
        }
        runSteps({[&] { enterState(State::Browse); }, [&] { ClearEntryFields(); },
                  [&] { setFullListing(RowAfterRefresh::Last); },
                  [&] { if (Data1->isOpen()) Data1->refresh(RowAfterRefresh::Last); },
                  [&] { DBGrid1->setEnabled(true); }, [&] { datavantrel->setEnabled(false); }});
        break;
    }
    case 4:  // cancel
        runSteps({[&] { enterState(State::Browse); }, [&] { setFullListing(RowAfterRefresh::First); },
                  [&] { ClearEntryFields(); }});
        break;
    case 5: unload(); break;
    case 6: PrintCommand(); break;
    default: break;
    }
}

void frmVantrelExt::DBGrid1_RowPick() {
    step([&] { enterState(State::Edit); });
    if (!ShowEntryFields()) return;
    step([&] { datavantrel->setEnabled(true); });
    AddingNew = false;
}

bool frmVantrelExt::ShowEntryFields() {
    vw::db::Recordset rs;
    if (!step([&] { rs = Data->recordset(); })) return false;
    step([&] { pickedRowId_ = rs.bookmark().toLongLong(); });
    bool exists = true;
    step([&] { exists = vw::repack::DrugExists(SharedDatabase, rs.value(QStringLiteral("dcode"))); });
    const vw::settings::CaptionRows rows = readCaptions();
    if (!exists) {
        vw::msgBox(text16(u"รายการวานเทรลที่ท่านเลือกนี้ไม่มีในข้อมูลยาหลัก กรุณาเพิ่มข้อมูลรหัสยานี้ในข้อมูลยาก่อน"));
        const auto answer =
            vw::msgBox(text16(u"ต้องการลบรายการวานเทรลนี้หรือไม่"), vw::MsgButtons::OkCancel, vw::MsgIcon::Question);
        if (answer == vw::MsgAnswer::Ok && pickedRowId_) step([&] { DeleteRecord(SharedDatabase, *pickedRowId_); });
        runSteps({[&] { enterState(State::Browse); }, [&] { setFullListing(RowAfterRefresh::Last); },
                  [&] { datavantrel->setEnabled(false); }, [&] { DBGrid1->setEnabled(true); },
                  [&] { ClearEntryFields(); }});
        return false;
    }
    const EntryValues shown = ShowRecord(rs, InUseFrom(rows));
    for (const ExtEntryColumn& c : ExtEntryColumns()) {
        const QString box = QString::fromLatin1(c.box);
        auto it = shown.find(box);
        if (it != shown.end()) step([&] { setBoxText(entryBox(box), it->second); });
    }
    return true;
}

void frmVantrelExt::ClearEntryFields() {
    for (const auto& [box, text] : ClearedValues())
        step([&] {
            if (QWidget* w = entryBox(box)) setBoxText(w, text);
        });
    step([&] { setBoxText(sText(2), QString()); });
    step([&] { setBoxText(sText(3), QString()); });
}

void frmVantrelExt::Text_Change(int index) {
    if (index != 0 || Text(0)->text().isEmpty()) return;
    std::optional<vw::repack::DrugFill> drug;
    if (!step([&] { drug = vw::repack::FindDrug(SharedDatabase, Text(0)->text()); }) || !drug) return;
    runSteps({[&] { setBoxText(Text(1), drug->name); }, [&] { setBoxText(Text(3), drug->count); },
              [&] { setBoxText(Combo(9), drug->unit); }, [&] { setBoxText(Text(5), drug->split); }});
}

void frmVantrelExt::sText_Change(int index) {
    if (index == 0 || index == 1) {
        const ListQuery q = DrugSearch(index, sText(index)->text());
        runSteps({[&] { Data1->setRecordSource(q.sql, q.params); }, [&] { Data1->refresh(RowAfterRefresh::First); }});
        return;
    }
    if (emptyingOther_) return;  // the other box emptied: no search of its own
    const int other = index == 2 ? 3 : 2;
    step([&] {
        if (sText(other)->text().isEmpty()) return;
        emptyingOther_ = true;
        try {
            setBoxText(sText(other), QString());
        } catch (...) {
            emptyingOther_ = false;
            throw;
        }
        emptyingOther_ = false;
    });
    list = RecordSearch(index, sText(index)->text());
    step([&] { refreshList(RowAfterRefresh::Last); });
}

void frmVantrelExt::Command1_Click() {
    runSteps({[&] {
                  if (!Data1->isOpen()) Data1->refresh(RowAfterRefresh::First);
              },
              [&] {
                  SelData->setVisible(true);
                  SelData->raise();
              },
              [&] { datavantrel->setEnabled(false); }, [&] { ToolbarFrame->setEnabled(false); }});
}

void frmVantrelExt::Command2_Click() {
    runSteps({[&] { SelData->setVisible(false); }, [&] { datavantrel->setEnabled(true); },
              [&] { ToolbarFrame->setEnabled(true); }});
}

void frmVantrelExt::DBGrid2_RowPick() {
    runSteps({[&] { setBoxText(Text(0), DBGrid2->columnText(0)); }, [&] { setBoxText(Text(1), DBGrid2->columnText(1)); },
              [&] { setBoxText(Text(3), DBGrid2->columnText(2)); }, [&] { setBoxText(Text(5), DBGrid2->columnText(3)); },
              [&] { setBoxText(Combo(9), DBGrid2->columnText(4)); }, [&] { SelData->setVisible(false); },
              [&] { datavantrel->setEnabled(true); }, [&] { setBoxText(sText(0), QString()); },
              [&] { setBoxText(sText(1), QString()); }, [&] { Data1->refresh(RowAfterRefresh::First); },
              [&] { ToolbarFrame->setEnabled(true); },
              [&] {
                  if (!Label1(2)->text().trimmed().isEmpty()) setFocusTo(Text(2));
                  else sendTab();
              }});
}

void frmVantrelExt::Text_GotFocus(int index) {
    if (vw::repack::IsGroupedOnLeave(index)) step([&] { setBoxText(Text(index), FormatNumberText(Text(index)->text(), 0, 0)); });
    step([&] { selectAllText(Text(index)); });
}

void frmVantrelExt::Text_LostFocus(int index) {
    if (!vw::repack::IsGroupedOnLeave(index)) return;
    step([&] { setBoxText(Text(index), FormatNumberText(Text(index)->text(), 2, 1)); });
    if (index == 6) return;
    step([&] {
        if (auto packs = PacksObtained(Text(2)->text(), Text(3)->text(), Text(5)->text())) setBoxText(Text(6), *packs);
    });
}

vw::repack::ExpirySettings frmVantrelExt::expirySettings() const {
    vw::repack::ExpirySettings s;
    step([&] {
        s.autocal = rsConstant.value(QStringLiteral("autocal"));
        s.produce = rsConstant.value(QStringLiteral("produce"));
        s.pack = rsConstant.value(QStringLiteral("pack"));
    });
    return s;
}

void frmVantrelExt::Ed_LostFocus(int index) {
    if (index == 2) return;
    const vw::repack::ExpiryOutcome out = ComputeExpiry(index, Ed(index)->text(), expirySettings());
    switch (out.kind) {
    case vw::repack::ExpiryOutcome::Nothing: break;
    case vw::repack::ExpiryOutcome::NeedDate:
        vw::msgBox(QString::fromUtf16(vw::repack::kNeedDateMessage));
        if (vw::msgBox(text16(u"ต้องการป้อนวันที่หรือไม่"), vw::MsgButtons::YesNo, vw::MsgIcon::Question) ==
            vw::MsgAnswer::Yes)
            step([&] { setFocusTo(Ed(index)); });
        else
            sendTab();
        break;
    case vw::repack::ExpiryOutcome::Failed: vw::msgBox(out.failure); break;
    case vw::repack::ExpiryOutcome::Expiry: step([&] { Ed(2)->setText(out.text); }); break;
    }
}

void frmVantrelExt::PrintCommand() {
    sp::PrintSettings settings;
    if (!step([&] { settings = sp::ReadPrintSettings(SharedDatabase); })) return;
    const EntryValues values = entryValues();
    renderer.stickerCode = CountPrint->codeList()->currentText();
    step([&] {
        Status->setVisible(true);
        Status->raise();
    });
    ExtBatch batch;
    // A batch that cannot be written keeps the screen as it was, the previous batch whole.
    const bool built = step([&] {
        batch = BuildPrintBatch(renderer, values, settings, [&](int k) {
            StatusLabel->setText(sp::batchProgressText(k));
            StatusLabel->repaint();
        });
    });
    step([&] { Status->setVisible(false); });
    if (!built) return;
    SheetCount = batch.sheetCount;
    step([&] { CountPrint->codeList()->setEditText(renderer.stickerCode); });
    runSteps({[&] { enterState(State::Browse); }, [&] { ClearEntryFields(); },
              [&] { setFullListing(RowAfterRefresh::Last); }});
    runOutput(settings);
}

void frmVantrelExt::runOutput(const sp::PrintSettings& settings) {
    const sp::OutputRoad road = sp::OutputRoadOf(settings);
    if (road == sp::OutputRoad::Report) {
        step([&] { sp::RunStickerReport(Rpt, settings, ReportDestination(settings)); });
        return;
    }
    if (road == sp::OutputRoad::None) return;
    std::optional<double> sheetType;
    step([&] {
        const QVariant f00 = SharedDatabase.scalar(
            QStringLiteral("SELECT coalesce(F00, -1) FROM rptgabtable WHERE rptcode = ? LIMIT 1"), {renderer.stickerCode});
        if (!vw::isNull(f00)) sheetType = f00.toDouble();
    });
    const std::optional<PanelPlace> plan = PlanPanel(settings, road, sheetType, SheetCount);
    if (!plan) return;
    const QRect g = CountPrint->geometry();
    const double left = plan->left ? *plan->left : pixelsToTwips(g.left(), CountPrint->logicalDpiX());
    const double top = plan->top ? *plan->top : pixelsToTwips(g.top(), CountPrint->logicalDpiY());
    const double height = plan->height ? *plan->height : pixelsToTwips(g.height(), CountPrint->logicalDpiY());
    step([&] { placeTwips(CountPrint, left, top, -1, height); });
    if (road == sp::OutputRoad::PanelWithPreview) {
        step([&] {
            Preview1->show();
            Preview1->raise();
            CountPrint->show();
            CountPrint->raise();
        });
        // A layout that cannot be placed fails the same way for every label: said once.
        vw::ScopedOnceEachMessage once;
        if (sp::LoadChosenCode(renderer)) {
            step([&] { sp::HidePreviewLabels(renderer); });
            step([&] { sp::DrawPreview(renderer); });
        }
    } else {
        step([&] {
            CountPrint->show();
            CountPrint->raise();
        });
    }
    step([&] { CountPrint->countBox()->setText(plan->countText); });
    step([&] { CountPrint->countBox()->setFocus(); });
}

}  // namespace vw::repack_ext
