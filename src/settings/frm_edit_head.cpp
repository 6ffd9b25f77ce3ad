/*
 * Builds and runs the caption editor: a label and a text box for each entry-item slot, grouped
 * into a pack frame and a drug frame. The constructor creates the controls, gives the labels
 * default captions and reads the database. The first activation then fills the boxes from what was
 * read. The reset buttons change only the controls, so nothing reaches the database until the exit
 * button stores the texts of the boxes and, if that succeeds, closes the editor.
 */
#include "frm_edit_head.h"

#include "settings_records.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/toolbar.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vw::settings {

using Vantrel_Module::SharedDatabase;
using vw::step;

namespace {
// Each frame's rows: the slot and its label frame, left and right (-1: none).
struct SlotPlace {
    int slot, frame;
};
struct SlotRow {
    SlotPlace left, right;
};
// The slot indexes Label1 and Text, the frame indexes Frame1, and the two often differ: {4, 6}
// puts Label1(4) inside Frame1(6), next to Text(4).
const SlotRow kPackRows[] = {{{0, 2}, {1, 1}},     {{2, 3}, {3, 5}},     {{4, 6}, {5, 9}},
                             {{6, 7}, {7, 8}},     {{8, 0}, {-1, -1}},   {{9, 4}, {10, 10}},
                             {{19, 19}, {20, 20}}, {{21, 21}, {22, 22}}, {{23, 23}, {24, 24}}};
const SlotRow kDrugRows[] = {{{11, 12}, {12, 11}}, {{13, 13}, {14, 17}}, {{15, 14}, {16, 18}}, {{17, 15}, {18, 16}}};
}  // namespace

frmEditHead::frmEditHead(QWidget* parent) : vw::forms::Dialog(parent) {
    setObjectName(QStringLiteral("frmEditHead"));
    setWindowTitle(QStringLiteral("แก้ไขคำนำหน้ารายการแต่ละรายการ"));
    auto* lay = new QVBoxLayout(this);
    // Lays a table out in four grid columns: label, box, label, box. The column advances by two
    // even for a skipped place, so in row {{8, 0}, {-1, -1}} slot 8 takes columns 0 and 1 while 2
    // and 3 stay empty.
    auto build = [&](QGroupBox* frame, const auto& rows) {
        auto* g = new QGridLayout(frame);
        int r = 0;
        for (const SlotRow& row : rows) {
            int col = 0;
            for (const SlotPlace& p : {row.left, row.right}) {
                if (p.slot >= 0) {
                    QFrame* f = Frame1.create(p.frame, frame);
                    f->setFrameShape(QFrame::Panel);
                    f->setFrameShadow(QFrame::Sunken);
                    auto* fl = new QHBoxLayout(f);
                    fl->setContentsMargins(4, 2, 4, 2);
                    fl->addWidget(Label1.create(p.slot, f));
                    QLineEdit* box = Text.create(p.slot, frame);
                    // QLineEdit applies this limit to setText as well, so a longer caption is cut
                    // to 20 characters in the box.
                    box->setMaxLength(20);
                    g->addWidget(f, r, col);
                    g->addWidget(box, r, col + 1);
                }
                col += 2;
            }
            ++r;
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        return g;
    };
    datavantrel = vw::forms::named(new QGroupBox(QStringLiteral("ข้อมูลรายการวานเทรล"), this), QStringLiteral("datavantrel"));
    QGridLayout* packGrid = build(datavantrel, kPackRows);
    Frame2 = vw::forms::named(new QGroupBox(QStringLiteral("ข้อมูลรายการยา"), this), QStringLiteral("Frame2"));
    QGridLayout* drugGrid = build(Frame2, kDrugRows);
    // Grid row 9 is the first one below the nine pack rows (0 to 8), as row 4 is below the four
    // drug rows. A longer table needs its button moved down.
    packGrid->addWidget(Command1.create(2, datavantrel, QStringLiteral("ค่าเดิม")), 9, 3, Qt::AlignRight);
    drugGrid->addWidget(Command1.create(1, Frame2, QStringLiteral("ค่าเดิม")), 4, 3, Qt::AlignRight);
    lay->addWidget(datavantrel);
    lay->addWidget(Frame2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* exit = Command1.create(0, this);
    exit->setIcon(vw::forms::drawPicture(vw::forms::Picture::Exit, 32));
    exit->setIconSize(QSize(32, 32));
    exit->setToolTip(QStringLiteral("ออก"));
    bottom->addWidget(exit);
    lay->addLayout(bottom);
    lay->addStretch();
    Command1.onClick([this](int i) { Command1_Click(i); });

    // Frame by frame, row by row.
    QWidget* previous = nullptr;
    // Slots 19 to 24 come between 10 and 11 because they sit in the pack frame. The boxes must
    // already exist here.
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 21, 22, 23, 24, 11, 12, 13, 14, 15, 16, 17, 18}) {
        if (previous) QWidget::setTabOrder(previous, Text(slot));
        previous = Text(slot);
    }
    for (const auto& s : Vantrel_Module::CaptionSlots()) Label1(s.slot)->setText(s.defaultCaption);
    Form_Load();
}

