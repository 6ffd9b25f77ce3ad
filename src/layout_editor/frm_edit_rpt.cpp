/*
 * Builds the sticker layout editor window and ties its widgets to model_, which holds the layout
 * being edited. The constructor creates the widgets, lays them out, hands the model its preview
 * box and item-list callback, connects the handlers and then fills the lists through Form_Load.
 * After that, data goes round: showSheet and showItem copy the model into the boxes, and
 * currentBoxes gathers the item boxes for a preview or a save, while the sheet options are written
 * to the model as they change. The enabled toolbar buttons mark the mode: 1 and 5 when browsing, 2
 * to 4 with a code chosen, 3 and 4 for a new layout. The functions at the end open the window and
 * register it with the settings form.
 */
#include "frm_edit_rpt.h"

#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/frm_constant.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace vw::layout_editor {

using vw::step;
namespace forms = vw::forms;

namespace {
QFont boxFont(double points = 9.75, bool bold = false) { return forms::formFont(points, bold); }

// Entry k - 1 is the caption of Field1(k), whose value is model_.custom.boxes[k - 1]. The order is
// tied to the width and height groups in Field1_LostFocus: the third entry, stickers per row, is
// box 3 and is checked against the width.
const char* const kCustomCaptions[] = {
    "ขนาดความกว้าง (ดวงใหญ่)", "ขนาดความสูง (ดวงใหญ่)", "จำนวนดวงในแถว", "จำนวนดวงในคอลัมน์",
    "ขนาดความกว้าง (ดวงย่อย)", "ขนาดความสูง (ดวงย่อย)",
    "ระยะเริ่มพิมพ์นับจากขอบกระดาษ\nด้านบนถึงขอบสติกเกอร์ดวงแรก",
    "ระยะเริ่มพิมพ์นับจากขอบกระดาษ\nด้านซ้ายถึงขอบสติกเกอร์ดวงแรก", "ระยะห่างระหว่างดวง(ซ้ายไปขวา)",
    "ระยะห่างระหว่างดวง(บนลงล่าง)"};
}  // namespace

frmEditRpt::frmEditRpt() : model_(Vantrel_Module::SharedDatabase) {
    setObjectName(QStringLiteral("frmEditRpt"));
    setWindowTitle(QStringLiteral("แก้ไขฟอร์มพิมพ์สติกเกอร์วานเทรล"));
    setScaleMode(forms::ScaleMode::Millimetres);
    setFont(boxFont());
    buildTopBar();
    buildItemPage();
    buildSheetPage();
    buildCustomPage();
    buildHelp();
    layOut();
    // layOut creates the preview box, so the renderer can be given it only after that call.
    model_.renderer().preview = PreviewPicture(0);
    model_.onItemList = [this] { FillItemList(); };

    for (int i = 0; i <= 6; ++i) forms::BoxEvents::of(Combo(i))->setEnterMovesOn(true);
    for (int i = 0; i <= 6; ++i) forms::BoxEvents::of(Field(i))->setEnterMovesOn(true);
    // Starts at 1 because buildCustomPage creates box 0 hidden and without a caption.
    for (int i = 1; i <= 10; ++i) forms::BoxEvents::of(Field1(i))->setEnterMovesOn(true);
    // Follows the rows of the item page, not the index numbers. Command2 stands beside Field(0)
    // but comes near the end, so that tabbing through the values does not stop at it.
    forms::setTabOrder({Combo(1), Field(0), Combo(5), Field(6), Combo(2), Field(1), Field(2), Field(3), Field(4),
                        Field(5), Combo(3), Combo(4), Check1(0), Check1(1), Check1(2), Check1(3), Combo(6), Command2,
                        Combo(0)});
    forms::setTabOrder({Field1(1), Field1(2), Field1(3), Field1(4), Field1(5), Field1(6), Field1(7), Field1(8),
                        Field1(9), Field1(10), Command1(6), Command1(5), Command1(10), Custom});

    Combo.onClick([this](int i) { Combo_Click(i); });
    Field.onChange([this](int i) { Field_Change(i); });
    // An item without a text shows one blank: typed after it, a column name would no longer
    // be one (" DNAME" is a text item). The blank is selected, so that typing replaces it.
    Field.onGotFocus([this](int i) {
        if (i == 0 && Field(0)->text() == QLatin1String(" ")) Field(0)->selectAll();
    });
    Field1.onLostFocus([this](int i) { Field1_LostFocus(i); });
    // The model follows each change, so Field1_LostFocus can check model_.custom instead of
    // reading the boxes. The range test keeps i - 1 inside the ten values, since a box 0 exists
    // too, and writing_ keeps out the texts that showSheet itself puts in.
    Field1.onChange([this](int i) {
        if (!writing_ && i >= 1 && i <= 10) model_.custom.boxes[i - 1] = Field1(i)->text();
    });
    Command1.onClick([this](int i) { Command1_Click(i); });
    Command3.onClick([this](int i) { Command3_Click(i); });
    connect(Toolbar, &forms::NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });
    // The frame follows the tick even while showSheet is writing; only the copy back into the
    // model is held off.
    connect(Custom, &QCheckBox::toggled, this, [this](bool on) {
        Frame2->setEnabled(on);
        if (!writing_) model_.custom.ticked = on;
    });
    for (int n = 1; n <= 5; ++n)
        connect(RptType(n), &QRadioButton::toggled, this, [this, n](bool on) {
            // Going from one radio button to another sends toggled twice, once for the button
            // going off and once for the one coming on. Only the second names the new type.
            if (on && !writing_) model_.chooseSheetType(n);
        });
    // The button stays off while the help frame is open; both branches of Command3_Click turn it
    // on again.
    connect(Command2, &QPushButton::clicked, this, [this] {
        DispHelp->show();
        DispHelp->raise();
        Command2->setEnabled(false);
    });
    // Row n is the same catalogue entry in both lists, because Form_Load fills them in one loop.
    // The captions list is disabled, so it moves only through this connection.
    connect(List1(0), &QListWidget::currentRowChanged, this, [this](int row) { List1(1)->setCurrentRow(row); });
    Form_Load();
    fixPagesWidth();
}

