/*
 * Builds the settings window in code, fills it from the database and stores it again through
 * SaveSettings. The constructor makes two pages, a button bar and a floating file chooser, then
 * Form_Load adds the printer names; Form_Activate brings in the stored values and arranges the
 * boxes for the print method. Values travel as a map keyed by control name, through values() and
 * setValues(). A code combo and its read-only code box update each other through Combo_Click and
 * Text_Change. reportFileTarget remembers which Browse button opened the chooser until a file is
 * picked.
 */
#include "frm_constant.h"

#include "frm_edit_head.h"
#include "printer_list.h"
#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/scale.h"
#include "platform/forms/toolbar.h"
#include "schema_and_helpers/printer_selection.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vw::settings {

using Vantrel_Module::SharedDatabase;
using vw::step;
using namespace vw::forms;

namespace {

// The labels take consecutive indexes from the frame's own, so a frame with two captions uses up
// the next index as well: frame 16 makes labels 16 and 17, and the frame after it is 18.
QFrame* captionFrame(ControlArray<QFrame>& frames, ControlArray<QLabel>& labels, int index, QWidget* parent,
                     const QStringList& captions) {
    QFrame* f = frames.create(index, parent);
    auto* lay = new QHBoxLayout(f);
    lay->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* l = labels.create(index + i, f, captions[i]);
        l->setWordWrap(captions[i].size() > 40);
        lay->addWidget(l);
    }
    lay->addStretch();
    return f;
}

// Moves each control from the parent it was created with to the new row widget, which owns it from
// then on.
QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : widgets) {
        c->setParent(w);
        lay->addWidget(c);
    }
    if (stretch) lay->addStretch();
    return w;
}

QComboBox* comboWith(QComboBox* c, const QStringList& items, int widthTwips) {
    setupComboBox(c, true);
    c->addItems(items);
    // Qt selects the first item when items are added to an empty combo box. The pick and its text
    // are undone, so that no setting looks chosen before the stored one is loaded.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    c->setMinimumWidth(twipsToPixelsX(widthTwips, c));
    return c;
}

// A length or width of 0 leaves the box's default; Text(6) gets its length later, in Form_Load,
// from the column.
QLineEdit* box(QLineEdit* e, int maxLength, int widthTwips, bool right = false) {
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (widthTwips > 0) e->setFixedWidth(twipsToPixelsX(widthTwips, e));
    if (right) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// The length of a text with its blanks trimmed from both ends.
int trimmedLength(const QString& t) {
    // An all-blank text gives 0, since the first loop stops at b; "  ab " gives 2.
    int a = 0, b = static_cast<int>(t.size());
    while (a < b && t[a] == u' ') ++a;
    while (b > a && t[b - 1] == u' ') --b;
    return b - a;
}

}  // namespace

// Returned by reference, so that other code can put the layout editor in. It starts empty, and
// buildButtonBar tests it when the form is built to decide whether CMD(2) can be chosen.
std::function<void(FrmConstant&)>& FrmConstant::layoutEditorOpener() {
    static std::function<void(FrmConstant&)> f;
    return f;
}

// Starts with the caption editor in place. CMD_Click calls it without a test, so a replacement
// must be callable.
std::function<void(FrmConstant&)>& FrmConstant::captionEditorOpener() {
    static std::function<void(FrmConstant&)> f = [](FrmConstant& owner) { ShowCaptionEditor(&owner); };
    return f;
}

FrmConstant::FrmConstant() {
    setObjectName(QStringLiteral("FrmConstant"));
    setWindowTitle(QStringLiteral("กำหนดค่าต่างๆ"));
    auto* lay = new QVBoxLayout(this);
    // These build functions create Frame(0) to Frame(2), so they run before the frames are added
    // to the layout.
    buildMainPage();
    buildLabelPage();
    buildButtonBar();
    lay->addWidget(Frame(0), 1);
    lay->addWidget(Frame(1), 1);
    lay->addWidget(Frame(2));
    // The chooser is not added to the layout: it floats over the pages at a fixed place.
    buildChooser();
    // Thai marks above and below the line need more room than an editable combo gives.
    for (QComboBox* c : findChildren<QComboBox*>()) c->setMinimumHeight(c->fontMetrics().height() + 14);
    // Runs last because it needs Text(6) and both printer boxes.
    Form_Load();
}

