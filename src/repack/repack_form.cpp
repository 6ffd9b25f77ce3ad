/*
 * Builds a repack entry form from a setup and runs its commands, leaving table, columns and rules
 * to the functions the setup supplies. Box names such as Text(5) are the common key between
 * controls, session values and columns. Picking a list row enters Edit, shows the record and keeps
 * its id in session.pickedId; save and delete use that id, and leaving Edit drops it. The list
 * shows whatever query session.list holds, which searches replace. The constructor only builds
 * controls: the derived screen must then open the recordsets, set the data sources and read the
 * list.
 */
#include "repack_form.h"

#include "repack_toolbar.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/lists.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QResizeEvent>
#include <QValidator>
#include <algorithm>
#include <array>

namespace vw::repack {

using namespace vw::forms;
using namespace Vantrel_Module;
using vw::runSteps;
using vw::step;

namespace {

// A typing limit that a text put in from code may pass: a drug name from the drug master
// is longer than the 20 characters a user types, and must not be cut.
class TypingLimit : public QValidator {
public:
    // The box owns the validator, so both go together. textChanged also fires for text set from
    // code, which is how shown_ learns the length of a long name put in that way.
    TypingLimit(QLineEdit* box, int limit) : QValidator(box), limit_(limit) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t.size(); });
    }
    // An input is refused only when it is over the limit and also longer than what is shown. With
    // a limit of 20 and 35 characters shown, an input of 34 is acceptable, so a long name can be
    // shortened step by step, while 36 is invalid.
    State validate(QString& input, int&) const override {
        return input.size() > limit_ && input.size() > shown_ ? Invalid : Acceptable;
    }

private:
    int limit_;
    qsizetype shown_ = 0;
};

void placeRect(QWidget* w, const TwipsRect& r) { placeTwips(w, r.left, r.top, r.width, r.height); }

}  // namespace

RepackForm::RepackForm(const RepackFormSetup& setup)
    : renderer(setup.host), Text(QStringLiteral("Text")), Label1(QStringLiteral("Label1")), Ed(QStringLiteral("Ed")),
      Combo(QStringLiteral("Combo")), sText(QStringLiteral("sText")), setup_(setup) {
    // The opening query covers all records. It is kept in the session rather than in the data
    // control, so that each refresh can set it again.
    session.list = setup_.allRecords();
    setObjectName(setup_.name);
    setWindowTitle(setup_.caption);
    buildControls();
    // A failure of a column is said naming its box.
    vw::forms::setFieldBoxes(this, setup_.columnBoxes);
}