// The pages on the left and the preview beside them: under the item page, on a screen 768
// pixels high, only a strip of the preview would show. On a screen too small for the form
// the whole form scrolls, and the preview scrolls when its sheet is larger than its place.
void frmEditRpt::layOut() {
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Toolbar);
    top->addWidget(Label1(0));
    top->addWidget(Combo(0));
    top->addWidget(Command1(1));
    top->addWidget(GetVantrel);
    top->addStretch();
    lay->addLayout(top);

    auto* body = new QHBoxLayout;
    pages_ = new QWidget(this);
    auto* stack = new QVBoxLayout(pages_);
    stack->setContentsMargins(0, 0, 0, 0);
    // The three pages share one column and showPage makes one of them visible at a time, so they
    // appear to replace each other in the same place.
    for (QGroupBox* page : {EditArea, EditArea2, EditCustom}) stack->addWidget(page);
    stack->addStretch();
    body->addWidget(pages_, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->addWidget(DispHelp);
    forms::PreviewBox* box = PreviewPicture.add(0, new forms::PreviewBox);
    box->setStyleSheet(QStringLiteral("background: white"));
    box->setAutoFillBackground(true);
    auto* preview = new QScrollArea(this);
    preview->setWidget(box);
    // A resizable widget grows with the scroll area but is not squeezed below its minimum size.
    // That is why fitPreviewToDrawing sets a minimum: it is what brings up the scroll bars.
    preview->setWidgetResizable(true);
    preview->setMinimumSize(320, 240);
    side->addWidget(preview, 1);
    body->addLayout(side, 1);
    lay->addLayout(body, 1);
    forms::scrollInside(this);
}

// One width for the three pages, so that the preview stays put when the page changes:
// measured once the lists are filled, in the style and face they are shown in.
void frmEditRpt::fixPagesWidth() {
    int width = 0;
    for (QGroupBox* page : {EditArea, EditArea2, EditCustom}) {
        // The style and font must be applied before sizeHint is asked, or the width would be
        // measured with the wrong metrics.
        page->ensurePolished();
        width = std::max(width, page->sizeHint().width());
    }
    pages_->setFixedWidth(width);
}

// The preview box as large as what was drawn on it, so that its scroll bars reach every label.
void frmEditRpt::fitPreviewToDrawing() {
    forms::PreviewBox* box = PreviewPicture(0);
    // Starts empty, and uniting an empty rectangle with a label's gives the label's own, so the
    // first label needs no special case. isHidden looks at the label's own state, whereas
    // isVisible would also be false whenever the form is not on screen.
    QRect drawn;
    for (int i : box->labels().indexes())
        if (!box->label(i)->isHidden()) drawn |= box->label(i)->geometry();
    const int margin = 8;
    // A single label at (10, 20) of 100 by 30 has right 109 and bottom 49, so the minimum becomes
    // 117 by 57. With nothing drawn the minimum drops to zero and the scroll bars of the last
    // drawing go away.
    box->setMinimumSize(drawn.isEmpty() ? QSize(0, 0) : QSize(drawn.right() + margin, drawn.bottom() + margin));
}