void FrmConstant::buildMainPage() {
    QFrame* page = Frame.create(0, this);
    auto* h = new QHBoxLayout(page);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    h->addLayout(left, 3);
    Line1 = named(new QFrame(page), QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    h->addWidget(Line1);
    h->addLayout(right, 2);

    // `frame` numbers both the caption's frame and its first label, apart from `row`, the line in
    // the grid.
    auto add = [&](QGridLayout* g, int row, int frame, const QStringList& captions, QWidget* controls) {
        g->addWidget(captionFrame(Frame1, Label1, frame, page, captions), row, 0);
        if (controls) g->addWidget(controls, row, 1);
    };
    auto one = [](const char* s) { return QStringList{QString::fromUtf8(s)}; };

    add(left, 0, 0, one("ชื่อโรงพยาบาล"), box(Text.create(6, page), 0, 0));
    add(left, 1, 1, one("ชื่อรายงานยา"),
        rowOf(page, {box(Text.create(5, page), 20, 2400), Command2.create(2, page, QStringLiteral("Browse"))}));
    add(left, 2, 2, one("ชื่อรายงานการแบ่งบรรจุ"),
        rowOf(page, {box(Text.create(4, page), 20, 2400), Command2.create(3, page, QStringLiteral("Browse"))}));
    add(left, 3, 3, one("ชื่อสติกเกอร์วานเทรล"),
        rowOf(page, {box(Text.create(0, page), 20, 2400), Command2.create(0, page, QStringLiteral("Browse")),
                     Command2.create(1, page, QStringLiteral("Preview"))}));
    for (int i : Command2.indexes()) Command2(i)->setToolTip(QStringLiteral("ดูรูปแบบสติกเกอร์ก่อนพิมพ์"));
    // The day boxes take four characters: 1095 fits, "1,095" does not.
    add(left, 4, 4, one("จำนวนวันก่อนหมดอายุที่ยังให้แบ่งบรรจุได้"), rowOf(page, {box(Text.create(1, page), 4, 900, true)}));
    add(left, 5, 5, one("จำนวนวันหมดอายุนับจากวันผลิต"), rowOf(page, {box(Text.create(2, page), 4, 900, true)}));
    add(left, 6, 6, one("จำนวนวันหมดอายุนับจากวันแบ่งบรรจุ"), rowOf(page, {box(Text.create(3, page), 4, 900, true)}));
    add(left, 7, 7, one("คำนวณวันหมดอายุอัตโนมัติจากวัน"),
        rowOf(page, {Option1.create(0, page, QStringLiteral("วันผลิต")), Option1.create(1, page, QStringLiteral("วันบรรจุ"))}));
    // One of the two is checked from the start, so a load that brings no value for them still
    // leaves a choice made.
    Option1(0)->setChecked(true);
    add(left, 8, 8, one("การพิมพ์สติกเกอร์ Vantrel ให้พิมพ์ออกเครื่องพิมพ์ โดยตรง โดยไม่ต้องแสดงผลที่จอภาพ"),
        rowOf(page, {comboWith(Combo.create(1, page), {QStringLiteral("Y"), QStringLiteral("N")}, 900)}));
    // This caption sits inside grid row 9, beside Combo(2), so from here on frame numbers run one
    // ahead of the left grid's rows: row 10 takes frame 11.
    QFrame* codeCaption = captionFrame(Frame1, Label1, 10, page, one("รหัสสติกเกอร์"));
    add(left, 9, 9, one("พิมพ์สติกเกอร์ วิธีที่"),
        rowOf(page, {comboWith(Combo.create(0, page), {QStringLiteral("1"), QStringLiteral("2")}, 900), codeCaption,
                     comboWith(Combo.create(2, page), {}, 1400)}));
    add(left, 10, 11, one("เปลี่ยนรหัสแบบสติกเกอร์ในหน้าพิมพ์วานเทรลได้"),
        rowOf(page, {comboWith(Combo.create(3, page), {QStringLiteral("Y"), QStringLiteral("N")}, 900)}));
    // The code boxes hold the stored code; only a pick in their combo changes them.
    auto codeBox = [&](int i) {
        QLineEdit* e = box(Text.create(i, page), 0, 450, true);
        e->setReadOnly(true);
        return e;
    };
    // The lists are taken by position: codes[0] fills Combo(4), codes[1] Combo(5) and codes[2]
    // Combo(6). An entry's place in its list is the code Combo_Click writes, so the entries must
    // keep their order.
    const auto& codes = CodeCombos();
    add(left, 11, 12, one("การเข้าโปรแกรมต้องป้อนชื่อและรหัสผ่าน"),
        rowOf(page, {comboWith(Combo.create(4, page), codes[0].entries, 1400), codeBox(7)}));
    add(left, 12, 13, one("แสดงหน้าจอการสร้างช๊อตคัทบน Desktop"),
        rowOf(page, {comboWith(Combo.create(5, page), codes[1].entries, 1400), codeBox(8)}));
    add(left, 13, 14, one("กำหนดคำนำหน้ารายการแต่ละรายการเอง"), rowOf(page, {CMD.create(3, page, QStringLiteral("กำหนดค่า"))}));
    left->setRowStretch(14, 1);
    left->setColumnStretch(1, 1);

    add(right, 0, 15, one("ข้อมูลวานเทรลแบบ"),
        rowOf(page, {comboWith(Combo.create(6, page), codes[2].entries, 2200), codeBox(9)}));
    right->addWidget(captionFrame(Frame1, Label1, 16, page,
                                  {QStringLiteral("เครื่องพิมพ์ที่เลือกเป็นเครื่องพิมพ์ปกติสำหรับ"), QStringLiteral("พิมพ์สติกเกอร์วานเทรล")}),
                     1, 0, 1, 2);
    cmbPrinterDefault = named(new QComboBox(page), QStringLiteral("cmbPrinterDefault"));
    setupComboBox(cmbPrinterDefault, true);
    right->addWidget(cmbPrinterDefault, 2, 0, 1, 2);
    right->addWidget(captionFrame(Frame1, Label1, 18, page, {QStringLiteral("เครื่องพิมพ์ปกติของ Windows ")}), 3, 0, 1, 2);
    cmbPrinterWindows = named(new QComboBox(page), QStringLiteral("cmbPrinterWindows"));
    setupComboBox(cmbPrinterWindows, true);
    right->addWidget(cmbPrinterWindows, 4, 0, 1, 2);
    right->setRowStretch(5, 1);

    // Attached after the boxes are created and filled, so that the filling above does not reach
    // the handlers.
    Combo.onClick([this](int i) { Combo_Click(i); });
    Text.onChange([this](int i) { Text_Change(i); });
    std::vector<QWidget*> enter;
    for (int i = 0; i <= 9; ++i) enter.push_back(Text(i));
    for (QWidget* w : enter) BoxEvents::of(w)->setEnterMovesOn(true);
    // Goes down the page rather than by index, and does not name the read-only code boxes Text(7)
    // to Text(9).
    vw::forms::setTabOrder({Text(6), Text(5), Command2(2), Text(4), Command2(3), Text(0), Command2(0), Command2(1), Text(1),
                 Text(2), Text(3), Option1(0), Option1(1), Combo(1), Combo(0), Combo(2), Combo(3), Combo(4), Combo(5),
                 CMD(3), Combo(6), cmbPrinterDefault, cmbPrinterWindows});
    Command2.onClick([this](int i) { Command2_Click(i); });
}

void FrmConstant::buildLabelPage() {
    QFrame* page = Frame.create(1, this);
    auto* g = new QGridLayout(page);
    const char* captions[8] = {"รหัสหรือชื่อยา", "ไม่ใช้", "ข้อความวันผลิตหรือหมดอายุ", "ไม่ใช้",
                               "ข้อความวันหมดอายุ", "ไม่ใช้", "คำหน้า LOT NO เช่น Lot No.", "ไม่ใช้"};
    for (int i = 0; i < 8; ++i) {
        // Two items share a pair of grid rows, caption above box: item 5 has its caption in row 4,
        // column 1, and its box in row 5. The four pairs end at row 7, which leaves row 8 for
        // Check1.
        const int row = (i / 2) * 2, col = i % 2;
        g->addWidget(Label.create(i, page, QString::fromUtf8(captions[i])), row, col);
        g->addWidget(txt.create(i, page), row + 1, col);
    }
    Check1 = named(new QCheckBox(QStringLiteral("ใช้งานหรือไม่"), page), QStringLiteral("Check1"));
    g->addWidget(Check1, 8, 0);
    g->setRowStretch(9, 1);
    vw::forms::setTabOrder({txt(0), txt(1), txt(2), txt(3), txt(4), txt(5), txt(6), txt(7), Check1});
    txt.onGotFocus([this](int i) { txt_GotFocus(i); });
    // The window opens on the main page.
    page->hide();
}

void FrmConstant::buildButtonBar() {
    QFrame* bar = Frame.create(2, this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    const char* captions[3] = {"กำหนดค่า", "ปรับแต่งฉลากแบบแรก", "ปรับแต่งฉลากแบบที่ 2"};
    const char* tips[3] = {"กำหนดค่า", "ปรับแต่งการพิมพ์ข้อความบนฉลากแบบที่ 1", "ปรับแต่งการพิมพ์ข้อความบนฉลากแบบที่ 2"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = CMD.create(i, bar, QString::fromUtf8(captions[i]));
        b->setToolTip(QString::fromUtf8(tips[i]));
        h->addWidget(b);
    }
    h->addStretch();
    QPushButton* exit = Command1.create(0, bar);
    exit->setIcon(drawPicture(Picture::Exit, 32));
    exit->setIconSize(QSize(32, 32));
    exit->setToolTip(QStringLiteral("ออก"));
    h->addWidget(exit);
    // The main page is showing, so its own button starts disabled; CMD_Click keeps the two page
    // buttons opposite to each other.
    CMD(0)->setEnabled(false);
    // The layout editor comes with its own screen; until then its button cannot be chosen.
    CMD(2)->setEnabled(static_cast<bool>(layoutEditorOpener()));
    CMD.onClick([this](int i) { CMD_Click(i); });
    Command1.onClick([this](int i) { Command1_Click(i); });
}

void FrmConstant::buildChooser() {
    ListFile = named(new QFrame(this), QStringLiteral("ListFile"));
    ListFile->setFrameShape(QFrame::Box);
    ListFile->setAutoFillBackground(true);
    File1 = named(new QListWidget(ListFile), QStringLiteral("File1"));
    Dir1 = named(new QListWidget(ListFile), QStringLiteral("Dir1"));
    DirPath = named(new QLabel(ListFile), QStringLiteral("DirPath"));
    DirPath->setWordWrap(true);
    QPushButton* close = Command1.create(1, ListFile);
    close->setIcon(drawPicture(Picture::Exit, 24));
    close->setToolTip(QStringLiteral("ออก"));
    placeTwips(ListFile, 195, 2175, 7170, 4065);
    placeTwips(File1, 195, 285, 3585, 3015);
    placeTwips(DirPath, 4020, 285, 2745, 500);
    placeTwips(Dir1, 4020, 840, 2745, 2490);
    placeTwips(close, 6450, 3540, 525, 450);
    // Both double clicks run inside a step, because an exception must not leave a slot and pass
    // through Qt's event loop.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { step([this] { File1_DblClick(); }); });
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The full path is made before Dir1_Change runs, as that clears the list and deletes the
        // clicked item.
        step([&] { Dir1_Change(QDir(dirPath).absoluteFilePath(item->text())); });
    });
    ListFile->hide();
}

