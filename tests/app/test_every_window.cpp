// Every window the menus reach, opened offscreen on a screen of 1024 x 768 or 1366 x 768 (the
// test runs once at each size): no English a Thai user would have to read besides what the
// design gives, every window inside the screen's available area, no control cut off at a
// form's edge, and the grids showing whole headings, codes and names.
#include "screen_texts.h"

#include "app/register_screens.h"
#include "drug_master/frm_pharm.h"
#include "layout_editor/frm_edit_rpt.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"
#include "platform/printing/printers.h"
#include "platform/report/report_preview.h"
#include "repack/frm_report.h"
#include "repack/frm_vantrel.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/frm_constant.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/maintenance.h"
#include "support/temp_folder.h"
#include "support/windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using vw::shell::frmMain;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The long values every grid must show whole.
const QString kLongCode = QStringLiteral("ABCDEFGHIJ0123456789");                    // 20 characters
const QString kLongName = u8("ยาแก้ปวดลดไข้พาราเซตามอลชนิดเม็ดเคลือบฟิล์มขนาดห้าร้อย");  // 40 characters and more

class EveryWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vw::app::RegisterScreens(); }

    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        vw::shell::ResetShellState();
        vw::forms::applyFormConventions();
        QString failed;
        ASSERT_TRUE(folder.layIn(QStringLiteral(VW_DELIVERED_DIR), &failed)) << failed.toStdString();
        vw::setAppFolder(folder.path());
        vw::setDeliveredFolder(QStringLiteral(VW_DELIVERED_DIR));
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
        printers = std::make_unique<vw::printing::ScopedPrinterSystem>(fakePrinters);
        fakePrinters.installed = {QStringLiteral("Sticker_Printer"), QStringLiteral("Office_Laser")};
        vw::shell::SetApplicationEnder([] {});
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
        vw::shell::RunStartupMaintenance(folder.file(QStringLiteral("data.mdb")), {}, {});
        auto& db = Vantrel_Module::SharedDatabase;
        ASSERT_GE(kLongName.size(), 40);
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack) VALUES (?, ?, 1000, 10, ?)"),
                   {kLongCode, kLongName.left(40), u8("เม็ด")});
        db.execute(QStringLiteral("INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                                  "dproduce, dpack, dexp, dusername, dexpand1) VALUES (?, '083000', ?, 1, 1000, "
                                  "'LOT-2567-0001', 10, 100, '25670101', '25670102', '25680101', 'tavlen', ?)"),
                   {kLongCode, kLongName.left(40), u8("เม็ด")});
        db.execute(QStringLiteral("UPDATE constant SET hospitalname = ?"), {u8("โรงพยาบาลทดสอบ")});
        Vantrel_Module::LoginLevel = 2;
        main = vw::shell::ShowMainWindow();
        QApplication::processEvents();
        sink.clear();
    }

    void TearDown() override {
        vwtest::deleteTopLevelWindows();
        vw::shell::ResetShellState();
        Vantrel_Module::ResetModuleState();
        vw::shell::SetApplicationEnder(nullptr);
        printers.reset();
        scope.reset();
    }

    void menu(const char* item) {
        QAction* a = main->item(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        vw::forms::settleFocus();
    }

    // The window of that name that shows: a child of the main window or a window of its own.
    QWidget* shown(const QString& name) const {
        if (QWidget* w = vw::forms::findMdiChild(main->area(), name)) return w;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
    vw::printing::FakePrinterSystem fakePrinters;
    std::unique_ptr<vw::printing::ScopedPrinterSystem> printers;
    QPointer<frmMain> main;
};

// The windows, how each is reached, and what it may not yet do.
struct WindowCase {
    const char* name;  // the window's objectName
    std::function<void(EveryWindow&)> open;
    bool fitKnownToFail = false;
};

}  // namespace

class EveryWindowTest : public EveryWindow {
public:
    using EveryWindow::menu;
    using EveryWindow::shown;
    QPointer<frmMain>& mainWindow() { return main; }
    vw::db::Database& db() { return Vantrel_Module::SharedDatabase; }
    void check(const QString& name, bool fitKnownToFail);
};