void frmEditRpt::buildTopBar() {
    Toolbar = forms::named(new forms::NumberedToolbar(this), QStringLiteral("Toolbar"));
    // The order gives the buttons their numbers, 1 for add to 5 for exit, which enableOnly and
    // Toolbar_ButtonClick rely on.
    const std::pair<forms::Picture, const char*> buttons[] = {
        {forms::Picture::Add, "เพิ่มแบบพิมพ์วานเทรลใหม่"},
        {forms::Picture::Delete, "ลบแบบพิมพ์วานเทรลเก่า"},
        {forms::Picture::Save, "บันทึกแบบพิมพ์วานเทรล"},
        {forms::Picture::Cancel, "ยกเลิกการบันทึกแบบพิมพ์วานเทรล"},
        {forms::Picture::Exit, "ออก"}};
    for (const auto& [picture, tip] : buttons) Toolbar->addButton(forms::drawPicture(picture), QString::fromUtf8(tip));
    Toolbar->setMinimumWidth(Toolbar->sizeHint().width());
    Label1.create(0, this)->setText(QStringLiteral("สติกเกอร์วานเทรลแบบที่"));
    Label1(0)->setFont(boxFont(12));
    QComboBox* codes = Combo.create(0, this);
    codes->setEditable(true);
    // The box is editable so that code can show or blank its text freely; NoInsert keeps typed
    // text from becoming a list entry.
    codes->setInsertPolicy(QComboBox::NoInsert);
    codes->setFont(boxFont(12));
    codes->setMinimumWidth(140);
    Command1.create(1, this)->setText(QStringLiteral("คัดลอกรูปแบบสติกเกอร์ไปรหัสใหม่"));
    // Stays off until Combo_Click(0) has a code that is not empty to copy from.
    Command1(1)->setEnabled(false);
    Command1(1)->setMinimumWidth(Command1(1)->sizeHint().width() + 16);

    GetVantrel = forms::named(new QFrame(this), QStringLiteral("GetVantrel"));
    GetVantrel->setFrameShape(QFrame::Box);
    auto* g = new QHBoxLayout(GetVantrel);
    auto* l3 = forms::named(new QLabel(QStringLiteral("ป้อนรหัสวานเทรล(ไม่เกิน 10 ตัวอักษร)"), GetVantrel), QStringLiteral("Label3"));
    GetVantrelCode = forms::named(new QLineEdit(GetVantrel), QStringLiteral("GetVantrelCode"));
    GetVantrelCode->setMaxLength(10);
    GetVantrelCode->setMinimumWidth(120);
    g->addWidget(l3);
    g->addWidget(GetVantrelCode);
    // The Command1 indexes run across the top bar and all three pages, because one handler,
    // Command1_Click, tells the buttons apart by index alone. A new button needs an index not yet
    // used.
    g->addWidget(Command1.create(2, GetVantrel));
    g->addWidget(Command1.create(3, GetVantrel));
    Command1(2)->setText(QStringLiteral("ตกลง"));
    Command1(3)->setText(QStringLiteral("ยกเลิก"));
    GetVantrel->hide();
}