// The order of building matters. The setup must contain a Lookup item, because Command1 is created
// only there and is connected further down. Widgets made later lie above their earlier siblings,
// which puts the lookup panel and the preview over the entry frame.
void RepackForm::buildControls() {
    const double rowHeight = setup_.rowHeight;
    resizeTwips(this, setup_.width, setup_.height);

    ToolbarFrame = named(new QFrame(this), QStringLiteral("ToolbarFrame"));
    placeTwips(ToolbarFrame, 300, 0, 3400, 480);
    Toolbar = BuildRepackToolbar(ToolbarFrame, ImageList1);
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });

    datavantrel = named(new QGroupBox(this), QStringLiteral("datavantrel"));
    placeRect(datavantrel, setup_.entryFrame);
    for (const EntryItem& item : setup_.entryItems) buildEntryItem(item);

    // The list's two searches, and the creation time held beside them.
    Frame2 = named(new QFrame(this), QStringLiteral("Frame2"));
    placeRect(Frame2, setup_.searchFrame);
    // Boxes 2 and 3 search the record list, while 0 and 1 search drugs in the lookup panel;
    // sText_Change tells them apart by index alone.
    placeRect(sText.create(2, Frame2), setup_.codeSearch);
    placeRect(sText.create(3, Frame2), setup_.nameSearch);
    // Hidden, but still a member of the Text array, so it can be reached by name as Text(7).
    Text.create(7, Frame2)->setVisible(false);

    Data = named(new DataControl(this), QStringLiteral("Data"));
    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(setup_.listColumns);
    DBGrid1->setDataSource(Data);
    placeRect(DBGrid1, setup_.list);
    connect(DBGrid1, &DbGrid::rowPick, this, [this] { DBGrid1_RowPick(); });

    // The drug lookup panel, over the entry frame and outside it, so that it works while
    // the frame is off.
    SelData = named(new QGroupBox(this), QStringLiteral("SelData"));
    // It stands over the entry boxes: its own background, so that their labels do not show through.
    SelData->setStyleSheet(QStringLiteral("QGroupBox#SelData { background-color: palette(window); margin-top: 0px; }"));
    placeTwips(SelData, 315, 1410, 9030, 3780);
    placeTwips(sText.create(0, SelData), 690, 315, 1140, rowHeight);
    placeTwips(sText.create(1, SelData), 1845, 315, 2280, rowHeight);
    Command2 = named(new QToolButton(SelData), QStringLiteral("Command2"));
    Command2->setIcon(drawPicture(Picture::Close, 20));
    placeTwips(Command2, 8415, 285, 480, rowHeight);
    Data1 = named(new DataControl(SelData), QStringLiteral("Data1"));
    DBGrid2 = named(new DbGrid(SelData), QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(setup_.lookupColumns);
    DBGrid2->setDataSource(Data1);
    // Tab leaves the grid for the panel's next control rather than going along its cells.
    DBGrid2->setTabKeyNavigation(false);
    placeTwips(DBGrid2, 165, 705, setup_.lookupGridWidth, 2940);
    SelData->setVisible(false);
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(DBGrid2, &DbGrid::rowPick, this, [this] { DBGrid2_RowPick(); });
    connect(DBGrid2, &DbGrid::keyDown, this, [this](KeyArgs& a) { DBGrid2_KeyDown(a); });

    // The print road: the batch data control, the progress frame, the preview with its
    // label pool, and the print panel over it.
    if (!setup_.printBatchTable.isEmpty()) DataPrint = named(new DataControl(this), QStringLiteral("DataPrint"));
    Status = named(new QFrame(this), QStringLiteral("Status"));
    Status->setFrameShape(QFrame::Box);
    Status->setAutoFillBackground(true);
    placeTwips(Status, 2460, 3210, 6780, 1245);
    Label = named(new QLabel(Status), QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    placeRect(Label, setup_.statusLabel);
    Status->setVisible(false);
    Preview1 = named(new PreviewBox(this), QStringLiteral("Preview1"));
    placeRect(Preview1, setup_.preview);
    Preview1->setVisible(false);
    // The renderer needs its preview before the print panel is built on that renderer.
    renderer.preview = Preview1;
    CountPrint = new vw::sticker_print::PrintPanel(renderer, this);
    CountPrint->setVisible(false);
    // Combo1 is the panel's own code list, not a second control; a screen fills it through this
    // pointer.
    Combo1 = CountPrint->codeList();

    // Tab order, which Enter follows.
    QWidget* previous = nullptr;
    // Controls are joined in pairs. A name without a control is skipped and previous is kept, so
    // its neighbours are joined directly: with A, a missing B and then C, Tab goes from A to C.
    for (const QString& name : setup_.tabOrder) {
        QWidget* w = control(name);
        if (previous && w) vw::forms::setTabOrder({previous, w});
        if (w) previous = w;
    }
    for (const QString& name : setup_.enterMovesOn) enterMovesOn({control(name)});

    // The handlers are attached once the boxes exist. From here on a change made by code reaches
    // the session in the same way as a typed one.
    Text.onChange([this](int i) { Text_Change(i); });
    Text.onGotFocus([this](int i) { Text_GotFocus(i); });
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });
    Ed.onChange([this](int i) { session.setBox(memberName(QStringLiteral("Ed"), i), Ed(i)->text()); });
    Ed.onLostFocus([this](int i) { Ed_LostFocus(i); });
    Combo.onChange([this](int i) { session.setBox(memberName(QStringLiteral("Combo"), i), Combo(i)->currentText()); });
    sText.onChange([this](int i) { sText_Change(i); });

    enterState(State::Browse);
    // The date boxes are addressed by number, so a setup has to create Ed(0), Ed(1) and Ed(2).
    for (int i = 0; i < 3; ++i) Ed(i)->setText(QString());
}

