/*
 * Drives the settings form as its user would, with picks, typed text and clicks, then checks the
 * form's controls, the database rows it wrote and the messages caught in sink. Rows and fake
 * printers are put in place before open(), because the form fills its boxes from them as it loads.
 * Command1_Click(0) saves and unloads the form, while a refused save leaves it open with its
 * contents, so tests of either outcome hold the form in a QPointer. Further tests cover the file
 * chooser, the report preview, the caption editor and keyboard focus.
 */
#include "platform/forms/box_events.h"
#include "platform/forms/form.h"
#include "platform/report/report_preview.h"
#include "settings/frm_constant.h"
#include "settings/frm_edit_head.h"
#include "settings_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QTest>

using namespace vw::settings;

class FrmConstantTest : public SettingsTest {
protected:
    // Form_Activate is called by hand, so a test need not wait for the window system to activate
    // the window; tests that read the keyboard focus ask for real activation themselves. The
    // returned pointer dangles once a successful save has unloaded the form.
    FrmConstant* open() {
        auto* f = new FrmConstant;
        f->resize(1200, 800);
        f->show();
        f->Form_Activate();
        return f;
    }
    // A pick from a combo's list, as the user makes it.
    static void pick(QComboBox* c, int index) {
        // In Qt, setCurrentIndex emits currentIndexChanged but not activated, which is kept for
        // the user's own picks, so the helper emits that signal itself. The index is set first so
        // that handlers find the new text.
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
};

TEST_F(FrmConstantTest, OpensOnTheMainPageWithTheStoredRows) {
    FrmConstant* f = open();
    EXPECT_TRUE(f->Frame(0)->isVisible());
    EXPECT_FALSE(f->Frame(1)->isVisible());
    EXPECT_FALSE(f->CMD(0)->isEnabled());
    EXPECT_FALSE(f->CMD(2)->isEnabled());  // the layout editor is not part of this build
    EXPECT_EQ(f->Text(6)->text(), QStringLiteral("โรงพยาบาล"));
    EXPECT_EQ(f->Text(2)->text(), QStringLiteral("730"));
    EXPECT_TRUE(f->Option1(1)->isChecked());
    EXPECT_EQ(f->Text(7)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Combo(4)->currentText(), QStringLiteral("ไม่ใช่"));
    EXPECT_EQ(f->Combo(6)->currentText(), QStringLiteral("ปกติ"));
    // Print method 1: the report file is offered, the sticker code is not.
    EXPECT_FALSE(f->Combo(2)->isVisible());
    EXPECT_FALSE(f->Frame1(10)->isVisible());
    EXPECT_TRUE(f->Text(0)->isEnabled());
    // The sticker codes of the stored layouts.
    EXPECT_GT(f->Combo(2)->count(), 0);

    f->CMD_Click(1);
    EXPECT_FALSE(f->Frame(0)->isVisible());
    EXPECT_TRUE(f->Frame(1)->isVisible());
    EXPECT_TRUE(f->CMD(0)->isEnabled());
    EXPECT_FALSE(f->CMD(1)->isEnabled());
    EXPECT_EQ(f->txt(4)->text(), QStringLiteral("วันหมดอายุ"));
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(FrmConstantTest, EmptyConstant1ShowsTheDefaults) {
    sql(QStringLiteral("DELETE FROM constant1"));
    FrmConstant* f = open();
    EXPECT_EQ(f->Combo(1)->currentText(), QStringLiteral("Y"));
    EXPECT_EQ(f->Combo(0)->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->Combo(2)->currentText(), QStringLiteral("0001"));
    EXPECT_TRUE(f->Combo(2)->isEnabled());  // left enabled when the defaults were put in
}

TEST_F(FrmConstantTest, PrintMethodSwitchesTheControlsAtOnce) {
    // Changed before the form opens, so this part checks the load: method 2 turns off the report
    // name and its preview button and offers the sticker code. The picks below check the same
    // switch on an open form, with no save in between.
    sql(QStringLiteral("UPDATE constant1 SET expnum1 = 2, exptext2 = '0002'"));
    FrmConstant* f = open();
    EXPECT_FALSE(f->Text(0)->isEnabled());
    EXPECT_FALSE(f->Command2(1)->isEnabled());
    EXPECT_TRUE(f->Combo(2)->isVisible());
    EXPECT_EQ(f->Combo(2)->currentText(), QStringLiteral("0002"));
    // The method is the list index plus one: index 0 is "1" and index 1 is "2".
    pick(f->Combo(0), 0);  // "1"
    EXPECT_TRUE(f->Text(0)->isEnabled());
    EXPECT_FALSE(f->Combo(2)->isVisible());
    EXPECT_FALSE(f->Combo(3)->isEnabled());
    pick(f->Combo(0), 1);
    EXPECT_TRUE(f->Combo(3)->isVisible());
    EXPECT_TRUE(f->Combo(3)->isEnabled());
}

TEST_F(FrmConstantTest, CodeBoxesFollowPicksOnly) {
    FrmConstant* f = open();
    pick(f->Combo(5), 1);
    EXPECT_EQ(f->Text(8)->text(), QStringLiteral("1"));
    pick(f->Combo(6), 1);
    EXPECT_EQ(f->Text(9)->text(), QStringLiteral("1"));
    // setEditText emits no activated signal, so the code stays at the 1 of the last pick although
    // the combo now reads "typed". The save below takes the code, which is why expnum2 becomes 1.
    f->Combo(6)->setEditText(QStringLiteral("typed"));
    EXPECT_EQ(f->Text(9)->text(), QStringLiteral("1"));
    // Needed for the save to go through: with data kind 1 the name sticker0.rpt would be refused
    // and neither code would be stored.
    f->Text(0)->setText(QStringLiteral("sticker1.rpt"));  // the central unit's own sticker report
    f->Command1_Click(0);
    EXPECT_EQ(scalar(QStringLiteral("select expnum2 from constant1")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select expnum5 from constant1")).toInt(), 1);
}

TEST_F(FrmConstantTest, ExitStoresWhatOtherScreensRead) {
    fakePrinters.installed = {QStringLiteral("Sticker"), QStringLiteral("Office")};
    // QPointer turns null by itself when the form is destroyed, so the unload can be checked
    // without touching freed memory. Events are run before the check in case the deletion is
    // waiting in the queue.
    QPointer<FrmConstant> f = open();
    EXPECT_EQ(f->cmbPrinterDefault->count(), 2);
    EXPECT_EQ(f->cmbPrinterWindows->itemText(1), QStringLiteral("Office"));
    f->Text(3)->setText(QStringLiteral("90"));
    f->Option1(1)->setChecked(true);
    pick(f->Combo(0), 1);  // print method 2
    f->Combo(1)->setEditText(QStringLiteral("N"));
    pick(f->cmbPrinterDefault, 0);
    pick(f->cmbPrinterWindows, 1);
    f->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());  // unloaded
    EXPECT_EQ(scalar(QStringLiteral("select pack from constant")).toInt(), 90);
    EXPECT_EQ(scalar(QStringLiteral("select autocal from constant")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select expnum1 from constant1")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select exptext1 from constant1")).toString(), QStringLiteral("N"));
    // The two boxes go to separate columns: cmbPrinterDefault's pick, index 0, to printer, and
    // cmbPrinterWindows' pick, index 1, to printer1.
    EXPECT_EQ(scalar(QStringLiteral("select printer from setprinter")).toString(), QStringLiteral("Sticker"));
    EXPECT_EQ(scalar(QStringLiteral("select printer1 from setprinter")).toString(), QStringLiteral("Office"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(FrmConstantTest, ARefusedSaveKeepsTheFormAndWhatWasTyped) {
    QPointer<FrmConstant> f = open();
    // A valid change made beside the refused one. The save is all or nothing, so produce must
    // still be 730 afterwards, while the box keeps 365 for the second try, where nothing is typed
    // again.
    f->Text(2)->setText(QStringLiteral("365"));
    pick(f->Combo(4), 0);  // "ใช่": login on, while the administrator has no password
    EXPECT_EQ(f->Text(7)->text(), QStringLiteral("0"));
    f->Command1_Click(0);
    QApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->Text(2)->text(), QStringLiteral("365"));
    EXPECT_EQ(sink.texts(), QStringList{LoginWithoutAdministratorMessage()});
    EXPECT_EQ(scalar(QStringLiteral("select produce from constant")).toInt(), 730);

    giveAdministratorAPassword();
    f->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(scalar(QStringLiteral("select produce from constant")).toInt(), 365);
    EXPECT_EQ(scalar(QStringLiteral("select expnum4 from constant1")).toInt(), 0);
}

// The central dispensing unit's data kind with print method 1 and the normal kind's sticker
// report: the save is refused, saying which file to choose, and stores nothing.
TEST_F(FrmConstantTest, ADataKindAndAStickerReportThatDisagreeAreSaid) {
    QPointer<FrmConstant> f = open();
    ASSERT_EQ(f->Text(0)->text(), QStringLiteral("sticker0.rpt"));
    ASSERT_EQ(f->Combo(0)->currentText(), QStringLiteral("1"));
    pick(f->Combo(6), 1);  // "สำหรับหน่วยจ่ายกลาง"
    EXPECT_EQ(f->Text(9)->text(), QStringLiteral("1"));
    f->Command1_Click(0);
    QApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("กรุณาเลือกไฟล์ sticker1.rpt")))
        << sink.texts().front().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select expnum2 from constant1")).toInt(), 0);

    f->Text(0)->setText(QStringLiteral("sticker1.rpt"));
    sink.clear();
    f->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select expnum2 from constant1")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select rptname from constant")).toString(), QStringLiteral("sticker1.rpt"));
}