// Looks a control up by its object name, such as "Text(0)", and gives null when there is none. The
// form itself is tested first because findChild searches only below it.
QWidget* FrmConstant::control(const QString& name) const {
    if (objectName() == name) return const_cast<FrmConstant*>(this);
    return findChild<QWidget*>(name);
}

FormValues FrmConstant::values() const {
    FormValues v;
    for (const FieldBinding& b : SettingsBindings()) {
        // A bound control that is not on the form fails the casts below and is left out of the
        // map. Combos are read by the text they show, not by index, so typed text counts as well.
        QWidget* w = control(b.control);
        if (auto* e = qobject_cast<QLineEdit*>(w)) v[b.control] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) v[b.control] = c->currentText();
        else if (auto* a = qobject_cast<QAbstractButton*>(w)) v[b.control] = a->isChecked();
    }
    return v;
}

void FrmConstant::setValues(const FormValues& values) {
    for (const auto& [name, value] : values) {
        // A step for each value: a name without a control is reported and the remaining boxes are
        // still filled.
        step([&] {
            QWidget* w = control(name);
            if (!w) vw::raiseNumbered(vw::err::ControlArrayElement, QStringLiteral("ไม่มีช่อง %1 บนหน้าจอ").arg(name));
            // Option1(1) speaks for the pair: false has to check Option1(0), because unchecking
            // Option1(1) does not by itself choose the other button.
            if (name == QLatin1String("Option1(1)")) {
                Option1(value.toBool() ? 1 : 0)->setChecked(true);
            } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
                a->setChecked(value.toBool());
            } else {
                setBoxText(w, value.toString());
            }
        });
    }
}