void frmEditRpt::buildItemPage() {
    EditArea = forms::named(new QGroupBox(this), QStringLiteral("EditArea"));
    auto* g = new QGridLayout(EditArea);
    int row = 0;
    // Puts the label in column 0 of the current row and does not advance. The last widget placed
    // on a row does that with row++, so a widget added to a row must go before it.
    auto caption = [&](int label, const char* text) {
        QLabel* l = Label1.create(label, EditArea);
        l->setText(QString::fromUtf8(text));
        g->addWidget(l, row, 0);
    };
    caption(1, "ฟิลด์ที่");
    g->addWidget(Combo.create(1, EditArea), row++, 1, 1, 2);
    Combo(1)->setMinimumWidth(240);
    caption(2, "ชื่อฟิลด์หรือข้อความ");
    g->addWidget(Field.create(0, EditArea), row, 1);
    Field(0)->setMaxLength(50);
    Command2 = forms::named(new QPushButton(QStringLiteral("<-"), EditArea), QStringLiteral("Command2"));
    g->addWidget(Command2, row++, 2);
    caption(12, "เป็นข้อมูลประเภท");
    g->addWidget(Combo.create(5, EditArea), row, 1);
    Combo(5)->addItems(FormatCaptions());
    g->addWidget(Field.create(6, EditArea), row++, 2);
    caption(3, "กำหนดให้เป็นข้อมูลหรือข้อความ");
    g->addWidget(Combo.create(2, EditArea), row, 1);
    Combo(2)->addItems(KindCaptions());
    // addItems selects the first entry of an empty list; -1 leaves the kind unset, like the empty
    // Field(1) beside it.
    Combo(2)->setCurrentIndex(-1);
    g->addWidget(Field.create(1, EditArea), row++, 2);
    // These two boxes hold the code numbers behind Combo(2) and Combo(5). They are read-only
    // because they are set through the lists or from the item, and currentBoxes reads the codes
    // here, not from the lists.
    for (int i : {1, 6}) {
        Field(i)->setReadOnly(true);
        Field(i)->setMaximumWidth(50);
    }
    const std::pair<int, const char*> numbers[] = {{4, "ระยะขอบนับจากซ้าย"}, {5, "ระยะขอบนับจากบน"},
                                                   {6, "ความกว้างของข้อมูล"}, {7, "ความสูงของข้อมูล"}};
    // k leads to Field(k + 2): left, top, width, height. The first two start at 0 and carry a unit
    // label, the others start at 100. For k = 2 the caption is Label1(6) and the box is Field(4),
    // the width.
    for (int k = 0; k < 4; ++k) {
        caption(numbers[k].first, numbers[k].second);
        QLineEdit* box = Field.create(k + 2, EditArea);
        box->setMaxLength(10);
        box->setText(k < 2 ? QStringLiteral("0") : QStringLiteral("100"));
        g->addWidget(box, row, 1);
        if (k < 2) {
            auto* unit = forms::named(new QLabel(QStringLiteral("ตัวอักษร"), EditArea), forms::memberName(QStringLiteral("Label2"), k));
            g->addWidget(unit, row, 2);
        }
        ++row;
    }
    caption(8, "รูปแบบตัวอักษร");
    g->addWidget(Combo.create(3, EditArea), row++, 1);
    Combo(3)->setEditable(true);
    Combo(3)->setInsertPolicy(QComboBox::NoInsert);
    // The longest font name would widen the page past a small screen; its list shows it whole.
    Combo(3)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo(3)->setMinimumContentsLength(20);
    caption(9, "ขนาดตัวอักษร");
    g->addWidget(Combo.create(4, EditArea), row++, 1);
    Combo(4)->setEditable(true);
    Combo(4)->setInsertPolicy(QComboBox::NoInsert);
    caption(11, "ลักษณะตัวอักษร ");
    auto* styles = new QHBoxLayout;
    const char* const styleNames[] = {"หนา", "เอียง", "ขีดเส้นใต้", "ขีดฆ่า"};
    // The comma keeps both calls in the loop body and in order: the box has to exist before its
    // text is set. The index is also the position in ItemBoxes::styles.
    for (int k = 0; k < 4; ++k) styles->addWidget(Check1.create(k, EditArea)), Check1(k)->setText(QString::fromUtf8(styleNames[k]));
    g->addLayout(styles, row++, 1, 1, 2);
    caption(10, "แสดงผลหรือไม่");
    g->addWidget(Combo.create(6, EditArea), row++, 1);
    Combo(6)->setEditable(true);
    Combo(6)->setInsertPolicy(QComboBox::NoInsert);
    Combo(6)->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    Combo(6)->setFont(boxFont(12));
    auto* buttons = new QHBoxLayout;
    for (auto [i, text] : {std::pair{0, "ดูก่อนพิมพ์"}, std::pair{4, "หน้า 2"}}) {
        QPushButton* b = Command1.create(i, EditArea);
        b->setText(QString::fromUtf8(text));
        b->setFont(boxFont(12, true));
        buttons->addWidget(b);
    }
    g->addLayout(buttons, row, 0, 1, 3);
    Combo(3)->setCurrentText(QStringLiteral("Microsoft Sans Serif"));
    Combo(4)->setCurrentText(QStringLiteral("9"));
    // Nothing can be edited until a code is chosen or a new layout is begun.
    EditArea->setEnabled(false);
}