// The entry controls are children of datavantrel, so turning that frame on or off does the same to
// all of them at once. Their indexes come from the setup and are the numbers used in box names.
void RepackForm::buildEntryItem(const EntryItem& item) {
    const double h = setup_.rowHeight;
    switch (item.kind) {
    case EntryItem::Caption:
    case EntryItem::Times: {
        QLabel* l = Label1.create(item.index, datavantrel,
                                  item.kind == EntryItem::Times ? QStringLiteral("X") : QString::fromUtf16(item.caption));
        placeTwips(l, item.left, item.top, item.width, h);
        if (item.kind == EntryItem::Times) {
            QFont bold = l->font();
            bold.setBold(true);
            l->setFont(bold);
            l->setAlignment(Qt::AlignCenter);
        }
        break;
    }
    case EntryItem::Box:
    case EntryItem::Number:
    case EntryItem::Held:
    case EntryItem::HeldId: {
        QLineEdit* t = Text.create(item.index, datavantrel);
        placeTwips(t, item.left, item.top, item.width, h);
        if (item.kind == EntryItem::Number) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Zero means no limit for both settings. maxLength also cuts a text set from code, whereas
        // typedLimit goes through TypingLimit and lets such a text stay whole.
        if (item.maxLength > 0) t->setMaxLength(item.maxLength);
        if (item.typedLimit > 0) t->setValidator(new TypingLimit(t, item.typedLimit));
        // Held boxes stay out of sight but are read and written like the others; adding a record,
        // for example, puts the login name into Text(8).
        if (item.kind == EntryItem::Held || item.kind == EntryItem::HeldId) t->setVisible(false);
        if (item.kind == EntryItem::HeldId) t->setProperty("tag", QStringLiteral("id"));
        break;
    }
    case EntryItem::Date: placeTwips(Ed.create(item.index, datavantrel), item.left, item.top, item.width, h); break;
    case EntryItem::Unit: {
        QComboBox* unit = Combo.create(item.index, datavantrel);
        setupComboBox(unit, true);
        placeTwips(unit, item.left, item.top, item.width, h);
        break;
    }
    case EntryItem::Lookup:
        Command1 = named(new QToolButton(datavantrel), QStringLiteral("Command1"));
        Command1->setIcon(drawPicture(Picture::Search, 20));
        Command1->setToolTip(QStringLiteral("ค้นหายา"));
        placeTwips(Command1, item.left, item.top, item.width, h);
        break;
    }
}

void RepackForm::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    // The list takes the room the maximised window leaves under the entry frame.
    const int top = DBGrid1->geometry().top();
    // Eight pixels stay free at the right and at the bottom. The list does not shrink below 6000
    // by 1500 twips; in a smaller window it runs past the edge instead. With the window 1000
    // pixels wide and the list at x 20, the width is 972, provided that is above the minimum.
    DBGrid1->resize(std::max(width() - DBGrid1->x() - 8, twipsToPixelsX(6000, this)),
                    std::max(height() - top - 8, twipsToPixelsY(1500, this)));
}