// What the four settings rows hold, to see that a refused save stored nothing.
static QString settingsRows(const vw::db::Database& db) {
    QStringList out;
    for (const QString& table : SettingsTables()) {
        auto rs = db.openRecordset(QStringLiteral("select * from %1").arg(table));
        // Nulls turn into empty text and nothing marks where one table ends, so the result serves
        // for comparing as a whole, not for finding a field.
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) out << rs.value(i).toString();
    }
    return out.join(u'|');
}

// A value the save refuses leaves the focus in its box, on whichever page it is, so that the
// user can type it again at once; nothing is stored and the form stays.
TEST_F(FrmConstantTest, ARefusedValueLeavesTheFocusInItsBox) {
    struct Case {
        const char* box;
        const char* typed;  // typed over the box's text; nullptr: a pick instead
        int pick;
        // Turns to the label page before the save, so the refusal also has to bring the main page
        // back.
        bool fromLabelPage = false;
    };
    // The typed values fail for different reasons: letters, digits with letters after them, a
    // negative number, a 3 followed by the letter O, a name with a path, and a text too long to
    // store. The last two cases are valid picks that clash with other settings.
    const Case cases[] = {
        {"Text(1)", "abc", -1},
        {"Text(2)", "12ab", -1},
        {"Text(3)", "-5", -1},
        {"Text(3)", "3O", -1, true},
        {"Text(5)", "../pharm01.rpt", -1},
        {"cmbPrinterDefault", "p", -1},  // typed 200 times: longer than the printer column
        {"Combo(4)", nullptr, 0},        // the login on while the administrator has no password
        {"Combo(6)", nullptr, 1},        // the central unit's data kind with sticker0.rpt: Text(0)
    };
    const QString before = settingsRows(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        sink.clear();
        QPointer<FrmConstant> f = open();
        f->activateWindow();
        // Qt reports no focus widget while no window of the application is active, so the key and
        // focus checks have to wait for activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
        QWidget* box = f->control(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        if (c.typed) {
            QTest::mouseClick(box, Qt::LeftButton);
            vw::forms::settleFocus();
            QWidget* typing = QApplication::focusWidget();
            ASSERT_TRUE(typing == box || box->isAncestorOf(typing));
            QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
            const QString text = QString::fromUtf8(c.typed);
            // A single character is the mark for a repeated text: "p" becomes 200 of them, while
            // the two characters of "-5" are typed as they are.
            QTest::keyClicks(typing, text.size() == 1 ? QString(200, text[0]) : text);
        } else {
            pick(qobject_cast<QComboBox*>(box), c.pick);
        }
        // The clash between data kind and report is put right by choosing another file, so the
        // focus belongs in the report name's box and not in the combo that was picked.
        QWidget* refused = QLatin1String(c.box) == QLatin1String("Combo(6)") ? f->Text(0) : box;
        if (c.fromLabelPage) QTest::mouseClick(f->CMD(1), Qt::LeftButton);
        QTest::mouseClick(f->Command1(0), Qt::LeftButton);  // the exit saves first
        vw::forms::settleFocus();
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
        EXPECT_TRUE(f->Frame(0)->isVisible());
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == refused || refused->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : "none");
        // The refused text is selected: the next key replaces it.
        if (auto* e = qobject_cast<QLineEdit*>(focused); e && c.typed) {
            // Without the selection the key would be added to the text, giving for example "abc7"
            // instead of "7". Picks are left out, as nothing was typed for them.
            QTest::keyClick(e, Qt::Key_7);
            EXPECT_EQ(e->text(), QStringLiteral("7"));
        }
        EXPECT_EQ(settingsRows(db), before);
        delete f.data();
    }
}