void frmEditRpt::buildSheetPage() {
    EditArea2 = forms::named(new QGroupBox(QStringLiteral("เลือกจำนวนดวง"), this), QStringLiteral("EditArea2"));
    auto* v = new QVBoxLayout(EditArea2);
    v->setSpacing(2);
    // Stickers drawn for each sheet type, indexed by type - 1, so a type above 5 needs another
    // entry here as well as in the constructor's loop over RptType.
    const int pictures[] = {1, 4, 6, 8, 4};
    int label = 0;
    for (const Vantrel_Module::SheetTypeInfo& t : Vantrel_Module::StandardSheetTypes()) {
        QRadioButton* r = RptType.create(t.type, EditArea2);
        r->setText(t.caption);
        v->addWidget(r);
        // The sheet's picture: its stickers as small bordered boxes.
        auto* frame = forms::named(new QFrame(EditArea2), forms::memberName(QStringLiteral("Frame1"), t.type - 1));
        auto* fg = new QGridLayout(frame);
        fg->setContentsMargins(20, 0, 0, 2);
        fg->setSpacing(2);
        const int count = pictures[t.type - 1];
        const int across = t.type == 1 ? 1 : 2;
        // label runs on across the sheets so that the Label4 names do not repeat, while k restarts
        // for each sheet and gives the place: with two columns, k = 5 lands in row 2, column 1.
        for (int k = 0; k < count; ++k, ++label) {
            auto* l = forms::named(new QLabel(frame), forms::memberName(QStringLiteral("Label4"), label));
            l->setFrameShape(QFrame::Box);
            l->setAutoFillBackground(true);
            // On type 4 the seventh and eighth boxes stay blank.
            if (!(t.type == 4 && k >= 6)) l->setText(QStringLiteral("ข้อความ"));
            l->setFont(boxFont(7));
            l->setMinimumHeight(l->sizeHint().height());
            fg->addWidget(l, k / across, k % across);
        }
        v->addWidget(frame);
    }
    // Done before the constructor connects toggled, so this starting choice does not call
    // model_.chooseSheetType.
    RptType(3)->setChecked(true);
    auto* buttons = new QHBoxLayout;
    for (auto [i, text] : {std::pair{7, "ดูก่อนพิมพ์"}, std::pair{8, "หน้า 1"}, std::pair{9, "กำหนดเอง"}}) {
        QPushButton* b = Command1.create(i, EditArea2);
        b->setText(QString::fromUtf8(text));
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    EditArea2->hide();
}

void frmEditRpt::buildCustomPage() {
    EditCustom = forms::named(new QGroupBox(QStringLiteral("กำหนดเอง"), this), QStringLiteral("EditCustom"));
    auto* v = new QVBoxLayout(EditCustom);
    Custom = forms::named(new QCheckBox(QStringLiteral("ใช้ระบบกำหนดเอง"), EditCustom), QStringLiteral("Custom"));
    v->addWidget(Custom);
    Frame2 = forms::named(new QFrame(EditCustom), QStringLiteral("Frame2"));
    auto* g = new QGridLayout(Frame2);
    Field1.create(0, Frame2)->hide();
    // k = 1 gives Label1(13), the first caption, and row 0. The labels start at 13 because the
    // item page uses 1 to 12.
    for (int k = 1; k <= 10; ++k) {
        QLabel* l = Label1.create(12 + k, Frame2);
        l->setText(QString::fromUtf8(kCustomCaptions[k - 1]));
        QLineEdit* box = Field1.create(k, Frame2);
        box->setMaxLength(10);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(80);
        auto* unit = forms::named(new QLabel(QStringLiteral("มม."), Frame2), forms::memberName(QStringLiteral("Unit"), k - 1));
        g->addWidget(l, k - 1, 0);
        g->addWidget(box, k - 1, 1);
        g->addWidget(unit, k - 1, 2);
    }
    // Matches the unticked Custom box; the toggled handler and showSheet keep the two in step
    // afterwards.
    Frame2->setEnabled(false);
    v->addWidget(Frame2);
    auto* buttons = new QHBoxLayout;
    for (auto [i, text] : {std::pair{6, "ดูก่อนพิมพ์"}, std::pair{5, "หน้า1"}, std::pair{10, "หน้า2"}}) {
        QPushButton* b = Command1.create(i, EditCustom);
        b->setText(QString::fromUtf8(text));
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    EditCustom->hide();
}

void frmEditRpt::buildHelp() {
    DispHelp = forms::named(new QFrame(this), QStringLiteral("DispHelp"));
    DispHelp->setFrameShape(QFrame::Box);
    auto* h = new QHBoxLayout(DispHelp);
    h->addWidget(List1.create(1, DispHelp), 1);
    h->addWidget(List1.create(0, DispHelp));
    List1(1)->setEnabled(false);
    auto* side = new QVBoxLayout;
    side->addWidget(Command3.create(0, DispHelp));
    Command3(0)->setText(QStringLiteral("->"));
    side->addWidget(Command3.create(1, DispHelp));
    Command3(1)->setIcon(forms::drawPicture(forms::Picture::Close));
    for (int i : {0, 1}) Command3(i)->setMaximumWidth(48);
    side->addStretch();
    h->addLayout(side);
    DispHelp->setMinimumWidth(360);
    DispHelp->hide();
}

void frmEditRpt::Form_Load() {
    // Comes first, because the code list and the catalogue below are read from the model.
    model_.load();
    step([&] { refillCodeList(); });
    step([&] {
        QStringList fonts = QFontDatabase::families();
        fonts.sort(Qt::CaseInsensitive);
        // Adding entries to an empty list selects the first one and overwrites the edit text, so
        // the font name set in buildItemPage is kept and put back.
        const QString shown = Combo(3)->currentText();
        Combo(3)->addItems(fonts);
        Combo(3)->setCurrentText(shown);
        // The box itself is held to about 20 characters, so the drop-down list is widened to its
        // longest name.
        Combo(3)->view()->setMinimumWidth(Combo(3)->view()->sizeHintForColumn(0) + 24);
    });
    step([&] {
        Combo(4)->addItems(FontSizes());
        Combo(4)->setCurrentText(QStringLiteral("9"));
    });
    for (const CatalogueEntry& e : model_.catalogue()) {
        List1(0)->addItem(e.name);
        List1(1)->addItem(e.caption);
    }
    // The captions list is disabled and cannot scroll sideways: the names keep only their
    // own width, the captions take the rest.
    List1(0)->setMaximumWidth(std::max(80, List1(0)->sizeHintForColumn(0)) + 2 * List1(0)->frameWidth() +
                              List1(0)->verticalScrollBar()->sizeHint().width() + 8);
    Toolbar->enableOnly({1, 5});
}

// Refills the list and leaves no code chosen. Signals are blocked because a change here could
// otherwise reach Combo_Click(0), which locks the list and starts editing. Adding entries selects
// the first one, hence the reset to -1.
void frmEditRpt::refillCodeList() {
    QSignalBlocker block(Combo(0));
    Combo(0)->clear();
    Combo(0)->addItems(model_.codes());
    Combo(0)->setCurrentIndex(-1);
    Combo(0)->setEditText(QString());
}

// Copies the sheet options from the model to the widgets. writing_ is up meanwhile, otherwise the
// change handlers would send half-filled values back to the model. Frame2 is set directly because
// toggled is not sent when the tick stays as it was.
void frmEditRpt::showSheet() {
    writing_ = true;
    RptType(model_.sheetOption())->setChecked(true);
    Custom->setChecked(model_.custom.ticked);
    Frame2->setEnabled(model_.custom.ticked);
    for (int k = 1; k <= 10; ++k) Field1(k)->setText(model_.custom.boxes[k - 1]);
    writing_ = false;
}

void frmEditRpt::Combo_Click(int index) {
    switch (index) {
    case 0: {
        // Choosing a code starts editing: the list is locked until toBrowse opens it again, so the
        // layout cannot be switched halfway. The model must have the code before showSheet and
        // FillItemList read from it.
        const QString code = Combo(0)->currentText();
        Toolbar->enableOnly({2, 3, 4});
        Combo(0)->setEnabled(false);
        EditArea->setEnabled(true);
        model_.chooseCode(code);
        showSheet();
        Command1(1)->setEnabled(!code.isEmpty());
        FillItemList();
        break;
    }
    case 1:
        // The index is -1 when the list is empty or has just been cleared; the item boxes are then
        // left as they are.
        if (Combo(1)->currentIndex() < 0) return;
        model_.setCurrentItem(Combo(1)->currentIndex());
        showItem(Combo(1)->currentIndex());
        break;
    case 2:
        // Caption to code; Field_Change(1) goes the other way and selects the caption for a code.
        // Anything but the data caption, even no selection, gives 2.
        forms::setBoxText(Field(1), Combo(2)->currentText() == QStringLiteral("ข้อมูล") ? QStringLiteral("1") : QStringLiteral("2"));
        break;
    case 5:
        // A caption without a code leaves Field(6) unchanged.
        if (const auto code = FormatCodeOf(Combo(5)->currentText())) forms::setBoxText(Field(6), QString::number(*code));
        break;
    default: break;
    }
}

void frmEditRpt::showItem(int p) {
    const ItemBoxes b = model_.boxesOf(p);
    // The source goes in before the kind: Field_Change(0) works out a kind from the source and
    // puts it in Field(1), and the item's own kind has to be the last one written. Combo(2) and
    // Combo(5) are not set here, as Field_Change selects them from the codes in Field(1) and
    // Field(6).
    Field(0)->setText(b.source);
    Field(1)->setText(b.kind);
    Field(2)->setText(b.left);
    Field(3)->setText(b.top);
    Field(4)->setText(b.width);
    Field(5)->setText(b.height);
    Field(6)->setText(b.format);
    Combo(3)->setCurrentText(b.font);
    Combo(4)->setCurrentText(b.fontSize);
    for (int k = 0; k < 4; ++k) Check1(k)->setChecked(b.styles[k]);
    Combo(6)->setCurrentText(b.use);
}

// Rebuilds the item list from the model and shows its current item. The inner block ends the
// signal blocking before the explicit Combo_Click(1), so the boxes are filled once, from the
// finished list, and not during the refill.
void frmEditRpt::FillItemList() {
    {
        QSignalBlocker block(Combo(1));
        Combo(1)->clear();
        Combo(1)->addItems(model_.itemListTexts());
        Combo(1)->setCurrentIndex(model_.currentItem());
    }
    Combo_Click(1);
}

void frmEditRpt::Field_Change(int index) {
    switch (index) {
    case 0: {
        // Typing a source decides the kind: the new code in Field(1) is then turned into a
        // selection in Combo(2) by case 1.
        const qint16 kind = model_.kindOf(Field(0)->text());
        Field(1)->setText(QString::number(kind));
        break;
    }
    case 1: {
        const QString c = CaptionOfCode(KindCaptions(), Field(1)->text());
        // A code with no caption clears the selection, so that no stale caption stays beside it.
        Combo(2)->setCurrentIndex(c.isEmpty() ? -1 : Combo(2)->findText(c));
        break;
    }
    case 6: {
        const QString c = CaptionOfCode(FormatCaptions(), Field(6)->text());
        Combo(5)->setCurrentIndex(c.isEmpty() ? -1 : Combo(5)->findText(c));
        break;
    }
    default: break;
    }
}

// Gathers the item boxes as plain text, or nothing when no item is selected, which save and
// preview receive as an empty optional. It is the counterpart of showItem: a value added to one
// must be added to the other with the same index.
std::optional<ItemBoxes> frmEditRpt::currentBoxes() const {
    if (Combo(1)->currentIndex() < 0 || Combo(1)->currentText().isEmpty()) return std::nullopt;
    ItemBoxes b;
    b.source = Field(0)->text();
    b.kind = Field(1)->text();
    b.left = Field(2)->text();
    b.top = Field(3)->text();
    b.width = Field(4)->text();
    b.height = Field(5)->text();
    b.format = Field(6)->text();
    b.font = Combo(3)->currentText();
    b.fontSize = Combo(4)->currentText();
    for (int k = 0; k < 4; ++k) b.styles[k] = Check1(k)->isChecked();
    b.use = Combo(6)->currentText();
    return b;
}

void frmEditRpt::ClearItemEditor() {
    Combo(0)->setEditText(QString());
    // Lists 2 and 5 are not editable and are emptied by deselecting; 3, 4 and 6 are editable and
    // are emptied by their text.
    for (int i : {2, 5}) Combo(i)->setCurrentIndex(-1);
    for (int i : {3, 4, 6}) Combo(i)->setEditText(QString());
    // Ascending order matters: clearing Field(0) can make Field_Change(0) write a kind into
    // Field(1), which the next pass then clears.
    for (int i = 0; i <= 6; ++i) Field(i)->clear();
}

// 1 is the item page, 2 the sheet types, 3 the custom sizes. Hidden pages keep their contents, so
// a preview from page 2 or 3 still takes the item boxes of page 1.
void frmEditRpt::showPage(int page) {
    EditArea->setVisible(page == 1);
    EditArea2->setVisible(page == 2);
    EditCustom->setVisible(page == 3);
}

// The common way back to browsing after a delete, save, cancel or copy. The codes are read again
// because the set may have changed. Only the delete passes true and leaves the item page enabled.
void frmEditRpt::toBrowse(bool editAreaOn) {
    Toolbar->enableOnly({1, 5});
    refillCodeList();
    Combo(0)->setEnabled(true);
    ClearItemEditor();
    forms::PreviewBox* box = PreviewPicture(0);
    // Must come before the fit, which measures the labels that are not hidden.
    box->hideLabels();
    fitPreviewToDrawing();
    Command1(1)->setEnabled(false);
    EditArea->setEnabled(editAreaOn);
    showSheet();
}

void frmEditRpt::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1:
        // Cleared before beginNew, so that a list the model sends through onItemList is not wiped.
        Combo(1)->clear();
        model_.beginNew();
        // Delete is not offered for a layout that is just being begun.
        Toolbar->enableOnly({3, 4});
        Combo(0)->setEnabled(false);
        EditArea->setEnabled(true);
        Combo(0)->setEditText(model_.code());
        step([&] { forms::setFocusTo(Combo(1)); });
        break;
    case 2:
        // When remove returns false the form stays in editing, with its boxes untouched.
        if (model_.remove()) toBrowse(true);
        break;
    case 3:
        // The boxes are passed along so that the item on screen is saved with its latest values.
        // On false the form stays as it is and what was typed can be corrected.
        if (!model_.save(currentBoxes())) return;
        toBrowse(false);
        Combo(1)->clear();
        showPage(1);
        break;
    case 4:
        model_.cancel();
        toBrowse(false);
        Combo(1)->clear();
        showPage(1);
        break;
    case 5: {
        QMdiArea* area = nullptr;
        // The area is looked up and the settings form opened before unload, while this form still
        // has its subwindow. Outside an MDI area it just closes.
        if (QMdiSubWindow* sub = forms::subWindowOf(this)) area = sub->mdiArea();
        if (area) step([&] { vw::settings::ShowSettingsForm(area); });
        unload();
        break;
    }
    default: break;
    }
}