void frmEditHead::Form_Load() {
    step([this] { rows_ = ReadCaptionRows(SharedDatabase); });
    step([this] { rsConstant1 = SharedDatabase.openRecordset(QStringLiteral("select * from constant1")); });
    std::optional<qint64> kind;
    // tryRun yields a failure or nothing, so the kind is taken over only when the read succeeded;
    // otherwise, or when no kind was found, it is 0.
    if (!vw::tryRun([&] { kind = ReadRepackDataKind(SharedDatabase); })) dataKind_ = kind.value_or(0);
}

void frmEditHead::showSlot(int slot, const QString& caption, bool box) {
    Label1(slot)->setText(caption);
    if (box) Text(slot)->setText(caption);
}

void frmEditHead::Form_Activate() {
    // Only the first activation fills the controls; a later one would overwrite what the user has
    // typed.
    if (loaded_) return;
    loaded_ = true;
    LoadCaptions();
}

void frmEditHead::LoadCaptions() {
    // Without stored captions the boxes start from the defaults, so that a first store does
    // not switch every entry item off.
    const SlotTexts texts = InitialEditorCaptions(rows_, dataKind_);
    // Without row "02" the labels keep the default caption of every slot.
    if (rows_.hasCaptions())
        for (int i = 0; i < kSlotCount; ++i) step([&] { Label1(i)->setText(texts[i]); });
    for (int i = 0; i < kSlotCount; ++i) step([&] { Text(i)->setText(texts[i]); });
}

void frmEditHead::ResetPackItemCaptions() {
    SlotTexts t;
    // The qualified name is needed: inside the class, the plain name finds this method and hides
    // the free function.
    vw::settings::ResetPackItemCaptions(t, true);
    for (int i = 0; i <= 10; ++i) step([&] { showSlot(i, t[i]); });
    // A data kind that cannot be read counts as the central dispensing unit's.
    const bool notes = vw::stepTest([&] {
        const auto n = vw::numericValue(rsConstant1.value(QStringLiteral("expnum2")));
        return n && *n == 1;
    });
    // When expnum2 has no numeric value or one other than 1, slots 19 to 24 keep their present
    // labels and boxes.
    if (!notes) return;
    for (int i = 19; i <= 24; ++i) step([&] { showSlot(i, t[i]); });
}

void frmEditHead::ResetDrugItemCaptions() {
    SlotTexts t;
    vw::settings::ResetDrugItemCaptions(t);
    for (int i = 11; i <= 18; ++i) step([&] { showSlot(i, t[i]); });
}

SlotTexts frmEditHead::boxTexts() const {
    SlotTexts t;
    for (int i = 0; i < kSlotCount; ++i) t[i] = Text(i)->text();
    return t;
}

bool frmEditHead::StoreCaptions() {
    // The boxes are read inside the guarded call, and any failure it returns becomes the message
    // shown.
    if (auto failure = vw::tryRun([&] { vw::settings::StoreCaptions(SharedDatabase, boxTexts()); })) {
        vw::msgBox(SaveFailedMessage(failure->description()));
        return false;
    }
    return true;
}

void frmEditHead::Command1_Click(int index) {
    switch (index) {
    case 0:
        // A failed store skips the unload.
        if (StoreCaptions()) unload();
        break;
    case 1: ResetDrugItemCaptions(); break;
    case 2: ResetPackItemCaptions(); break;
    default: break;
    }
}

frmEditHead* ShowCaptionEditor(QWidget* owner) {
    auto* f = new frmEditHead(owner);
    f->setCentreOnLoad(false);
    // Modality is set before show(), since Qt does not apply a change to a visible window. show()
    // does not wait, so the caller gets the editor while it is still open.
    f->setWindowModality(Qt::ApplicationModal);
    f->setWindowState(Qt::WindowMaximized);
    f->show();
    return f;
}

}  // namespace vw::settings