// The preview's refusal of a report name with a path leaves the focus in the name's box.
TEST_F(FrmConstantTest, APreviewOfARefusedNameLeavesTheFocusInItsBox) {
    FrmConstant* f = open();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    f->Text(0)->setText(QStringLiteral("../x.rpt"));
    QTest::mouseClick(f->Command2(1), Qt::LeftButton);
    vw::forms::settleFocus();
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->Text(0));
    EXPECT_EQ(f->Rpt.window(), nullptr);
}

TEST_F(FrmConstantTest, ChooserOffersTheFilesOfItsBox) {
    // These names mark the edges of the filter: pack002.rpt is listed for data kind 0, PACK102.RPT
    // for kind 1 in spite of its capitals, and pack1000.rpt, with a digit too many, for neither.
    // The files stay empty, since the chooser is only asked for names here.
    for (const char* name : {"pack002.rpt", "PACK102.RPT", "pack1000.rpt", "pharm02.rpt", "notes.txt"}) {
        QFile file(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FrmConstant* f = open();
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < f->File1->count(); ++i) out << f->File1->item(i)->text();
        return out;
    };
    f->Command2_Click(3);  // repack report, data kind 0
    EXPECT_TRUE(f->ListFile->isVisible());
    EXPECT_FALSE(f->Frame(0)->isEnabled());
    EXPECT_FALSE(f->Frame(2)->isEnabled());
    EXPECT_EQ(listed(), (QStringList{"pack001.rpt", "pack002.rpt"}));
    f->Command1_Click(1);
    EXPECT_TRUE(f->Frame(0)->isEnabled());

    pick(f->Combo(6), 1);  // central dispensing unit
    f->Command2_Click(3);
    EXPECT_EQ(listed(), (QStringList{"pack101.rpt", "PACK102.RPT"}));
    // Row 1 is PACK102.RPT, and the box must take the name in the letters the file has, not in
    // lower case.
    f->File1->setCurrentRow(1);
    f->File1_DblClick();
    EXPECT_EQ(f->Text(4)->text(), QStringLiteral("PACK102.RPT"));
    EXPECT_FALSE(f->ListFile->isVisible());
    EXPECT_TRUE(f->Frame(0)->isEnabled());
    EXPECT_TRUE(f->Frame(2)->isEnabled());

    // The data kind is still 1 here, yet both pharm files are listed: the kind does not narrow
    // this list as it does the pack reports.
    f->Command2_Click(2);
    EXPECT_EQ(listed(), (QStringList{"pharm01.rpt", "pharm02.rpt"}));
    f->Command1_Click(1);
    // The sticker report's chooser leaves the page usable.
    f->Command2_Click(0);
    EXPECT_TRUE(f->Frame(0)->isEnabled());
    EXPECT_TRUE(listed().contains(QStringLiteral("sticker0.rpt")));
    EXPECT_FALSE(listed().contains(QStringLiteral("notes.txt")));
}

