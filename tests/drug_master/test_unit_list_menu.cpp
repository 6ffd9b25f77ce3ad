/*
 * Tests the unit list grid and the drug form against a test database, mostly with simulated keys
 * and clicks. UnitList opens the grid in a plain window with an MDI area, edits rows, and checks
 * that they reach the generaltable table and then the unit box of a drug form opened afterwards.
 * DataMenu goes through the shell's main window instead, where screens registered by name and the
 * login level decide what a menu item opens. Both fixtures read the message sink to tell an
 * accepted step from a refused one.
 */
#include "drug_fixture.h"
#include "drug_master/frm_general_table.h"
#include "drug_master/frm_pharm.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/printing/printers.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QAction>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vw;
using namespace vw::drug_master;
using namespace vw::forms;

namespace {

class UnitList : public DrugTest {
protected:
    void SetUp() override {
        DrugTest::SetUp();
        applyFormConventions();
        main = new QMainWindow;
        area = new QMdiArea(main);
        main->setCentralWidget(area);
        main->resize(1280, 800);
        main->show();
        main->activateWindow();
        // The window has to be active, because typeInto() finds the cell editor through
        // QApplication::focusWidget(), which is null while no window of the program has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main, 2000));
    }
    frmGeneralTable* open() {
        frmGeneralTable* f = ShowUnitList(area);
        settleFocus();
        return f;
    }
    // Puts text into one cell through the grid's own editor. Return ends the cell only; the tests
    // then press Up or Down to leave the row, and look in the database after that.
    void typeInto(DbGrid* grid, int row, int col, const QString& text) {
        const QModelIndex cell = grid->model()->index(row, col);
        grid->scrollTo(cell);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed assertion returns from this helper alone, and the calling test goes on.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Gives the first row whose first column equals the unit, or -1. The empty last row is scanned
    // too.
    int rowOfUnit(frmGeneralTable* f, const QString& unit) {
        for (int r = 0; r < f->DBGrid1->model()->rowCount(); ++r)
            if (f->DBGrid1->cellText(r, 0) == unit) return r;
        return -1;
    }

    QMainWindow* main = nullptr;
    QMdiArea* area = nullptr;
};

}  // namespace

TEST_F(UnitList, ShowsTheWholeTableInTwentyNamedColumns) {
    frmGeneralTable* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ข้อมูลอื่นๆ"));
    EXPECT_TRUE(subWindowOf(f)->isMaximized());
    ASSERT_EQ(f->DBGrid1->columnCount(), 20);
    EXPECT_EQ(f->DBGrid1->columnCaption(0), QStringLiteral("ExpText0"));
    EXPECT_EQ(f->DBGrid1->columnCaption(9), QStringLiteral("ExpText9"));
    EXPECT_EQ(f->DBGrid1->columnCaption(10), QStringLiteral("ExpNum0"));
    EXPECT_EQ(f->DBGrid1->columnCaption(19), QStringLiteral("ExpNum9"));
    // The five default units in their stored order, and the empty row to type into.
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 6);
    EXPECT_EQ(f->DBGrid1->cellText(0, 0), QStringLiteral("เม็ด"));
    EXPECT_EQ(f->DBGrid1->cellText(1, 0), QStringLiteral("TAB"));
    EXPECT_TRUE(f->Data1->isVisible());
    EXPECT_EQ(f->Data1->caption(), QStringLiteral("Data1"));
    EXPECT_EQ(f->Command1->toolTip(), QStringLiteral("ออก"));
    EXPECT_GT(f->Command1->geometry().left(), f->width() / 2);  // at the top right
    EXPECT_EQ(sink.count(), 0);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(UnitList, EditsReachTheDrugFormTheNextTimeItOpens) {
    frmGeneralTable* f = open();
    // Letters in a number column are refused with the data connection's message; the row stays.
    typeInto(f->DBGrid1, 2, 10, QStringLiteral("abc"));
    // Leaving the row is what tries to store it. Column 10 is ExpNum0, the first number column
    // after the ten text columns 0 to 9.
    QTest::keyClick(f->DBGrid1, Qt::Key_Down);
    settleFocus();
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(f->DBGrid1->editPending());
    // The refused edit is still pending, so the same cell is corrected and the next Down stores
    // the row.
    typeInto(f->DBGrid1, 2, 10, QStringLiteral("7"));
    QTest::keyClick(f->DBGrid1, Qt::Key_Down);
    settleFocus();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ExpNum0 FROM generaltable WHERE ExpText0 = 'ขวด'")).toInt(), 7);

    // A new unit typed into the last row, and the row of "TAB" deleted.
    typeInto(f->DBGrid1, 5, 0, QStringLiteral("VIAL"));
    // Row 5 is the empty one, as the six rows run from 0 to 5. Moving up leaves it and so inserts
    // it.
    QTest::keyClick(f->DBGrid1, Qt::Key_Up);
    settleFocus();
    ASSERT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM generaltable WHERE ExpText0 = 'VIAL'")).toInt(), 1);
    // Looked up by its text, so the test does not rely on where the insert left the rows.
    const int tab = rowOfUnit(f, QStringLiteral("TAB"));
    ASSERT_GE(tab, 0);
    f->DBGrid1->setFocus();
    f->DBGrid1->selectRow(tab);
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    settleFocus();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM generaltable WHERE ExpText0 = 'TAB'")).toInt(), 0);
    // Still the one message from "abc": neither the insert nor the delete added another.
    EXPECT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();

    frmPharm* drugs = ShowDrugForm(area);
    settleFocus();
    QStringList units;
    for (int i = 0; i < drugs->Combo(4)->count(); ++i) units << drugs->Combo(4)->itemText(i);
    // Five defaults less TAB plus VIAL. The order is not the stored one: "เม็ด" is row 0 of the
    // grid but fourth here.
    EXPECT_EQ(units, (QStringList{"ขวด", "ซอง", "มล.", "เม็ด", "VIAL"}));
}

// The Data menu of the main window opens both forms, with the rights of the level.
class DataMenu : public DrugTest {
protected:
    void SetUp() override {
        DrugTest::SetUp();
        // The fixture's connection is closed first, as start() opens the database by its path and
        // the module then opens its own.
        db.close();
        Vantrel_Module::ResetModuleState();
        vw::shell::ResetShellState();
        printers = std::make_unique<vw::printing::ScopedPrinterSystem>(fakePrinters);
        vw::shell::SetApplicationEnder([] {});
        auto& s = vw::shell::frmMain::screens();
        s[QStringLiteral("frmPharm")] = [](vw::shell::frmMain& w) { ShowDrugForm(w.area()); };
        s[QStringLiteral("frmGeneralTable")] = [](vw::shell::frmMain& w) { ShowUnitList(w.area()); };
    }
    // screens() is reached without a window object, so entries left in it would still be there for
    // later tests.
    void TearDown() override {
        vw::shell::frmMain::screens().erase(QStringLiteral("frmPharm"));
        vw::shell::frmMain::screens().erase(QStringLiteral("frmGeneralTable"));
        DrugTest::TearDown();
        vw::shell::ResetShellState();
        vw::shell::SetApplicationEnder(nullptr);
        printers.reset();
    }
    // Stores the setting and closes that connection before the module opens the database, and sets
    // the level before the window is built. It returns a value, so it can use EXPECT but not
    // ASSERT, which needs a void function.
    vw::shell::frmMain* start(int level) {
        auto d = vw::db::Database::open(dbPath());
        d.execute(QStringLiteral("UPDATE constant1 SET expnum4 = 0"));
        d.close();
        EXPECT_TRUE(Vantrel_Module::OpenMainDatabase());
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        vw::shell::frmMain* w = vw::shell::ShowMainWindow();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
        return w;
    }
    // Declared before printers, which is built on it: members are destroyed in reverse order, so
    // this one goes last.
    vw::printing::FakePrinterSystem fakePrinters;
    std::unique_ptr<vw::printing::ScopedPrinterSystem> printers;
};

TEST_F(DataMenu, OpensTheDrugFormAndTheUnitListByTheRightsOfTheLevel) {
    vw::shell::frmMain* w = start(0);
    EXPECT_FALSE(w->item(QStringLiteral("Sub1(1)"))->isEnabled());  // staff: no drug form
    EXPECT_TRUE(w->item(QStringLiteral("Sub1(2)"))->isEnabled());
    // The level is not changed under a living window: window and module state are dropped, and
    // start() builds both again.
    delete w;
    QCoreApplication::processEvents();
    vw::shell::ResetShellState();
    Vantrel_Module::ResetModuleState();

    w = start(1);
    ASSERT_TRUE(w->item(QStringLiteral("Sub1(1)"))->isEnabled());
    w->item(QStringLiteral("Sub1(1)"))->trigger();
    w->item(QStringLiteral("Sub1(2)"))->trigger();
    w->item(QStringLiteral("Sub1(1)"))->trigger();  // the same drug form again, brought forward
    settleFocus();
    QStringList open;
    for (auto* sw : w->area()->subWindowList()) open << sw->widget()->objectName();
    // Sorted, so the comparison does not depend on the order in which the area lists its windows.
    open.sort();
    EXPECT_EQ(open, (QStringList{"frmGeneralTable", "frmPharm"}));
    EXPECT_EQ(w->area()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmPharm"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}