// Splits a name into family and index: in Text(11) the bracket is at 4, the family is Text, and
// the two characters from position 5 give 11. A malformed name, another family or an index that
// was not created gives null, which lets control() try the same name as an object name.
QWidget* RepackForm::entryBox(const QString& name) const {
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

// The fallback searches all descendants by object name, so Command1 or DBGrid1 can stand in the
// same tab order list as the boxes.
QWidget* RepackForm::control(const QString& name) const {
    if (QWidget* box = entryBox(name)) return box;
    return findChild<QWidget*>(name);
}

// The texts are read from the controls, not from the session, and are keyed by box name, not by
// column. A column whose box does not exist is left out rather than passed as empty.
EntryValues RepackForm::boxValues() const {
    EntryValues v;
    for (const auto& [column, box] : setup_.columnBoxes)
        if (QWidget* w = entryBox(box)) v[box] = vw::forms::boxText(w);
    return v;
}

// ---- the load ----

void RepackForm::openLoadRecordsets(vw::db::Recordset& layoutCodes, vw::db::Recordset& units) {
    // Each open is a step of its own, so a table that cannot be read does not stop the others. The
    // loops that use layoutCodes and units therefore test isSet first.
    const auto& db = SharedDatabase;
    step([&] { rsConstant = db.openRecordset(QStringLiteral("select * from constant")); });
    step([&] { rsConstant1 = db.openRecordset(QStringLiteral("select * from constant1")); });
    step([&] { rsEditRpt = db.openRecordset(QStringLiteral("select * from editrpt")); });
    step([&] { layoutCodes = db.openRecordset(QStringLiteral("select * from rpttable")); });
    step([&] { units = db.openRecordset(QStringLiteral("select * from generaltable where exptext0 is not null")); });
    step([&] { renderer.rsGapTable = db.openRecordset(QStringLiteral("select * from rptgabtable")); });
    // The renderer starts with the same settings as the form; a screen may give it a newer
    // recordset before printing.
    renderer.rsConstant1 = rsConstant1;
}

// This only names the database and the sources. The record list waits for its first refresh, and
// the drug list stays closed until Command1_Click opens the panel.
void RepackForm::setDataSources() {
    if (DataPrint)
        step([&] {
            DataPrint->setDatabaseName(vw::mainDatabasePath());
            setPrintBatchSource(setup_.printBatchTable);
        });
    step([&] {
        Data->setDatabaseName(vw::mainDatabasePath());
        setListSource();
    });
    step([&] {
        Data1->setDatabaseName(vw::mainDatabasePath());
        // The unfiltered lookup is the table name alone, without parameters; a drug search
        // replaces it with a query and its parameters.
        setLookupSource({QStringLiteral("pharm"), {}});
    });
}

void RepackForm::fillUnitList(vw::db::Recordset& units) {
    step([&] {
        if (!units.isSet()) return;
        for (; !units.eof(); units.moveNext()) {
            const QString name = units.value(QStringLiteral("exptext0")).toString();
            // The query leaves out nulls only, so names made of blanks are dropped here. The name
            // is added as stored, without trimming.
            if (!name.trimmed().isEmpty()) addItemSorted(Combo(9), name);
        }
        units.close();
    });
}

// ---- the record sources ----

void RepackForm::setListSource() { Data->setRecordSource(session.list.pages); }

// The source is set again before each refresh, so a search put into session.list takes effect here
// and nowhere earlier.
void RepackForm::refreshList(RowAfterRefresh after) {
    setListSource();
    Data->refresh(after);
}

void RepackForm::setLookupSource(const ListQuery& q) { Data1->setRecordSource(q.sql, q.params); }

// Call this only in a form whose setup names a print batch table, since DataPrint is null
// otherwise.
void RepackForm::setPrintBatchSource(const QString& source) { DataPrint->setRecordSource(source); }

// With everyRecord the current search is given up; without it the list is read again through the
// query last stored in the session.
void RepackForm::listAfter(const ListAfter& after) {
    if (after.everyRecord) session.list = setup_.allRecords();
    refreshList(after.row);
}

// ---- states and commands ----

void RepackForm::enterState(State s) {
    // All six buttons are set each time, so nothing of the former state stays on.
    const StateRow& row = StateOf(s);
    for (int b = 1; b <= 6; ++b) Toolbar->setButtonEnabled(b, row.buttonsOn.count(b) > 0);
    datavantrel->setEnabled(row.entryFrame);
    DBGrid1->setEnabled(row.list);
    state_ = s;
    // Only Edit may hold a picked id. Without this, a record added after another was picked would
    // be saved with the earlier record's id. Entering Edit does not set the id; ShowEntryFields
    // does.
    if (s != State::Edit) session.pickedId.reset();
}

void RepackForm::formActivate() {
    if (const std::optional<CaptionPlan> plan = setup_.captionPlan()) {
        for (const CaptionPlan::Box& b : plan->boxes) {
            step([&] { Label1(b.label)->setText(b.caption); });
            // A plan entry without a box name changes only its label.
            if (QWidget* w = b.box.isEmpty() ? nullptr : entryBox(b.box)) w->setEnabled(b.enabled);
        }
        for (const auto& [column, header] : plan->headers) step([&] { DBGrid1->setColumnCaption(column, header); });
    }
    // A list with a current row is read again with its search; a picked record stays the
    // current one, so that the edit in progress keeps its record. Right after the load the
    // rows are fresh: the list only goes to its end.
    step([&] {
        if (Data->currentRow() < 0) return;
        if (!activatedOnce_) Data->moveLast();
        else refreshList(state_ == State::Edit ? RowAfterRefresh::Keep : RowAfterRefresh::Last);
    });
    // Set outside the step, so that the first activation counts even when the list was empty or
    // the move failed.
    activatedOnce_ = true;
}

void RepackForm::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1:  // add
        // The user name is written after the clearing, which therefore cannot remove it. The focus
        // comes last, when the new state has already set the entry frame: a box in a disabled
        // frame cannot take it.
        runSteps({[&] { enterState(State::Add); }, [&] { session.AddingNew = true; }, [&] { ClearEntryFields(); },
                  [&] { setBoxText(Text(8), NullToBlank(LoginUserName).toString()); },
                  [&] { setFocusTo(Text(0)); }});
        break;
    case 2: {  // delete the picked record
        if (msgBox(QStringLiteral("ต้องการลบรายการแบ่งบรรจุนี้"), vw::MsgButtons::YesNo, vw::MsgIcon::Question) !=
            vw::MsgAnswer::Yes)
            return;
        // A record that cannot be deleted stays picked, in the edit state.
        if (!step([&] { setup_.deleteRecord(SharedDatabase, session.pickedId.value_or(-1)); })) return;
        // Browse drops the picked id, so it is entered only after the delete has used it. With no
        // id the delete was given -1.
        runSteps({[&] { refreshList(RowAfterRefresh::Last); }, [&] { enterState(State::Browse); },
                  [&] { ClearEntryFields(); }});
        break;
    }
    case 3: {  // save
        if (Text(0)->text().isEmpty()) {
            msgBox(QStringLiteral("กรุณาป้อนรหัสยาด้วย"));
            step([&] { setFocusTo(Text(0)); });
            if (setup_.missingCodeLocksEntry) step([&] { datavantrel->setEnabled(false); });
            return;
        }
        // All or nothing: a refused save keeps the state and every typed value.
        try {
            // The save needs AddingNew and the picked id, so it must come before Browse drops the
            // id. The exception is caught here rather than in a step, because the message shows
            // its text and the handler has to stop with the state unchanged.
            setup_.saveRecord(SharedDatabase, boxValues(), session.AddingNew, session.pickedId, QTime::currentTime());
        } catch (const std::exception& e) {
            msgBox(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ข้อมูลที่ป้อนยังอยู่ กรุณาแก้ไขแล้วบันทึกอีกครั้ง\n") +
                   QString::fromUtf8(e.what()));
            return;
        }
        // The drug list is read again only if the lookup panel has opened it before, so a save
        // does not load it for nothing.
        runSteps({[&] { enterState(State::Browse); }, [&] { ClearEntryFields(); }, [&] { listAfter(setup_.afterSave); },
                  [&] { if (Data1->isOpen()) Data1->refresh(RowAfterRefresh::Last); },
                  [&] { DBGrid1->setEnabled(true); }, [&] { datavantrel->setEnabled(false); }});
        break;
    }
    case 4:  // cancel
        // Nothing is written on cancel: the typed values are discarded and the list is read again.
        runSteps({[&] { enterState(State::Browse); }, [&] { listAfter(setup_.afterCancel); },
                  [&] { ClearEntryFields(); }});
        break;
    case 5: unload(); break;
    // A virtual call; frmVantrel answers it with its PrintStickersHook.
    case 6: printButton(); break;
    default: break;
    }
}