void EveryWindowTest::check(const QString& name, bool fitKnownToFail) {
    QWidget* w = shown(name);
    ASSERT_NE(w, nullptr) << name.toStdString() << " did not open; messages: " << sink.texts().join(u'|').toStdString();
    QApplication::processEvents();
    for (const vwtest::ShownText& t : vwtest::shownTexts(w)) {
        const QStringList english = vwtest::englishWords(t.text);
        EXPECT_TRUE(english.isEmpty()) << name.toStdString() << ": " << t.where.toStdString() << " \""
                                       << t.text.toStdString() << "\" reads " << english.join(u' ').toStdString();
    }
    for (const QString& cut : vwtest::cutGridTexts(w)) ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
    for (const QString& cut : vwtest::cutCaptions(w)) ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
    if (fitKnownToFail) return;
    const QRect area = w->screen()->availableGeometry();
    QWidget* top = w->window();
    EXPECT_TRUE(area.contains(top->frameGeometry()))
        << name.toStdString() << ": window " << top->frameGeometry().width() << " x " << top->frameGeometry().height()
        << " at " << top->frameGeometry().x() << ", " << top->frameGeometry().y() << " on a screen of "
        << area.width() << " x " << area.height();
    for (const QString& cut : vwtest::cutControls(w)) ADD_FAILURE() << name.toStdString() << ": cut off " << cut.toStdString();
}