void FrmConstant::Form_Load() {
    // Both printer boxes get the same names in the same order, once a load.
    step([this] {
        const QStringList names = PrinterNames();
        cmbPrinterDefault->addItems(names);
        cmbPrinterWindows->addItems(names);
        // Adding the names picked the first printer in each box; this empties the text, so that a
        // printer shows only once a stored one is set.
        cmbPrinterDefault->setEditText(QString());
        cmbPrinterWindows->setEditText(QString());
    });
    // The hospital name takes what its column holds.
    step([this] {
        // In a step of its own, apart from the printers, so that a failure in either leaves the
        // other done. A size of 0 leaves the box's length as it was.
        const int size = SharedDatabase.tableDef(QStringLiteral("constant")).field(QStringLiteral("hospitalname")).size;
        if (size > 0) Text(6)->setMaxLength(size);
    });
}

// The sticker codes as they now are: the layout editor adds and deletes them while this form
// waits hidden, and shows it again on its Exit.
void FrmConstant::fillStickerCodes() {
    // Cleared before the query, so a failed read leaves an empty list rather than codes that may
    // have been deleted.
    Combo(2)->clear();
    vw::db::Recordset codes;
    if (!step([&] { codes = SharedDatabase.openRecordset(QStringLiteral("select rptcode from rpttable order by rptcode")); }))
        return;
    // A failed moveNext ends the loop, which would otherwise read the same row again without end.
    // A row that fails, such as one with a Null code, is reported and the next one is read.
    for (bool more = !codes.eof(); more; more = step([&] { codes.moveNext(); }) && !codes.eof()) {
        step([&] {
            const QVariant code = codes.value(QStringLiteral("rptcode"));
            if (vw::isNull(code)) vw::raiseInvalidUseOfNull();
            Combo(2)->addItem(code.toString());
        });
    }
    Combo(2)->setEditText(QString());
}