// Edit is entered before the record is shown, because ShowEntryFields goes back to Browse when the
// drug is missing. Its false result then ends the method, so the entry frame is not turned on
// again.
void RepackForm::DBGrid1_RowPick() {
    step([&] { enterState(State::Edit); });
    if (!ShowEntryFields()) return;
    step([&] { datavantrel->setEnabled(true); });
    session.AddingNew = false;
}

bool RepackForm::ShowEntryFields() {
    vw::db::Recordset rs;
    if (!step([&] { rs = Data->recordset(); })) return false;
    // An id that cannot be read picks no record, so that a save cannot write another one.
    std::optional<qint64> id;
    step([&] { id = setup_.recordIdOf(rs); });
    session.pickedId = id;
    // It starts as true so that a failed lookup counts as found; otherwise a database error would
    // lead to the offer to delete the record.
    bool exists = true;
    step([&] { exists = DrugExists(SharedDatabase, rs.value(QStringLiteral("dcode"))); });
    if (!exists) {
        msgBox(QStringLiteral("รายการวานเทรลที่ท่านเลือกนี้ไม่มีในข้อมูลยาหลัก กรุณาเพิ่มข้อมูลรหัสยานี้ในข้อมูลยาก่อน"));
        const auto answer =
            msgBox(QStringLiteral("ต้องการลบรายการวานเทรลนี้หรือไม่"), vw::MsgButtons::OkCancel, vw::MsgIcon::Question);
        // The delete needs both the user's OK and an id that could be read. Whatever the answer,
        // the screen returns to browsing and the false result stops DBGrid1_RowPick.
        if (answer == vw::MsgAnswer::Ok && session.pickedId)
            step([&] { setup_.deleteRecord(SharedDatabase, *session.pickedId); });
        runSteps({[&] { enterState(State::Browse); }, [&] { listAfter(setup_.afterMissingDrug); },
                  [&] { datavantrel->setEnabled(false); }, [&] { DBGrid1->setEnabled(true); },
                  [&] { ClearEntryFields(); }});
        return false;
    }
    // In the record's column order: the drug code first, whose autofill the later boxes overwrite.
    const EntryValues shown = setup_.shownValues(rs);
    // A column without a value in shown leaves its box alone. If Text(5) came before Text(0) here,
    // the drug's default split would replace the split saved with the record.
    for (const auto& [column, box] : setup_.columnBoxes) {
        auto it = shown.find(box);
        if (it != shown.end()) step([&] { setBoxText(entryBox(box), it->second); });
    }
    return true;
}