TEST_F(EveryWindowTest, ThaiEverywhereAndEveryWindowFitsTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.height(), 768) << "run with a screen of 1024 x 768 or 1366 x 768 (see CMakeLists.txt)";
    const std::vector<WindowCase> windows = {
        {"frmMain", [](EveryWindow&) {}},
        {"frmVantrel", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub1(0)"); }},
        {"frmPharm", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub1(1)"); }},
        {"frmGeneralTable", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub1(2)"); }},
        {"frmReport", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub2(0)"); }},
        {"ReportPreview",
         [](EveryWindow& t) {
             auto& self = static_cast<EveryWindowTest&>(t);
             auto* f = qobject_cast<vw::repack::frmReport*>(self.shown(QStringLiteral("frmReport")));
             ASSERT_NE(f, nullptr);
             f->Toolbar1_ButtonClick(1);
         }},
        {"FrmConstant", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub3(0)"); }},
        {"frmEditHead",
         [](EveryWindow& t) {
             auto* f = qobject_cast<vw::settings::FrmConstant*>(static_cast<EveryWindowTest&>(t).shown(QStringLiteral("FrmConstant")));
             ASSERT_NE(f, nullptr);
             f->CMD_Click(3);
         }},
        {"frmEditRpt",
         [](EveryWindow& t) {
             auto* f = qobject_cast<vw::settings::FrmConstant*>(static_cast<EveryWindowTest&>(t).shown(QStringLiteral("FrmConstant")));
             ASSERT_NE(f, nullptr);
             f->CMD_Click(2);
         }},
        {"frmVantrelExt",
         [](EveryWindow& t) {
             // A pharmacy of the central dispensing unit, once its settings say so; the screens
             // opened before stay open behind it.
             auto& self = static_cast<EveryWindowTest&>(t);
             self.db().execute(QStringLiteral("UPDATE constant1 SET expnum2 = 1"));
             // as a pharmacy of that data kind has it: the sticker report of its own batch
             self.db().execute(QStringLiteral("UPDATE constant SET rptname = 'sticker1.rpt'"));
             self.menu("Sub1(0)");
         }},
        {"frmUser", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub3(1)"); }},
        {"frmCdata", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub3(2)"); }},
        {"frmAbout", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub3(3)"); }},
        {"frmTran", [](EveryWindow& t) { static_cast<EveryWindowTest&>(t).menu("Sub3(4)"); }},
    };
    for (const WindowCase& c : windows) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        check(QString::fromLatin1(c.name), c.fitKnownToFail);
        // A modal dialog goes before the next window opens; the children stay, as a user leaves them.
        if (QWidget* w = shown(QString::fromLatin1(c.name)); w && w->isWindow() && w->isModal()) {
            if (std::string(c.name) == "frmReport") continue;  // its report window comes next
            w->close();
            vw::forms::unloadForm(w);
        }
        QApplication::processEvents();
    }
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
}

// No road needs the mouse: Enter moves on from the drug form's unit box and presses the
// repack screen's lookup button, whose panel then stands over the entry boxes on a
// background of its own, its headings whole.
TEST_F(EveryWindowTest, EnterMovesOnAndPressesButtonsOnTheRealScreens) {
    menu("Sub1(1)");
    auto* pharm = qobject_cast<vw::drug_master::frmPharm*>(shown(QStringLiteral("frmPharm")));
    ASSERT_NE(pharm, nullptr);
    pharm->Toolbar_ButtonClick(1);  // add: the entry boxes open
    vw::forms::settleFocus();
    vw::forms::setFocusTo(pharm->Combo(4));
    vw::forms::settleFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), pharm->Text(5))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : std::string("none"));
    pharm->Toolbar_ButtonClick(4);  // cancel

    menu("Sub1(0)");
    auto* repack = qobject_cast<vw::repack::frmVantrel*>(shown(QStringLiteral("frmVantrel")));
    ASSERT_NE(repack, nullptr);
    repack->Toolbar_ButtonClick(1);
    vw::forms::settleFocus();
    ASSERT_FALSE(repack->SelData->isVisible());
    const QRect panel = repack->SelData->geometry();
    const QImage under = repack->grab(panel).toImage();
    vw::forms::setFocusTo(repack->Command1);
    vw::forms::settleFocus();
    QTest::keyClick(repack->Command1, Qt::Key_Return);
    vw::forms::settleFocus();
    ASSERT_TRUE(repack->SelData->isVisible());
    // What lies under the panel does not show through it: the panel looks the same whatever
    // the boxes under it hold.
    const QImage before = repack->grab(panel).toImage();
    for (QWidget* c : repack->findChildren<QLabel*>())
        if (!repack->SelData->isAncestorOf(c)) c->setVisible(!c->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(repack->grab(panel).toImage(), before);
    EXPECT_NE(before, under);
    for (const QString& cut : vwtest::cutGridTexts(repack->SelData)) ADD_FAILURE() << cut.toStdString();
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
}

// The main window's title follows the hospital name as soon as the settings store it.
TEST_F(EveryWindowTest, TheTitleFollowsTheHospitalNameTheSettingsStore) {
    EXPECT_TRUE(mainWindow()->windowTitle().startsWith(u8("rerudidovururi โรงพยาบาลทดสอบ"))) << mainWindow()->windowTitle().toStdString();
    menu("Sub3(0)");
    auto* settings = qobject_cast<vw::settings::FrmConstant*>(shown(QStringLiteral("FrmConstant")));
    ASSERT_NE(settings, nullptr);
    vw::forms::setBoxText(settings->Text(6), u8("โรงพยาบาลบ้านนา"));
    EXPECT_TRUE(mainWindow()->windowTitle().startsWith(u8("rerudidovururi โรงพยาบาลทดสอบ"))) << mainWindow()->windowTitle().toStdString();  // typed, not stored
    settings->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(mainWindow()->windowTitle().startsWith(u8("rerudidovururi โรงพยาบาลบ้านนา"))) << mainWindow()->windowTitle().toStdString();
    // Opened again: one connection, the title still follows.
    menu("Sub3(0)");
    settings = qobject_cast<vw::settings::FrmConstant*>(shown(QStringLiteral("FrmConstant")));
    ASSERT_NE(settings, nullptr);
    vw::forms::setBoxText(settings->Text(6), u8("โรงพยาบาลเมือง"));
    settings->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(mainWindow()->windowTitle().startsWith(u8("rerudidovururi โรงพยาบาลเมือง"))) << mainWindow()->windowTitle().toStdString();
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
}

// While a maximised child is open, the main window's title names it after the hospital, as a
// multiple-document main window does: the settings form's caption while it is open, the
// layout editor's while the editor is, the settings form's again once the editor's Exit shows
// it, and the hospital name alone when the settings form has closed; a name stored on the way
// (the editor's button stores the settings) is kept throughout.
TEST_F(EveryWindowTest, TheTitleNamesTheChildInFrontThroughTheLayoutEditorAndBack) {
    const auto title = [&] {
        QApplication::processEvents();
        return mainWindow()->windowTitle();
    };
    menu("Sub3(0)");
    auto* settings = qobject_cast<vw::settings::FrmConstant*>(shown(QStringLiteral("FrmConstant")));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(title(), u8("rerudidovururi โรงพยาบาลทดสอบ - [กำหนดค่าต่างๆ]"));
    vw::forms::setBoxText(settings->Text(6), u8("โรงพยาบาลบ้านนา"));
    QTest::mouseClick(settings->CMD(2), Qt::LeftButton);
    auto* editor = qobject_cast<vw::layout_editor::frmEditRpt*>(shown(QStringLiteral("frmEditRpt")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(title(), u8("rerudidovururi โรงพยาบาลบ้านนา - [แก้ไขฟอร์มพิมพ์สติกเกอร์วานเทรล]"));
    QTest::mouseClick(editor->Toolbar->buttonWidget(5), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(title(), u8("rerudidovururi โรงพยาบาลบ้านนา - [กำหนดค่าต่างๆ]"));
    settings->Command1_Click(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(title(), u8("rerudidovururi โรงพยาบาลบ้านนา"));
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
}