void frmEditRpt::Command1_Click(int index) {
    switch (index) {
    case 0: case 6: case 7:
        // One preview button on each page leads here. The fit comes after the drawing because it
        // measures the labels just placed.
        model_.preview(currentBoxes());
        fitPreviewToDrawing();
        break;
    case 4: showPage(2); break;
    case 5: case 8: showPage(1); break;
    case 9: showPage(3); break;
    case 10: showPage(2); break;
    case 1:
        // The item page and toolbar are locked while a new code is typed, leaving OK and cancel as
        // the ways on; cases 2 and 3 unlock them.
        EditArea->setEnabled(false);
        Command1(1)->setEnabled(false);
        Toolbar->setEnabled(false);
        // The frame lies over the code list and the copy button.
        for (QWidget* w : {static_cast<QWidget*>(Label1(0)), static_cast<QWidget*>(Combo(0)), static_cast<QWidget*>(Command1(1))})
            w->hide();
        GetVantrel->show();
        GetVantrel->raise();
        step([&] { forms::setFocusTo(GetVantrelCode); });
        break;
    case 2:
        // On false the frame stays open with the typed code still in it.
        if (!model_.copyTo(GetVantrelCode->text())) return;
        closeCopyFrame();
        GetVantrelCode->clear();
        Toolbar->setEnabled(true);
        toBrowse(false);
        break;
    case 3:
        // Undoes case 1 step by step and does not touch the model, so editing goes on with the
        // same layout.
        Command1(1)->setEnabled(true);
        Toolbar->setEnabled(true);
        closeCopyFrame();
        EditArea->setEnabled(true);
        break;
    default: break;
    }
}