void RepackForm::ClearEntryFields() {
    for (const auto& [box, text] : setup_.clearedValues())
        step([&] {
            if (QWidget* w = entryBox(box)) setBoxText(w, text);
        });
    // If a search was in force, emptying its box runs sText_Change, which stores the query for an
    // empty search and reads the list again.
    step([&] { setBoxText(sText(2), QString()); });
    step([&] { setBoxText(sText(3), QString()); });
}

// ---- the boxes ----

void RepackForm::Text_Change(int index) {
    // The session follows each change, whether typed or set by code; only the code box goes on to
    // the drug lookup.
    session.setBox(memberName(QStringLiteral("Text"), index), Text(index)->text());
    if (index != 0) return;
    std::optional<DrugFill> drug;
    // When the lookup fails or gives no drug, the other boxes keep their texts, so a half-typed
    // code does not wipe what was entered.
    if (!step([&] { drug = TypedCodeFill(SharedDatabase, Text(0)->text()); }) || !drug) return;
    // Each pair names a DrugFill field and the box it goes to. Writing a box such as Text(1) calls
    // this handler again, but with an index other than 0, so the nested call stops after the
    // session update.
    for (const auto& [field, box] : setup_.autofill) step([&] { setBoxText(entryBox(box), (*drug).*field); });
}

