/*
 * Builds an entry form over the table pharm and moves its data by hand between unbound boxes and a
 * recordset. EntryStates decides which toolbar buttons and which parts of the form are on: the add
 * button leads to Add, a picked grid row to Edit, and save or cancel back to Browse. AddingNew is
 * set on the way in and read by the save, to choose between a new row and the current one. The
 * search box changes the source of the same list, and the preview draws sample stickers apart from
 * the data.
 */
#include "demo_form.h"

#include "demo_rules.h"
#include "platform/core/date_text.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/number_format.h"

#include <QDate>

using namespace vw;
using namespace vw::forms;

using demo::WholeGrouped;
using demo::WholePlain;

namespace {

// Text that does not parse as a number, an empty box included, counts as 0.
double numberOf(const QString& text) { return parseNumberText(text).value_or(0); }

}  // namespace

// The states start without a toolbar, since it does not exist yet, and are replaced once the
// toolbar, frame and grid they switch have been made.
DemoForm::DemoForm(const QString& databasePath)
    : states(nullptr), Text(QStringLiteral("Text")), Label1(QStringLiteral("Label1")), Ed(QStringLiteral("Ed")),
      Combo(QStringLiteral("Combo")), sText(QStringLiteral("sText")) {
    setObjectName(QStringLiteral("frmDemo"));
    setWindowTitle(QStringLiteral("ลงข้อมูล Vantrel ยา"));
    resizeTwips(this, 12600, 9300);

    // Toolbar: six pictures by index, as the entry screens number them.
    for (Picture p : {Picture::Add, Picture::Delete, Picture::Save, Picture::Cancel, Picture::Exit, Picture::Print})
        ImageList1.add(p);
    Toolbar = new NumberedToolbar(this);
    Toolbar->setImageList(&ImageList1);
    // The button numbers are shared: Toolbar_ButtonClick switches on them and the state
    // definitions below list them, so a change here has to be made in all three places.
    Toolbar->addButton(1, QStringLiteral("เพิ่มข้อมูล Vantrel ยาใหม่"));
    Toolbar->addButton(2, QStringLiteral("ลบข้อมูล Vantrel ยา"));
    Toolbar->addButton(3, QStringLiteral("บันทึกข้อมูล Vantrel ยา"));
    Toolbar->addButton(4, QStringLiteral("ยกเลิกการบันทึกข้อมูล Vantrel ยา"));
    Toolbar->addButton(5, QStringLiteral("ออก"));
    Toolbar->addButton(6, QStringLiteral("พิมพ์สติกเกอร์ Vantrel ยา"));
    placeTwips(Toolbar, 300, 0, 3200, 480);
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });

    // Entry frame and its boxes, placed from a control table in twips.
    datavantrel = named(new QGroupBox(this), QStringLiteral("datavantrel"));
    placeTwips(datavantrel, 300, 480, 6600, 3900);
    struct Row {
        int label;
        const char* caption;
        int box;
        double top;
    };
    // The indexes have gaps, as 1 and 4 are not used, so code that visits every box goes by
    // indexes() and not by a count. Rows are 480 twips apart, and the two date rows below carry on
    // from 2160 with 2640 and 3120.
    const Row rows[] = {{0, "รหัส", 0, 240}, {2, "จำนวน", 2, 720}, {3, "ต่อหน่วยใหญ่", 3, 1200},
                        {5, "จำนวนแบ่ง", 5, 1680}, {6, "แบ่งได้", 6, 2160}};
    for (const Row& r : rows) {
        placeTwips(Label1.create(r.label, datavantrel, QString::fromUtf8(r.caption)), 165, r.top, 1900, 390);
        placeTwips(Text.create(r.box, datavantrel), 2100, r.top, 1800, 390);
    }
    // The number boxes. Text_GotFocus and Text_LostFocus name the same four indexes and have to be
    // kept in step.
    for (int i : {2, 3, 5, 6}) Text(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label1.create(7, datavantrel, QStringLiteral("วันที่ผลิต")), 165, 2640, 1900, 390);
    placeTwips(Ed.create(0, datavantrel), 2100, 2640, 1800, 390);
    placeTwips(Label1.create(8, datavantrel, QStringLiteral("วันหมดอายุ")), 165, 3120, 1900, 390);
    placeTwips(Ed.create(2, datavantrel), 2100, 3120, 1800, 390);
    placeTwips(Label1.create(9, datavantrel, QStringLiteral("หน่วย")), 4100, 720, 700, 390);
    QComboBox* unit = Combo.create(9, datavantrel);
    unit->setEditable(true);
    unit->addItems({QStringLiteral("ขวด"), QStringLiteral("ซอง"), QStringLiteral("เม็ด")});
    placeTwips(unit, 4800, 720, 1600, 390);
    // Needs all the boxes to exist. Tab and Enter are given the same list, so both keys take the
    // same path.
    vw::forms::setTabOrder({Text(0), Text(2), Text(3), Combo(9), Text(5), Text(6), Ed(0), Ed(2)});
    enterMovesOn({Text(0), Text(2), Text(3), Combo(9), Text(5), Text(6), Ed(0), Ed(2)});
    Text.onGotFocus([this](int i) { Text_GotFocus(i); });
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });
    Ed.onLostFocus([this](int i) { Ed_LostFocus(i); });

    // The list: its search box, its data control and its grid.
    placeTwips(sText.create(2, this), 300, 4500, 1425, 360);
    sText.onChange([this](int i) { sText_Change(i); });
    Data = named(new DataControl(this), QStringLiteral("Data"));
    Data->setDatabaseName(databasePath);
    ListSql = QStringLiteral("select * from pharm order by dcode");
    Data->setRecordSource(ListSql);
    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    // The order matters beyond the display: DBGrid1_RowPick reads the columns by position.
    DBGrid1->setColumns({{QStringLiteral("รหัสยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}, 2000},
                         {QStringLiteral("ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}, 2400},
                         {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 1400},
                         {QStringLiteral("จำนวนแบ่ง"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 1300}});
    DBGrid1->setDataSource(Data);
    placeTwips(DBGrid1, 300, 4950, 12000, 4050);
    connect(DBGrid1, &DbGrid::rowPick, this, [this] { DBGrid1_RowPick(); });

    // The preview with its pool of 120 labels, drawn in millimetres.
    Preview1 = named(new PreviewBox(this), QStringLiteral("Preview1"));
    placeTwips(Preview1, 7100, 480, 5200, 3900);

    states = EntryStates(Toolbar);
    states.define(EntryState::Browse, {1, 5}, {{datavantrel, false}, {DBGrid1, true}});
    // The grid is off while a new row is typed. A pick would otherwise fill the boxes from an old
    // row and clear AddingNew.
    states.define(EntryState::Add, {3, 4}, {{datavantrel, true}, {DBGrid1, false}});
    states.define(EntryState::Edit, {2, 3, 4, 6}, {{datavantrel, true}, {DBGrid1, true}});
    // Comes after the three definitions, as it needs the one for Browse.
    states.enter(EntryState::Browse);
    for (int i : {0, 2}) Ed(i)->setText(QString());
    // Loads the list last, when the grid is bound to the data control and the form is in its first
    // state.
    step([this] { Data->refresh(); });
}

void DemoForm::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1:
        // The state changes first because Qt gives no focus to a disabled widget, and box 0 lies
        // in the frame that Add switches on.
        runSteps({[&] { states.enter(EntryState::Add); }, [&] { AddingNew = true; },
                  [&] {
                      for (int i : Text.indexes()) setBoxText(Text(i), QString());
                      for (int i : Ed.indexes()) Ed(i)->setText(QString());
                  },
                  [&] { setFocusTo(Text(0)); }});
        break;
    case 3:
        // Stops before the state changes, so the form stays in Add or Edit with everything typed
        // still there.
        if (Text(0)->text().isEmpty()) {
            msgBox(QStringLiteral("กรุณาป้อนรหัสยาด้วย"));
            step([&] { setFocusTo(Text(0)); });
            return;
        }
        // addNew or edit has to come before the values are set, and update after them. The refresh
        // then reads the list again, so the saved row can appear in it.
        runSteps({[&] { states.enter(EntryState::Browse); },
                  [&] {
                      // True after the add button, false after a row was picked.
                      if (AddingNew) Data->addNew();
                      else Data->edit();
                  },
                  [&] { Data->recordset().setValue(QStringLiteral("dcode"), Text(0)->text()); },
                  [&] { Data->recordset().setValue(QStringLiteral("dname"), Combo(9)->currentText()); },
                  [&] { Data->recordset().setValue(QStringLiteral("dbott"), numberOf(Text(3)->text())); },
                  [&] { Data->recordset().setValue(QStringLiteral("ddefa"), WholePlain(Text(5)->text())); },
                  [&] { Data->update(); }, [&] { Data->refresh(RowAfterRefresh::Last); }});
        break;
    // The recordset needs no undoing, because addNew and edit are called in the save alone.
    // AddingNew may keep its value: Browse has no save button, and both ways out of it set the
    // flag again.
    case 4: runSteps({[&] { states.enter(EntryState::Browse); }, [&] { Data->refresh(RowAfterRefresh::Keep); }}); break;
    case 5: unload(); break;
    case 6: DrawPreview(); break;
    default: break;
    }
}

// Columns 0, 2 and 3 are dcode, dbott and ddefa, and they go to boxes 0, 3 and 5. Clearing
// AddingNew makes the next save edit the current row. The grid stays on in Edit, so another row
// can be picked straight away.
void DemoForm::DBGrid1_RowPick() {
    runSteps({[&] { states.enter(EntryState::Edit); },
              [&] { setBoxText(Text(0), DBGrid1->columnText(0)); },
              [&] { setBoxText(Text(3), DBGrid1->columnText(2)); },
              [&] { setBoxText(Text(5), DBGrid1->columnText(3)); }, [&] { AddingNew = false; }});
}

void DemoForm::Text_GotFocus(int index) {
    // The plain form goes in before the selection is made, since setting a box's text would drop
    // the selection.
    if (index == 2 || index == 3 || index == 5 || index == 6) step([&] { setBoxText(Text(index), WholePlain(Text(index)->text())); });
    step([&] { selectAllText(Text(index)); });
}

void DemoForm::Text_LostFocus(int index) {
    if (index != 2 && index != 3 && index != 5 && index != 6) return;
    step([&] { setBoxText(Text(index), WholeGrouped(Text(index)->text())); });
    // Box 6 holds the result of the split below. Leaving it works nothing out, so a figure typed
    // over it stays until box 2, 3 or 5 is left.
    if (index == 6) return;
    step([&] {
        // Without a result, box 6 keeps what it shows.
        if (auto packs = demo::SplitPacks(Text(2)->text(), Text(3)->text(), Text(5)->text())) setBoxText(Text(6), *packs);
    });
}

void DemoForm::Ed_LostFocus(int index) {
    if (index != 0) return;
    const QString t = Ed(0)->text();
    // A prompt character among the last four means that part of the date is not filled in. The
    // expiry is then left alone and the message asks for the date.
    if (t.right(4).contains(MaskedDateBox::promptChar()) || Ed(0)->isEmpty()) {
        msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย"));
        sendTab();
        return;
    }
    // Overwrites whatever the expiry box held, each time the first date box is left with a date
    // that passed the check.
    step([&] { Ed(2)->setText(demo::ExpiryFrom(t)); });
}

void DemoForm::sText_Change(int index) {
    // Runs at each change of the search text. The typed text is bound as a value and not joined
    // into the SQL, and the doubled backslash reaches SQLite as one, the escape character of the
    // pattern. The new source stays set, so the refresh after a save or cancel keeps the filter.
    runSteps({[&] {
                  Data->setRecordSource(
                      QStringLiteral("select * from pharm where dcode like ? escape '\\' order by dcode"),
                      {db::likePrefix(sText(index)->text())});
              },
              [&] { Data->refresh(RowAfterRefresh::Last); }});
}

// Hides the labels of an earlier drawing first, since the same ones are used again. The scale is
// set before any label is placed, because the positions below are in millimetres.
void DemoForm::DrawPreview() {
    Preview1->hideLabels();
    Preview1->setScaleMode(ScaleMode::Millimetres);
    struct Item {
        const char* text;
        double left, top, width, height, size;
        bool bold;
    };
    const Item items[] = {{"โรงพยาบาลตัวอย่าง", 2, 2, 40, 6, 12, true},
                          {"พาราเซตามอล 500 มก.", 2, 9, 40, 6, 11, false},
                          {"จำนวน 10 เม็ด", 2, 16, 20, 5, 10, false},
                          {"หมดอายุ 05/01/2563", 2, 22, 40, 5, 10, false}};
    // Two stickers side by side, 43 mm apart: labels 1.. and 21..
    for (int sticker = 0; sticker < 2; ++sticker)
        for (int j = 0; j < 4; ++j) {
            const Item& it = items[j];
            PreviewLabel* l = nullptr;
            // If the label cannot be had, l is still null, so this item is skipped and the rest
            // are drawn. The second sticker's first item is label 1 * 20 + 0 + 1 = 21, with its
            // left edge at 43 + 2 = 45 mm.
            if (!step([&] { l = Preview1->label(sticker * 20 + j + 1); })) continue;
            runSteps({[&] { l->setVisible(true); }, [&] { l->setFontName(QStringLiteral("MS Sans Serif")); },
                      [&] { l->setFontSize(it.size); }, [&] { l->setFontBold(it.bold); },
                      [&] { l->setLeft(sticker * 43 + it.left); }, [&] { l->setTop(it.top); },
                      [&] { l->setLabelWidth(it.width); }, [&] { l->setLabelHeight(it.height); },
                      [&] { l->setCaption(QString::fromUtf8(it.text)); }});
        }
}