TEST_F(FrmConstantTest, StickerPreviewHandsTheTextsToTheReport) {
    FrmConstant* f = open();
    // A quote inside the text has to be doubled, because the formula puts the text between single
    // quotes and a lone one would end it early.
    f->txt(2)->setText(QStringLiteral("ผลิต'วันที่"));
    // Two blanks count as no text, but the place is kept: txt(2), txt(4) and txt(6) belong to
    // positions 0, 1 and 2, so t3 stays at 2 instead of moving up.
    f->txt(4)->setText(QStringLiteral("  "));
    f->txt(6)->setText(QStringLiteral(" Lot "));
    f->Check1->setChecked(true);
    f->Command2_Click(1);
    EXPECT_EQ(f->Rpt.ReportFileName, QDir(folder.path()).filePath(QStringLiteral("sticker0.rpt")));
    EXPECT_EQ(f->Rpt.DataFiles.value(0), QDir(folder.path()).filePath(QStringLiteral("vantrelw.mdb")));
    EXPECT_EQ(f->Rpt.Formulas.value(0), QStringLiteral("t1 = 'ผลิต''วันที่'"));
    EXPECT_EQ(f->Rpt.Formulas.value(1), QString());  // a blank text sets nothing
    EXPECT_EQ(f->Rpt.Formulas.value(2), QStringLiteral("t3 = ' Lot '"));
    EXPECT_EQ(f->Rpt.Destination, vw::report::crptToWindow);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_NE(f->Rpt.window(), nullptr);

    // A name with a path is refused before the engine sees it.
    f->Text(0)->setText(QStringLiteral("../x.rpt"));
    f->Command2_Click(1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(*CheckReportFileName(QStringLiteral("../x.rpt")), sink.texts().at(0));
    // Still the name from the first preview, which shows that the refusal came before the report
    // object was given the new one.
    EXPECT_EQ(f->Rpt.ReportFileName, QDir(folder.path()).filePath(QStringLiteral("sticker0.rpt")));
    // An empty box does nothing.
    f->Text(0)->clear();
    f->Command2_Click(1);
    EXPECT_EQ(sink.count(), 1);
}

// The preview's print dialog starts on the sticker printer stored now, as the sticker road
// prints; one not installed leaves it on the default printer.
TEST_F(FrmConstantTest, StickerPreviewIsMeantForTheStoredStickerPrinter) {
    fakePrinters.installed = {QStringLiteral("Office"), QStringLiteral("Label-1"), QStringLiteral("Label-2")};
    fakePrinters.defaultName = QStringLiteral("Office");
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES ('Label-1', 'Office')"));
    // Opened once for all the cases, so "Label-2" can only be offered if the stored printer is
    // read at each preview and not just when the form loads.
    FrmConstant* f = open();
    const std::pair<const char*, const char*> cases[] = {
        {"Label-1", "Label-1"}, {"Label-2", "Label-2"}, {"Gone", "Office"}};
    for (const auto& [stored, offered] : cases) {
        SCOPED_TRACE(stored);
        sql(QStringLiteral("UPDATE setprinter SET printer = ?"), {QString::fromLatin1(stored)});
        f->Command2_Click(1);
        ASSERT_NE(f->Rpt.window(), nullptr) << sink.texts().join(u'|').toStdString();
        f->Rpt.window()->print();
        ASSERT_FALSE(sink.printRequests.empty());
        EXPECT_EQ(sink.printRequests.back().printerName, QString::fromLatin1(offered));
        delete f->Rpt.window();
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(FrmConstantTest, TheMainWindowAreaOpensOneForm) {
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    FrmConstant* f = ShowSettingsForm(&area);
    QApplication::processEvents();
    // A second call must hand back the form already open instead of adding another subwindow
    // beside it.
    EXPECT_EQ(ShowSettingsForm(&area), f);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(vw::forms::subWindowOf(f)->isMaximized());
    EXPECT_EQ(f->Text(6)->text(), QStringLiteral("โรงพยาบาล"));
}

TEST_F(FrmConstantTest, CaptionButtonOpensTheEditorOverTheForm) {
    FrmConstant* f = open();
    f->CMD_Click(3);
    QApplication::processEvents();
    frmEditHead* editor = nullptr;
    // CMD_Click hands back no pointer to the editor, so it is looked for among the visible
    // top-level windows. Getting this far with the editor on show means that it opens without
    // holding up its caller.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmEditHead*>(w); e && e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FrmConstantTest, EnterMovesOnInTheBoxesOfBothPages) {
    FrmConstant* f = open();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_EQ(f->Text(6)->maxLength(), 100);
    vw::forms::setFocusTo(f->Text(6));
    vw::forms::settleFocus();
    QTest::keyClick(f->Text(6), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), f->Text(5));

    // A hidden widget cannot take the focus, so the label page has to be shown first.
    f->CMD_Click(1);
    f->txt(6)->setText(QStringLiteral(" Lot "));
    vw::forms::setFocusTo(f->txt(6));
    vw::forms::settleFocus();
    // The selection is as long as the trimmed text, from the first character.
    EXPECT_EQ(f->txt(6)->selectionStart(), 0);
    // " Lot " has five characters and trims to three, so the selection covers " Lo": its length
    // comes from the trimmed text, but its start does not skip the leading blank.
    EXPECT_EQ(f->txt(6)->selectedText().size(), 3);
    // The label page's boxes move on too, so that no road needs Tab.
    QTest::keyClick(f->txt(6), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), f->txt(7));
}

// Pictures of the form's two pages and of the caption editor, for the documentation:
// VW_SCREENSHOT_DIR=docs ./build/tests/settings/test_settings --gtest_filter=*Screenshot*
TEST_F(FrmConstantTest, Screenshots) {
    const QString dir = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    fakePrinters.installed = {QStringLiteral("Sticker_Printer"), QStringLiteral("Office_Laser")};
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES ('Sticker_Printer', 'Office_Laser')"));
    FrmConstant* f = open();
    f->resize(1280, 720);
    QApplication::processEvents();
    const QImage main = f->grab().toImage();
    f->CMD_Click(1);
    QApplication::processEvents();
    const QImage labels = f->grab().toImage();
    EXPECT_FALSE(main.isNull());
    auto* editor = new frmEditHead;
    editor->resize(1280, 720);
    editor->show();
    QApplication::processEvents();
    const QImage captions = editor->grab().toImage();
    // Without the variable nothing is written, but an ordinary run has still drawn both pages and
    // the editor by this point.
    if (dir.isEmpty()) return;
    main.save(QDir(dir).filePath(QStringLiteral("settings-main.png")));
    labels.save(QDir(dir).filePath(QStringLiteral("settings-labels.png")));
    captions.save(QDir(dir).filePath(QStringLiteral("caption-editor.png")));
}