void FrmConstant::Form_Activate() {
    // Comes before the stored values because it empties Combo(2); setValues then puts the stored
    // code back.
    fillStickerCodes();
    const LoadedSettings loaded = LoadSettings(SharedDatabase);
    setValues(loaded.values);
    bool shownDefaults = false;
    // Asks the box, not the loaded map, so the stored print method must already be on screen.
    if (NeedsPrintMethodDefaults(Combo(0)->currentText())) {
        FormValues defaults;
        ApplyPrintMethodDefaults(defaults);
        setValues(defaults);
        shownDefaults = true;
    }
    // Last, since the layout depends on the method finally shown, and on whether the defaults were
    // just filled in.
    applyStates(MethodLayoutOnActivate(NumericText(Combo(0)->currentText()), shownDefaults));
}

// An unset `visible` or `enabled` leaves that side of the control alone. A name without a control
// is passed over, where setValues reports it.
void FrmConstant::applyStates(const std::vector<ControlState>& states) {
    for (const ControlState& s : states) {
        step([&] {
            QWidget* w = control(s.control);
            if (!w) return;
            if (s.visible) w->setVisible(*s.visible);
            if (s.enabled) w->setEnabled(*s.enabled);
        });
    }
}

void FrmConstant::Combo_Click(int index) {
    if (index == 0) {
        applyStates(MethodLayoutOnPick(NumericText(Combo(0)->currentText())));
        return;
    }
    for (const CodeCombo& c : CodeCombos())
        if (c.combo == vw::forms::memberName(QStringLiteral("Combo"), index)) {
            // The code is the position in the list: picking the second entry writes "1". With
            // nothing picked the index is -1 and the code box keeps its text.
            const int code = Combo(index)->currentIndex();
            if (code >= 0) setBoxText(control(c.codeBox), QString::number(code));
        }
}

void FrmConstant::Text_Change(int index) {
    for (const CodeCombo& c : CodeCombos())
        if (c.codeBox == vw::forms::memberName(QStringLiteral("Text"), index)) {
            const auto entry = EntryForCode(c, Text(index)->text());
            // A code without an entry raises before the combo is touched, so the combo does not
            // take on an entry that belongs to another code.
            if (!entry) vw::raiseTypeMismatch();
            setBoxText(control(c.combo), *entry);
        }
}