void frmEditRpt::closeCopyFrame() {
    GetVantrel->hide();
    // The same three widgets that case 1 of Command1_Click hides; the two lists must match. The
    // casts give the braced list one common type.
    for (QWidget* w : {static_cast<QWidget*>(Label1(0)), static_cast<QWidget*>(Combo(0)), static_cast<QWidget*>(Command1(1))})
        w->show();
}

void frmEditRpt::Command3_Click(int index) {
    if (index == 0) {
        QListWidgetItem* item = List1(0)->currentItem();
        // With no row selected the source becomes empty.
        Field(0)->setText(item ? item->text() : QString());
        DispHelp->hide();
        Command2->setEnabled(true);
        // Set after Field(0), so that a name picked from the catalogue ends as kind 1, whatever
        // Field_Change(0) made of it.
        Combo(2)->setCurrentIndex(0);
        Field(1)->setText(QStringLiteral("1"));
    } else {
        DispHelp->hide();
        Command2->setEnabled(true);
        step([&] { forms::setFocusTo(Field(0)); });
    }
}

// Boxes 3, 5, 8 and 9 (stickers per row, small width, left start, gap across) are checked against
// the width; 4, 6, 7 and 10 are their counterparts for the height. Leaving box 1 or 2 checks
// nothing. A misfit only shows a message: the value stays and the focus is not pulled back.
void frmEditRpt::Field1_LostFocus(int index) {
    bool ok = true;
    if (index == 3 || index == 5 || index == 8 || index == 9) ok = FitsWidth(model_.custom);
    else if (index == 4 || index == 6 || index == 7 || index == 10) ok = FitsHeight(model_.custom);
    if (!ok) vw::msgBox(FitMessage());
}

frmEditRpt* ShowLayoutEditor(QMdiArea* area) {
    return forms::showMdiChild<frmEditRpt>(area, QStringLiteral("frmEditRpt"));
}

void ShowLayoutEditor(vw::settings::FrmConstant& owner) {
    QMdiSubWindow* sub = forms::subWindowOf(&owner);
    // Does nothing when the settings form is not inside an MDI area.
    if (sub && sub->mdiArea()) ShowLayoutEditor(sub->mdiArea());
}

// Registers the function through which the settings form opens this editor. A later call simply
// stores the same function again.
void InstallLayoutEditor() {
    vw::settings::FrmConstant::layoutEditorOpener() = [](vw::settings::FrmConstant& f) { ShowLayoutEditor(f); };
}

}  // namespace vw::layout_editor