void RepackForm::Text_GotFocus(int index) {
    // The number is rewritten before the selection is made, because setting a text drops the
    // selection.
    if (IsNumberBox(index)) step([&] { setBoxText(Text(index), NumberOnEnter(Text(index)->text())); });
    step([&] { selectAllText(Text(index)); });
}

void RepackForm::Text_LostFocus(int index) {
    if (!IsGroupedOnLeave(index)) return;
    EntryValues numbers;
    // All four number boxes are passed, not just the one left, because the answer may also hold a
    // new pack count for Text(6). The setup must create these four indexes.
    for (int i : {2, 3, 5, 6}) numbers[memberName(QStringLiteral("Text"), i)] = Text(i)->text();
    NumberBoxLeft left;
    if (!step([&] { left = LeaveNumberBox(SharedDatabase, setup_.numberBoxes(), index, numbers); })) return;
    // An empty part of the answer leaves its box as it is. The message comes last, so the boxes
    // already show their new texts while it is open.
    if (left.boxText) step([&] { setBoxText(Text(index), *left.boxText); });
    if (left.packs) step([&] { setBoxText(Text(6), *left.packs); });
    if (!left.message.isEmpty()) msgBox(left.message);
}

// The fields are read in this order, so a failure keeps those already read and leaves the rest at
// their defaults.
ExpirySettings RepackForm::expirySettings() const {
    ExpirySettings s;
    step([&] {
        s.autocal = rsConstant.value(QStringLiteral("autocal"));
        s.produce = rsConstant.value(QStringLiteral("produce"));
        s.pack = rsConstant.value(QStringLiteral("pack"));
    });
    return s;
}

void RepackForm::Ed_LostFocus(int index) {
    // The expiry box computes nothing; it only says a date that does not exist.
    const ExpirySettings settings = index == 2 ? ExpirySettings{} : expirySettings();
    // The days box is optional: a setup without Text(9) passes an empty text.
    const QString days = Text.exists(9) ? Text(9)->text() : QString();
    const ExpiryOutcome out = setup_.computeExpiry(index, Ed(index)->text(), days, settings);
    switch (out.kind) {
    case ExpiryOutcome::Nothing: break;
    case ExpiryOutcome::NeedDate:
        // The focus goes back to this date box only when the setup asks the question and the user
        // says yes; in the other cases a Tab moves on.
        msgBox(QString::fromUtf16(kNeedDateMessage));
        if (setup_.asksForMissingDate &&
            msgBox(QStringLiteral("ต้องการป้อนวันที่หรือไม่"), vw::MsgButtons::YesNo, vw::MsgIcon::Question) ==
                vw::MsgAnswer::Yes)
            step([&] { setFocusTo(Ed(index)); });
        else
            sendTab();
        break;
    case ExpiryOutcome::NoSuchDate:
    case ExpiryOutcome::Failed: msgBox(out.failure); break;
    // The result goes into Ed(2) whichever date box was left, and the change handler there records
    // it in the session.
    case ExpiryOutcome::Expiry: step([&] { Ed(2)->setText(out.text); }); break;
    }
}

// ---- the lookup panel and the searches ----

void RepackForm::sText_Change(int index) {
    // The drug query is built from the box that changed alone; text in the other drug box does not
    // narrow it.
    if (index == 0 || index == 1) {
        const ListQuery q = DrugSearch(index, sText(index)->text());
        runSteps({[&] { setLookupSource(q); }, [&] { Data1->refresh(RowAfterRefresh::First); }});
        return;
    }
    if (emptyingOther_) return;  // the other box emptied: no search of its own
    // Code and name searches exclude each other: typing in box 2 empties box 3, and the reverse.
    const int other = index == 2 ? 3 : 2;
    step([&] {
        if (sText(other)->text().isEmpty()) return;
        // Emptying the other box calls this method again, and the flag makes that nested call
        // return at once; its empty search would otherwise read the list an extra time. The flag
        // is reset on an exception too, since leaving it set would switch off both list searches
        // for good.
        emptyingOther_ = true;
        try {
            setBoxText(sText(other), QString());
        } catch (...) {
            emptyingOther_ = false;
            throw;
        }
        emptyingOther_ = false;
    });
    // The query is stored in the session, so a refresh after a save or on activation repeats the
    // search.
    step([&] { session.list = setup_.recordSearch(index, sText(index)->text()); });
    step([&] { refreshList(RowAfterRefresh::Last); });
}

