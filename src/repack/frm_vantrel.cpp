#include "frm_vantrel.h"

#include "repack_toolbar.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/ini_file.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QResizeEvent>
#include <QValidator>

namespace vw::repack {

using namespace vw::forms;
using namespace Vantrel_Module;
using vw::runSteps;
using vw::step;

namespace {

constexpr double kRowHeight = 420;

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

}  // namespace

frmVantrel::PrintCommand& frmVantrel::printCommand() {
    static PrintCommand command;
    return command;
}

frmVantrel::frmVantrel()
    : states(nullptr), Text(QStringLiteral("Text")), Label1(QStringLiteral("Label1")), Ed(QStringLiteral("Ed")),
      Combo(QStringLiteral("Combo")), sText(QStringLiteral("sText")) {
    setObjectName(QStringLiteral("frmVantrel"));
    setWindowTitle(text16(u"ลงข้อมูล Vantrel ยา"));
    buildControls();
    Form_Load();
}

void frmVantrel::buildControls() {
    resizeTwips(this, 13900, 11300);

    ToolbarFrame = named(new QFrame(this), QStringLiteral("ToolbarFrame"));
    placeTwips(ToolbarFrame, 300, 0, 3400, 480);
    Toolbar = vw::repack::BuildRepackToolbar(ToolbarFrame, ImageList1);
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });

    // The entry frame: code and name; quantity x count, unit, days; lot, split, packs; the
    // three dates; six notes.
    datavantrel = named(new QGroupBox(this), QStringLiteral("datavantrel"));
    placeTwips(datavantrel, 300, 480, 13260, 6150);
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
    const double r1 = 300, r2 = 850, r3 = 1400, r4 = 1950;
    label(0, text16(u"รหัสยา/Set"), 200, r1, 1400);
    box(0, 1650, r1, 2200)->setMaxLength(20);
    Command1 = named(new QToolButton(datavantrel), QStringLiteral("Command1"));
    Command1->setIcon(drawPicture(Picture::Search, 20));
    Command1->setToolTip(text16(u"ค้นหายา"));
    placeTwips(Command1, 3915, r1, 480, kRowHeight);
    label(1, text16(u"ชื่อยา/Set"), 4600, r1, 1400);
    QLineEdit* name = box(1, 6050, r1, 6000);
    name->setValidator(new TypingLimit(name, 20));

    label(2, text16(u"จำนวน"), 200, r2, 1400);
    box(2, 1650, r2, 1500, true);
    QLabel* x = label(28, text16(u"X"), 3200, r2, 300);
    QFont bold = x->font();
    bold.setBold(true);
    x->setFont(bold);
    x->setAlignment(Qt::AlignCenter);
    box(3, 3550, r2, 1500, true);
    QComboBox* unit = Combo.create(9, datavantrel);
    setupComboBox(unit, true);
    placeTwips(unit, 5150, r2, 1900, kRowHeight);
    label(11, text16(u"หมดอายุ"), 7250, r2, 1100);
    box(9, 8400, r2, 1100, true);
    label(12, text16(u"วัน"), 9600, r2, 600);

    label(4, text16(u"Lot.No."), 200, r3, 1400);
    box(4, 1650, r3, 2200);
    label(3, text16(u"จำนวนแบ่ง"), 4600, r3, 1400);
    box(5, 6050, r3, 1500, true);
    label(5, text16(u"แบ่งได้"), 7850, r3, 1000);
    box(6, 8900, r3, 1500, true);

    const char16_t* dates[] = {u"วันที่ผลิต", u"วันที่บรรจุ", u"วันหมดอายุ"};
    for (int i = 0; i < 3; ++i) {
        const double left = 200 + i * 4400;
        label(6 + i, text16(dates[i]), left, r4, 1400);
        MaskedDateBox* d = Ed.create(i, datavantrel);
        placeTwips(d, left + 1450, r4, 1700, kRowHeight);
    }

    const int noteLabels[] = {9, 10, 13, 14, 15, 16};
    for (int n = 0; n < 6; ++n) {
        const double top = 2550 + n * 540;
        label(noteLabels[n], text16(u"หมายเหตุ ") + QString::number(n + 1), 200, top, 1400);
        box(11 + n, 1650, top, 5200)->setMaxLength(20);
    }
    // The user who adds the record and the record's id: held, never shown.
    box(8, 0, 0, 100)->setVisible(false);
    box(17, 0, 0, 100)->setVisible(false);
    Text(17)->setProperty("tag", QStringLiteral("id"));

    // The list's two searches, and the creation time held beside them.
    Frame2 = named(new QFrame(this), QStringLiteral("Frame2"));
    placeTwips(Frame2, 690, 6690, 3435, 420);
    placeTwips(sText.create(2, Frame2), 0, 0, 1425, kRowHeight);
    placeTwips(sText.create(3, Frame2), 1500, 0, 1695, kRowHeight);
    QLineEdit* time = Text.create(7, Frame2);
    time->setVisible(false);

    Data = named(new DataControl(this), QStringLiteral("Data"));
    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{text16(u"รหัสยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}, 2000},
                         {text16(u"ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}, 3000},
                         {text16(u"จำนวน"), QStringLiteral("dunit1"), QStringLiteral("Standard"), 1300},
                         {text16(u"ต่อหน่วยใหญ่"), QStringLiteral("dunit2"), QStringLiteral("Standard"), 1650},
                         {QStringLiteral("Lot No."), QStringLiteral("dlotno"), {}, 1400},
                         {text16(u"จำนวนแบ่ง"), QStringLiteral("dvantrel"), QStringLiteral("Standard"), 1500},
                         {text16(u"วันผลิต"), QStringLiteral("ddproduce"), {}, 1650},
                         {text16(u"วันบรรจุ"), QStringLiteral("ddpack"), {}, 1650},
                         {text16(u"วันหมดอายุ"), QStringLiteral("ddexp"), {}, 1650},
                         {text16(u"หน่วย"), QStringLiteral("dexpand1"), {}, 1100}});
    DBGrid1->setDataSource(Data);
    placeTwips(DBGrid1, 300, 7150, 13215, 3945);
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
    DBGrid2 = named(new DbGrid(SelData), QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{text16(u"รหัส ยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}, 1500},
                         {text16(u"ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}, 3000},
                         {text16(u"ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 1200},
                         {text16(u"จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 1500},
                         {text16(u"หน่วยนับ"), QStringLiteral("dpack"), {}, 900},
                         {text16(u"วันหมดอายุ"), QStringLiteral("dexpand2"), {}, 1100}});
    DBGrid2->setDataSource(Data1);
    placeTwips(DBGrid2, 165, 705, 8805, 2940);
    SelData->setVisible(false);
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(DBGrid2, &DbGrid::rowPick, this, [this] { DBGrid2_RowPick(); });
    connect(DBGrid2, &DbGrid::keyDown, this, [this](KeyArgs& a) { DBGrid2_KeyDown(a); });

    // The print road: the batch data control, the progress frame, the preview with its
    // label pool, the print panel over it, and the report control of print method 1.
    DataPrint = named(new DataControl(this), QStringLiteral("DataPrint"));
    DataPrint->setVisible(false);
    Status = named(new QFrame(this), QStringLiteral("Status"));
    Status->setFrameShape(QFrame::Box);
    Status->setAutoFillBackground(true);
    placeTwips(Status, 2460, 3210, 6780, 1245);
    Label = named(new QLabel(Status), QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    placeTwips(Label, 60, 60, 6660, 1125);
    Status->setVisible(false);
    Preview1 = named(new PreviewBox(this), QStringLiteral("Preview1"));
    Preview1->setAutoFillBackground(true);
    {
        QPalette white = Preview1->palette();
        white.setColor(QPalette::Window, Qt::white);
        Preview1->setPalette(white);
    }
    placeTwips(Preview1, 315, 3600, 11400, 4920);
    Preview1->setVisible(false);
    printState.preview = Preview1;
    CountPrint = new vw::sticker_print::PrintPanel(printState, this);
    CountPrint->setVisible(false);
    Combo1 = CountPrint->codeList();
    Rpt = std::make_unique<vw::report::CrystalReport>(this);

    // Tab order, which Enter follows: the name box comes last, after the list.
    vw::forms::setTabOrder({Text(0), Command1, Text(2), Text(3), Combo(9), Text(9), Text(4), Text(5), Text(6), Ed(0),
                            Ed(1), Ed(2), Text(11), Text(12), Text(13), Text(14), Text(15), Text(16), DBGrid1, Text(1)});
    enterMovesOn({Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6), Text(9), Text(11), Text(12), Text(13),
                  Text(14), Text(15), Text(16), Ed(0), Ed(1), Ed(2), Combo(9)});

    Text.onChange([this](int i) { Text_Change(i); });
    Text.onGotFocus([this](int i) { Text_GotFocus(i); });
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });
    Ed.onChange([this](int i) { session.setBox(memberName(QStringLiteral("Ed"), i), Ed(i)->text()); });
    Ed.onLostFocus([this](int i) { Ed_LostFocus(i); });
    Combo.onChange([this](int i) { session.setBox(memberName(QStringLiteral("Combo"), i), Combo(i)->currentText()); });
    sText.onChange([this](int i) { sText_Change(i); });

    states = EntryStates(Toolbar);
    states.define(EntryState::Browse, {1, 5}, {{datavantrel, false}, {DBGrid1, true}});
    states.define(EntryState::Add, {3, 4}, {{datavantrel, true}, {DBGrid1, false}});
    states.define(EntryState::Edit, {2, 3, 4, 6}, {{datavantrel, true}, {DBGrid1, true}});
    states.enter(EntryState::Browse);
    for (int i = 0; i < 3; ++i) Ed(i)->setText(QString());
}

void frmVantrel::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    // The list takes the height the maximised window leaves under the entry frame.
    const int top = DBGrid1->geometry().top();
    const int h = std::max(height() - top - 8, twipsToPixelsY(1500, this));
    DBGrid1->resize(std::max(width() - DBGrid1->x() - 8, twipsToPixelsX(6000, this)), h);
}

QWidget* frmVantrel::entryBox(const QString& name) const {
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

void frmVantrel::Form_Load() {
    const auto& db = SharedDatabase;
    step([&] { rsConstant = db.openRecordset(QStringLiteral("select * from constant")); });
    step([&] { rsConstant1 = db.openRecordset(QStringLiteral("select * from constant1")); });
    step([&] { rsEditRpt = db.openRecordset(QStringLiteral("select * from editrpt")); });
    vw::db::Recordset rsLayoutCodes, rsUnits;
    step([&] { rsLayoutCodes = db.openRecordset(QStringLiteral("select * from rpttable")); });
    step([&] { rsUnits = db.openRecordset(QStringLiteral("select * from generaltable where exptext0 is not null")); });
    step([&] { rsGapTable = db.openRecordset(QStringLiteral("select * from rptgabtable")); });
    step([&] {
        PreviewScale = 80;
        const QVariant scale = rsConstant1.value(QStringLiteral("expnum3"));
        if (vw::numericValue(scale).value_or(0) > 0) PreviewScale = FormatNumberText(scale, 0, 0).toInt();
    });
    printState.PreviewScale = PreviewScale;
    printState.rsConstant1 = rsConstant1;
    printState.rsGapTable = rsGapTable;
    step([&] {
        DataPrint->setDatabaseName(vw::appPath(QStringLiteral("vantrelw.mdb")));
        DataPrint->setRecordSource(QStringLiteral("printpack"));
    });
    session.list = RecordList();
    step([&] { states.enter(EntryState::Browse); });
    step([&] {
        Data->setDatabaseName(vw::appPath(QStringLiteral("vantrelw.mdb")));
        Data->setRecordSource(session.list.pages);
        Data1->setDatabaseName(vw::appPath(QStringLiteral("vantrelw.mdb")));
        Data1->setRecordSource(QStringLiteral("pharm"));
    });
    step([&] {
        if (vw::numericValue(rsConstant1.value(QStringLiteral("expnum1"))).value_or(0) == 2)
            Combo1->setEditText(NullToBlank(rsConstant1.value(QStringLiteral("exptext2"))).toString());
    });
    step([&] {
        if (!rsLayoutCodes.isSet()) return;
        for (; !rsLayoutCodes.eof(); rsLayoutCodes.moveNext())
            addItemSorted(Combo1, rsLayoutCodes.value(QStringLiteral("rptcode")).toString());
        rsLayoutCodes.close();
    });
    step([&] {
        if (!rsUnits.isSet()) return;
        for (; !rsUnits.eof(); rsUnits.moveNext()) {
            const QString name = rsUnits.value(QStringLiteral("exptext0")).toString();
            if (!name.trimmed().isEmpty()) addItemSorted(Combo(9), name);
        }
        rsUnits.close();
    });
    const QString ini = vw::appPath(QStringLiteral("vantrelw.ini"));
    TwoPerPrint = 0;
    // Every opening starts with one sticker at a time; a file that says so already is not
    // rewritten (each rewrite is flushed to disk).
    if (step([&] {
            if (GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")) != QLatin1String("0"))
                SetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint"), QStringLiteral("0"));
        }))
        step([&] { TwoPerPrint = GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")).toInt(); });
    printState.TwoPerPrint = static_cast<qint16>(TwoPerPrint);
    CountPrint->setIniPath(ini);
    // The list shows when the screen first shows: every record in id order, the first
    // current. The drug list is read when its panel first opens.
    step([&] { Data->refresh(RowAfterRefresh::First); });
}

void frmVantrel::formActivate() {
    vw::db::Recordset rsCaptions;
    const bool opened = step([&] {
        rsCaptions = SharedDatabase.openRecordset(QStringLiteral("select * from textdescription where code='02'"));
    });
    if (opened && !rsCaptions.eof()) {
        std::map<int, QVariant> captions;
        for (int slot = 0; slot <= 24; ++slot)
            step([&] { captions[slot] = rsCaptions.value(QStringLiteral("ExpText%1").arg(slot, 2, 10, QChar(u'0'))); });
        const CaptionPlan plan = PlanCaptions([&](int slot) {
            auto it = captions.find(slot);
            return it == captions.end() ? QVariant() : it->second;
        });
        for (const CaptionPlan::Box& b : plan.boxes) {
            step([&] { Label1(b.label)->setText(b.caption); });
            if (QWidget* w = b.box.isEmpty() ? nullptr : entryBox(b.box)) w->setEnabled(b.enabled);
        }
        for (const auto& [column, header] : plan.headers) step([&] { DBGrid1->setColumnCaption(column, header); });
    }
    if (rsCaptions.isSet() && rsCaptions.isOpen()) rsCaptions.close();
    // A list with a current row is read again with its search; a picked record stays the
    // current one, so that the edit in progress keeps its record. Right after the load the
    // rows are fresh: the list only goes to its end.
    step([&] {
        if (Data->currentRow() < 0) return;
        if (!activatedOnce_) Data->moveLast();
        else refreshList(states.current() == EntryState::Edit ? RowAfterRefresh::Keep : RowAfterRefresh::Last);
    });
    activatedOnce_ = true;
}

void frmVantrel::refreshList(RowAfterRefresh after) {
    Data->setRecordSource(session.list.pages);
    Data->refresh(after);
}

void frmVantrel::enterBrowse() {
    states.enter(EntryState::Browse);
    session.pickedId.reset();
}

void frmVantrel::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1:  // add
        runSteps({[&] { states.enter(EntryState::Add); }, [&] { session.AddingNew = true; },
                  [&] { session.pickedId.reset(); }, [&] { ClearEntryFields(); },
                  [&] { setBoxText(Text(8), NullToBlank(LoginUserName).toString()); },
                  [&] { setFocusTo(Text(0)); }});
        break;
    case 2: {  // delete the picked record
        if (msgBox(text16(u"ต้องการลบรายการแบ่งบรรจุนี้"), vw::MsgButtons::YesNo, vw::MsgIcon::Question) !=
            vw::MsgAnswer::Yes)
            return;
        // A record that cannot be deleted stays picked, in the edit state.
        if (!step([&] { DeleteRecord(SharedDatabase, session.pickedId.value_or(-1)); })) return;
        runSteps({[&] { refreshList(RowAfterRefresh::Last); }, [&] { enterBrowse(); }, [&] { ClearEntryFields(); }});
        break;
    }
    case 3: {  // save
        if (Text(0)->text().isEmpty()) {
            msgBox(text16(u"กรุณาป้อนรหัสยาด้วย"));
            step([&] { setFocusTo(Text(0)); });
            return;
        }
        EntryValues values = session.values;
        for (const EntryColumn& c : EntryColumns())
            if (QWidget* w = entryBox(QString::fromLatin1(c.box))) values[QString::fromLatin1(c.box)] = vw::forms::boxText(w);
        // All or nothing: a refused save keeps the state and every typed value.
        try {
            SaveRecord(SharedDatabase, values, session.AddingNew, session.pickedId, QTime::currentTime());
        } catch (const std::exception& e) {
            msgBox(text16(u"บันทึกข้อมูลไม่สำเร็จ ข้อมูลที่ป้อนยังอยู่ กรุณาแก้ไขแล้วบันทึกอีกครั้ง\n") +
                   QString::fromUtf8(e.what()));
            return;
        }
        runSteps({[&] { enterBrowse(); }, [&] { ClearEntryFields(); }, [&] { refreshList(RowAfterRefresh::Last); },
                  [&] { if (Data1->isOpen()) Data1->refresh(RowAfterRefresh::Last); }, [&] { ClearEntryFields(); }});
        break;
    }
    case 4:  // cancel
        runSteps({[&] { enterBrowse(); }, [&] { refreshList(RowAfterRefresh::Last); }, [&] { ClearEntryFields(); }});
        break;
    case 5: unload(); break;
    case 6: PrintStickersHook(); break;
    default: break;
    }
}

void frmVantrel::PrintStickersHook() {
    if (printCommand()) step([&] { printCommand()(*this); });
    else RunPrint();
}

vw::sticker_print::EntryValues frmVantrel::printEntryValues() const {
    vw::sticker_print::EntryValues v;
    v.dcode = Text(0)->text();
    v.dname = Text(1)->text();
    v.dunit1 = Text(2)->text();
    v.dunit2 = Text(3)->text();
    v.dlotno = Text(4)->text();
    v.dvantrel = Text(5)->text();
    v.dvantrelok = Text(6)->text();
    v.dproduce = Ed(0)->text();
    v.dpack = Ed(1)->text();
    v.dexp = Ed(2)->text();
    v.unit = Combo(9)->currentText();
    v.shelfLife = Text(9)->text();
    for (int k = 0; k < 6; ++k) v.notes[static_cast<size_t>(k)] = Text(11 + k)->text();
    return v;
}

vw::sticker_print::PrintCommandResult frmVantrel::RunPrint() {
    namespace sp = vw::sticker_print;
    if (!session.pickedId) return {true};
    step([&] { printState.rsConstant1 = SharedDatabase.openRecordset(QStringLiteral("select * from constant1")); });
    printState.PreviewScale = PreviewScale;
    sp::PrintCommandHooks hooks;
    hooks.progress = [this](int row) {
        if (!Status->isVisible()) {
            Status->show();
            Status->raise();
        }
        Label->setText(sp::batchProgressText(row));
        Label->repaint();
    };
    hooks.backToBrowsing = [this] {
        runSteps({[&] { Status->hide(); },
                  [&] {
                      DataPrint->setRecordSource(QStringLiteral("select * from printpack"));
                      DataPrint->refresh(RowAfterRefresh::First);
                  },
                  [&] { enterBrowse(); }, [&] { ClearEntryFields(); }, [&] { datavantrel->setEnabled(false); },
                  [&] { refreshList(RowAfterRefresh::Last); }});
    };
    const sp::PrintCommandResult result = sp::RunPrintCommand(
        printState, CountPrint, Rpt.get(), static_cast<qint32>(*session.pickedId), printEntryValues(), hooks);
    Status->hide();
    SheetCount = result.batch.sheetCount;
    TwoPerPrint = printState.TwoPerPrint;  // the panel's switch keeps it
    return result;
}

void frmVantrel::DBGrid1_RowPick() {
    step([&] { states.enter(EntryState::Edit); });
    const bool shown = ShowEntryFields();
    if (!shown) return;
    step([&] { datavantrel->setEnabled(true); });
    session.AddingNew = false;
}

bool frmVantrel::ShowEntryFields() {
    vw::db::Recordset rs;
    if (!step([&] { rs = Data->recordset(); })) return false;
    QVariant id;
    step([&] { id = rs.value(QStringLiteral("id")); });
    session.pickedId = vw::isNull(id) ? std::nullopt : std::optional<qint64>(id.toLongLong());
    bool exists = true;
    step([&] { exists = DrugExists(SharedDatabase, rs.value(QStringLiteral("dcode"))); });
    if (!exists) {
        msgBox(text16(u"รายการวานเทรลที่ท่านเลือกนี้ไม่มีในข้อมูลยาหลัก กรุณาเพิ่มข้อมูลรหัสยานี้ในข้อมูลยาก่อน"));
        const auto answer =
            msgBox(text16(u"ต้องการลบรายการวานเทรลนี้หรือไม่"), vw::MsgButtons::OkCancel, vw::MsgIcon::Question);
        if (answer == vw::MsgAnswer::Ok && session.pickedId)
            step([&] { DeleteRecord(SharedDatabase, *session.pickedId); });
        runSteps({[&] { enterBrowse(); }, [&] { refreshList(RowAfterRefresh::First); },
                  [&] { datavantrel->setEnabled(false); }, [&] { DBGrid1->setEnabled(true); },
                  [&] { ClearEntryFields(); }});
        return false;
    }
    for (const EntryColumn& c : EntryColumns()) {
        const QString box = QString::fromLatin1(c.box);
        step([&] { setBoxText(entryBox(box), ShownText(c.kind, rs.value(QString::fromLatin1(c.column)))); });
    }
    return true;
}

void frmVantrel::ClearEntryFields() {
    for (const auto& [box, text] : ClearedValues())
        step([&] {
            if (QWidget* w = entryBox(box)) setBoxText(w, text);
        });
    step([&] { setBoxText(sText(2), QString()); });
    step([&] { setBoxText(sText(3), QString()); });
}

void frmVantrel::Text_Change(int index) {
    session.setBox(memberName(QStringLiteral("Text"), index), Text(index)->text());
    if (index != 0 || Text(0)->text().isEmpty()) return;
    std::optional<DrugFill> drug;
    if (!step([&] { drug = FindDrug(SharedDatabase, Text(0)->text()); }) || !drug) return;
    runSteps({[&] { setBoxText(Text(1), drug->name); }, [&] { setBoxText(Text(3), drug->count); },
              [&] { setBoxText(Combo(9), drug->unit); }, [&] { setBoxText(Text(5), drug->split); }});
}

void frmVantrel::sText_Change(int index) {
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
    step([&] { session.list = RecordSearch(index, sText(index)->text()); });
    step([&] { refreshList(RowAfterRefresh::Last); });
}

void frmVantrel::Command1_Click() {
    runSteps({[&] {
                  if (!Data1->isOpen()) Data1->refresh(RowAfterRefresh::First);
              },
              [&] {
                  SelData->setVisible(true);
                  SelData->raise();
              },
              [&] { datavantrel->setEnabled(false); }, [&] { ToolbarFrame->setEnabled(false); }});
}

void frmVantrel::Command2_Click() {
    runSteps({[&] { SelData->setVisible(false); }, [&] { datavantrel->setEnabled(true); },
              [&] { ToolbarFrame->setEnabled(true); }});
}

void frmVantrel::DBGrid2_KeyDown(KeyArgs& args) {
    if (args.keyCode == key::Escape) Command2_Click();
}

void frmVantrel::DBGrid2_RowPick() {
    runSteps({[&] { setBoxText(Text(0), DBGrid2->columnText(0)); }, [&] { setBoxText(Text(1), DBGrid2->columnText(1)); },
              [&] { setBoxText(Text(3), DBGrid2->columnText(2)); }, [&] { setBoxText(Text(5), DBGrid2->columnText(3)); },
              [&] { setBoxText(Combo(9), DBGrid2->columnText(4)); }, [&] { setBoxText(Text(9), DBGrid2->columnText(5)); },
              [&] { SelData->setVisible(false); }, [&] { datavantrel->setEnabled(true); },
              [&] { setBoxText(sText(0), QString()); }, [&] { setBoxText(sText(1), QString()); },
              [&] { Data1->refresh(RowAfterRefresh::First); }, [&] { ToolbarFrame->setEnabled(true); },
              [&] { setFocusTo(Text(2)); }});
}

void frmVantrel::Text_GotFocus(int index) {
    if (IsNumberBox(index)) step([&] { setBoxText(Text(index), NumberOnEnter(Text(index)->text())); });
    step([&] { selectAllText(Text(index)); });
}

void frmVantrel::Text_LostFocus(int index) {
    if (!IsGroupedOnLeave(index)) return;
    step([&] { setBoxText(Text(index), NumberOnLeave(Text(index)->text())); });
    if (index == 6) return;
    step([&] {
        if (auto packs = PacksObtained(Text(2)->text(), Text(3)->text(), Text(5)->text())) setBoxText(Text(6), *packs);
    });
}

ExpirySettings frmVantrel::expirySettings() const {
    ExpirySettings s;
    step([&] {
        s.autocal = rsConstant.value(QStringLiteral("autocal"));
        s.produce = rsConstant.value(QStringLiteral("produce"));
        s.pack = rsConstant.value(QStringLiteral("pack"));
    });
    return s;
}

void frmVantrel::Ed_LostFocus(int index) {
    if (index == 2) return;
    const ExpiryOutcome out = ComputeExpiry(index, Ed(index)->text(), Text(9)->text(), expirySettings());
    switch (out.kind) {
    case ExpiryOutcome::Nothing: break;
    case ExpiryOutcome::NeedDate:
        msgBox(QString::fromUtf16(kNeedDateMessage));
        sendTab();
        break;
    case ExpiryOutcome::Failed: msgBox(out.failure); break;
    case ExpiryOutcome::Expiry: step([&] { Ed(2)->setText(out.text); }); break;
    }
}

}  // namespace vw::repack