void FrmConstant::txt_GotFocus(int index) {
    selectText(txt(index), 0, trimmedLength(txt(index)->text()));
}

// Refills cmbPrinterDefault alone; cmbPrinterWindows keeps the list from Form_Load. The text in
// the box is lost, so a caller that wants to keep the choice must set it again.
void FrmConstant::FillPrinterCombo() {
    cmbPrinterDefault->clear();
    cmbPrinterDefault->addItems(
        CurrentPrinterFirst(vw::printing::printerSystem().printers(), vw::printing::printer().deviceName()));
    cmbPrinterDefault->setEditText(QString());  // emptied, and a fill picks nothing, as at the load
}

// Pages 0 and 1 have the same numbers as their CMD buttons, so CMD_Click(page) brings up the page
// with the box. That comes first, because a box on a hidden page fails the visibility test below
// and would get no focus.
void FrmConstant::focusRefused(const QString& name) {
    QWidget* w = control(name);
    if (!w) return;
    // The box may be on the page not shown.
    for (int page : {0, 1})
        if (Frame(page)->isAncestorOf(w) && Frame(page)->isHidden()) CMD_Click(page);
    // A box the print method disables cannot take it; the message has said what is wrong.
    // The refused text is selected, so that what is typed next replaces it.
    if (w->isEnabled() && w->isVisibleTo(this) && isVisible()) step([&] {
        // Focus first, then the selection: gaining focus can set a selection of its own, as
        // txt_GotFocus does.
        setFocusTo(w);
        selectAllText(w);
    });
}

bool FrmConstant::save(SaveScope scope) {
    // A sticker report of the other data kind's batch would print another screen's stickers.
    if (const auto mismatch =
            StickerReportAgainstDataKind(vw::appFolder(), Text(0)->text(), Combo(0)->currentText(), Text(9)->text())) {
        vw::msgBox(*mismatch, vw::MsgButtons::Ok, vw::MsgIcon::Exclamation);
        focusRefused(QStringLiteral("Text(0)"));
        return false;
    }
    QString atFault;
    // The returned message says what is wrong and atFault names the box to return to; it may stay
    // empty, and then the focus is left where it is.
    const auto refused = SaveSettings(SharedDatabase, values(), scope, &atFault);
    if (refused) {
        vw::msgBox(*refused);
        if (!atFault.isEmpty()) focusRefused(atFault);
        return false;
    }
    // Sent after an accepted save and before the caller hides or unloads the form, so receivers
    // still find it open.
    emit settingsStored();
    return true;
}

void FrmConstant::CMD_Click(int index) {
    switch (index) {
    case 0:
        vw::runSteps({[&] { CMD(0)->setEnabled(false); }, [&] { CMD(1)->setEnabled(true); },
                      [&] { Frame(0)->show(); }, [&] { Frame(1)->hide(); }});
        break;
    case 1:
        vw::runSteps({[&] { CMD(0)->setEnabled(true); }, [&] { CMD(1)->setEnabled(false); },
                      [&] { Frame(0)->hide(); }, [&] { Frame(1)->show(); }});
        break;
    case 2:
        // Tested before the save, so that without a layout editor the click stores nothing.
        if (!layoutEditorOpener()) return;
        if (!save(SaveScope::WithoutPrinters)) return;
        // Hidden rather than unloaded: the layout editor is handed a reference to this form, which
        // must stay alive behind it.
        step([&] { hideForm(this); });
        step([&] { layoutEditorOpener()(*this); });
        break;
    case 3: step([&] { captionEditorOpener()(*this); }); break;
    default: break;
    }
}

void FrmConstant::Command1_Click(int index) {
    if (index == 0) {
        // A refused save keeps the form open with what was typed.
        if (save(SaveScope::All)) unload();
    } else if (index == 1) {
        step([&] { ListFile->hide(); });
        // Does not ask which Browse button opened the chooser: enabling frames that were not
        // locked changes nothing.
        UnlockSettingsFrames();
    }
}

// Disables the main page and the button bar with everything in them. The chooser is a child of the
// form itself, so it stays usable while the frames are locked.
void FrmConstant::LockSettingsFrames() {
    step([&] { Frame(0)->setEnabled(false); });
    step([&] { Frame(2)->setEnabled(false); });
}