// The drug list is read at the first opening only. The entry frame and the toolbar are turned off
// so that no command can run behind the panel; both ways out, Command2_Click and DBGrid2_RowPick,
// have to turn them on again.
void RepackForm::Command1_Click() {
    runSteps({[&] {
                  if (!Data1->isOpen()) Data1->refresh(RowAfterRefresh::First);
              },
              [&] {
                  SelData->setVisible(true);
                  SelData->raise();
              },
              [&] { datavantrel->setEnabled(false); }, [&] { ToolbarFrame->setEnabled(false); },
              // The frame that held the focus is off: the search takes it, ready for a new prefix.
              [&] {
                  setFocusTo(sText(0));
                  selectAllText(sText(0));
              }});
}

// The entry frame is turned on before the focus moves, because Command1 lies inside it and could
// not take the focus while it is disabled.
void RepackForm::Command2_Click() {
    runSteps({[&] { SelData->setVisible(false); }, [&] { datavantrel->setEnabled(true); },
              [&] { ToolbarFrame->setEnabled(true); },
              // Closed without a pick: back to the button that opened it.
              [&] { setFocusTo(Command1); }});
}

void RepackForm::DBGrid2_KeyDown(KeyArgs& args) {
    // Escape in the grid closes the panel without copying the current row.
    if (args.keyCode == key::Escape) Command2_Click();
}

bool RepackForm::focusNextPrevChild(bool next) {
    // The panel lies over the entry frame and the list: Tab and Enter stay on its searches,
    // its grid and its close button instead of reaching the list's searches behind it.
    QWidget* focus = QApplication::focusWidget();
    if (!SelData->isVisible() || !focus || !SelData->isAncestorOf(focus)) return Form::focusNextPrevChild(next);
    // The order of this array is the Tab order inside the panel.
    const std::array<QWidget*, 4> ring{sText(0), sText(1), DBGrid2, Command2};
    const auto at = std::find(ring.begin(), ring.end(), focus);
    if (at == ring.end()) return Form::focusNextPrevChild(next);
    const int n = static_cast<int>(ring.size());
    const int from = static_cast<int>(at - ring.begin());
    // k stops short of n, so the focused control is not tried again. Going back uses n - k to keep
    // the index positive: from 0 with k at 1 it gives 3, the close button, and going forward from
    // 3 gives (3 + 1) % 4 = 0.
    for (int k = 1; k < n; ++k) {
        QWidget* w = ring[static_cast<size_t>((from + (next ? k : n - k)) % n)];
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // True even when no other control could take the focus: it tells Qt that the key was handled,
    // so the focus stays in the panel.
    return true;
}

void RepackForm::DBGrid2_RowPick() {
    // The row is copied before anything else, because emptying the search boxes below queries
    // again and moves the grid off the picked row. In frmVantrel the code comes first, so the
    // row's own values overwrite what its autofill puts in.
    for (const auto& [column, box] : setup_.lookupPick)
        step([&] { setBoxText(entryBox(box), DBGrid2->columnText(column)); });
    // The entry frame has to be on again before the last step, since Text(2) lies inside it.
    runSteps({[&] { SelData->setVisible(false); }, [&] { datavantrel->setEnabled(true); },
              [&] { setBoxText(sText(0), QString()); }, [&] { setBoxText(sText(1), QString()); },
              [&] { Data1->refresh(RowAfterRefresh::First); }, [&] { ToolbarFrame->setEnabled(true); },
              [&] {
                  // A setup can have the quantity passed over when its caption is blank; a Tab is
                  // then sent in place of focusing Text(2).
                  if (setup_.pickPassesUnusedQuantity && Label1(2)->text().trimmed().isEmpty()) sendTab();
                  else setFocusTo(Text(2));
              }});
}

}  // namespace vw::repack