void FrmConstant::UnlockSettingsFrames() {
    step([&] { Frame(0)->setEnabled(true); });
    step([&] { Frame(2)->setEnabled(true); });
}

void FrmConstant::Command2_Click(int index) {
    // Button 1 is the preview, which needs a report name; the others open the chooser.
    if (index == 1) {
        if (!Text(0)->text().isEmpty()) ShowStickerPreview();
        return;
    }
    const ReportFileTarget target = index == 0 ? StickerReport : index == 2 ? DrugListReport : index == 3 ? RepackReport : NoTarget;
    if (target == NoTarget) return;
    // The target is set before the folder is listed, because Dir1_Change picks the file pattern by
    // it.
    vw::runSteps({[&] { reportFileTarget = target; },
                  [&] {
                      ListFile->show();
                      ListFile->raise();
                  },
                  [&] { Dir1_Change(vw::appFolder()); }});
    // The frames stay enabled for a sticker report, which is why its case in File1_DblClick does
    // not unlock them.
    if (target != StickerReport) LockSettingsFrames();
}

void FrmConstant::Dir1_Change(const QString& path) {
    const QDir dir(path);
    // Checked before anything changes, so a folder that has gone leaves both lists and dirPath as
    // they were.
    if (!dir.exists()) vw::raiseNumbered(vw::err::PathFileAccess, QStringLiteral("เปิดโฟลเดอร์ %1 ไม่ได้ กรุณาตรวจสอบว่าโฟลเดอร์นี้ยังอยู่ แล้วลองใหม่").arg(path));
    // absolutePath resolves the ".." entry: "/reports/old/.." becomes "/reports", so dirPath does
    // not grow with each step up.
    dirPath = dir.absolutePath();
    DirPath->setText(QDir::toNativeSeparators(dirPath));
    Dir1->clear();
    if (!dir.isRoot()) Dir1->addItem(QStringLiteral(".."));
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->clear();
    // The pattern depends on the target and on the code in Text(9) at this moment; a code changed
    // later shows in the list when a folder is next opened.
    File1->addItems(ReportFilesIn(dirPath, ReportFilePattern(reportFileTarget, Text(9)->text())));
}

void FrmConstant::File1_DblClick() {
    QListWidgetItem* item = File1->currentItem();
    if (!item) return;
    // The name alone: every reader looks for the file in the application folder.
    const QString name = item->text();
    switch (reportFileTarget) {
    case StickerReport:
        // The box is filled first because the preview reads the report name from it, and the
        // chooser is hidden before the preview starts.
        setBoxText(Text(0), name);
        ListFile->hide();
        if (!Text(0)->text().isEmpty()) ShowStickerPreview();
        break;
    case DrugListReport:
    case RepackReport:
        // No preview follows for these two; the frames locked by Command2_Click are released once
        // the name is in its box.
        setBoxText(reportFileTarget == DrugListReport ? Text(5) : Text(4), name);
        ListFile->hide();
        UnlockSettingsFrames();
        break;
    default: break;
    }
}

void FrmConstant::ShowStickerPreview() {
    // A bad file name is refused here, before a request is built or Rpt is changed.
    if (auto bad = CheckReportFileName(Text(0)->text())) {
        vw::msgBox(*bad);
        focusRefused(QStringLiteral("Text(0)"));
        return;
    }
    // Built from what the boxes hold now, so settings can be tried out before they are saved.
    const StickerPreviewRequest r = BuildStickerPreview(vw::appFolder(), Text(0)->text(), Check1->isChecked(),
                                                        txt(2)->text(), txt(4)->text(), txt(6)->text());
    // Action comes last because setting it starts the report: the file, data, formulas, printer
    // and destination must be in place by then.
    vw::runSteps({[&] { Rpt.ReportFileName = r.reportFile; },
                  [&] { Rpt.DataFiles(0) = r.dataFile; },
                  [&] {
                      for (const auto& [i, f] : r.formulas) Rpt.Formulas(i) = f;
                  },
                  [&] { Rpt.PrinterName = Vantrel_Module::StickerPrinterName(); },
                  [&] { Rpt.Destination = vw::report::crptToWindow; },
                  [&] { Rpt.Action = 1; }});
}

FrmConstant* ShowSettingsForm(QMdiArea* area) {
    return showMdiChild<FrmConstant>(area, QStringLiteral("FrmConstant"));
}

}  // namespace vw::settings
