#include "forms_fixture.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/scale.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vw;
using namespace vw::forms;
using formstest::errorOf;

namespace {

// A screen with a data control over the drug table and a grid bound to it.
class GridForm : public QWidget {
public:
    explicit GridForm(const QString& path) {
        resize(640, 360);
        auto* layout = new QVBoxLayout(this);
        data = new DataControl(this);
        data->setObjectName(QStringLiteral("Data1"));
        data->setDatabaseName(path);
        grid = new DbGrid(this);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setDataSource(data);
        other = new QLineEdit(this);
        layout->addWidget(grid);
        layout->addWidget(other);
    }
    void listColumns() {
        grid->setColumns({{QStringLiteral("รหัส ยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}},
                          {QStringLiteral("ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}},
                          {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard")},
                          {QStringLiteral("จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard")}});
    }
    QModelIndex cell(int row, int col) const { return grid->model()->index(row, col); }
    void clickRow(int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell(row, 0)).center());
        settleFocus();
    }
    // Types into a cell as the user does: the editor opens, takes the text and closes.
    void typeInto(int row, int col, const QString& text) {
        grid->setCurrentIndex(cell(row, col));
        grid->edit(cell(row, col));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        formstest::typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    DataControl* data;
    DbGrid* grid;
    QLineEdit* other;
};

// Every message the grid tests meet is recorded; most expect none.
class DataGrid : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(sink.count(), expectedMessages) << sink.texts().join(u'|').toStdString(); }
    RecordingSink sink;
    ScopedMessageSink use{sink};
    int expectedMessages = 0;
};

}  // namespace

TEST_F(DataGrid, TwoHundredThousandRowsOpenWithoutFetchingThemAll) {
    formstest::DbFixture f;
    f.addMany(200000);
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("select * from pharm order by dcode"));
    ASSERT_TRUE(formstest::showActive(&form));
    form.data->refresh();
    QCoreApplication::processEvents();

    db::Recordset rs = form.data->recordset();
    EXPECT_EQ(rs.recordCount(), 200000);
    EXPECT_EQ(form.grid->model()->rowCount(), 200000);
    EXPECT_LE(rs.rowsFetched(), 512);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("D000001"));
    EXPECT_EQ(form.grid->columnText(2), QStringLiteral("1.50"));

    // Going to the end reads the rows there, not the ones between.
    form.data->moveLast();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.grid->currentIndex().row(), 199999);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("D200000"));
    EXPECT_EQ(form.grid->columnText(2), QStringLiteral("300,000.00"));
    EXPECT_LE(rs.rowsFetched(), 1024);
    EXPECT_TRUE(form.grid->viewport()->rect().intersects(form.grid->visualRect(form.cell(199999, 0))));
}

TEST_F(DataGrid, AStoredQueryOpensLazilyToo) {
    formstest::DbFixture f;
    f.addMany(5000);
    f.db.createQueryDef(QStringLiteral("QPharm"), QStringLiteral("SELECT pharm.* FROM pharm"));
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("select * from QPharm order by dcode desc"));
    ASSERT_TRUE(formstest::showActive(&form));
    form.data->refresh(RowAfterRefresh::Last);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.grid->model()->rowCount(), 5000);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("D000001"));
    EXPECT_LE(form.data->recordset().rowsFetched(), 512);
}

TEST_F(DataGrid, ColumnsShowCaptionsAndNumberFormats) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"), 1234.5, QStringLiteral("1000"));
    f.add(QStringLiteral("A2"), QVariant(), QVariant(), QStringLiteral(" "));
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    auto* m = form.grid->model();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ต่อหน่วยใหญ่"));
    EXPECT_EQ(form.grid->cellText(0, 1), QStringLiteral("พาราเซตามอล"));
    EXPECT_EQ(form.grid->cellText(0, 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(form.grid->cellText(0, 3), QStringLiteral("1,000.00"));
    EXPECT_EQ(form.grid->cellText(1, 1), QString());     // Null
    EXPECT_EQ(form.grid->cellText(1, 2), QString());
    EXPECT_EQ(form.grid->cellText(1, 3), QStringLiteral(" "));  // a blank is shown as it stands

    form.grid->setColumnCaption(0, QStringLiteral("รหัสยา"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("รหัสยา"));
    EXPECT_EQ(errorOf([&] { form.grid->setColumnCaption(4, QStringLiteral("x")); }), err::SubscriptOutOfRange);

    // Without columns of its own the grid shows every field by its name.
    form.grid->setColumns({});
    EXPECT_EQ(form.grid->columnCount(), 5);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("dnum"));
}

TEST_F(DataGrid, RowPickMakesThePickedRowCurrent) {
    formstest::DbFixture f;
    for (int i = 1; i <= 5; ++i) f.add(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i), i, {});
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    ASSERT_TRUE(formstest::showActive(&form));
    QStringList picked;
    QObject::connect(form.grid, &DbGrid::rowPick,
                     [&] { picked << form.data->recordset().value(QStringLiteral("dcode")).toString(); });
    form.clickRow(3);
    form.clickRow(1);
    EXPECT_EQ(picked, (QStringList{"C4", "C2"}));
    EXPECT_EQ(form.data->currentRow(), 1);
    EXPECT_EQ(form.grid->columnText(1), QStringLiteral("n2"));

    // Moving the data control moves the grid.
    form.data->moveLast();
    EXPECT_EQ(form.grid->currentIndex().row(), 4);
    EXPECT_EQ(sink.count(), 0);

    // The key event of the grid.
    std::vector<int> keys;
    QObject::connect(form.grid, &DbGrid::keyDown, [&](KeyArgs& a) { keys.push_back(a.keyCode); });
    form.grid->setFocus();
    QTest::keyClick(form.grid, Qt::Key_Escape);
    EXPECT_EQ(keys, std::vector<int>{key::Escape});
}

TEST_F(DataGrid, RefreshLeavesTheCurrentRowWhereTheCallerAsks) {
    formstest::DbFixture f;
    for (const char* c : {"PA1", "pa2", "PB1", "X%_1"}) f.add(QString::fromLatin1(c), QStringLiteral("n"), 1, {});
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    EXPECT_EQ(form.data->currentRow(), 0);
    form.data->moveTo(2);
    form.data->refresh(RowAfterRefresh::Keep);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("PB1"));
    // A row added before it elsewhere: the same record stays current.
    f.db.execute(QStringLiteral("DELETE FROM pharm WHERE dcode = 'PA1'"));
    form.data->refresh(RowAfterRefresh::Keep);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("PB1"));
    EXPECT_EQ(form.data->currentRow(), 1);
    form.data->refresh(RowAfterRefresh::Last);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("X%_1"));
    form.data->refresh();
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("pa2"));

    // A prefix search with the typed text as a parameter; case does not matter and the
    // text's own % and _ are plain letters.
    const QString search = QStringLiteral("select * from pharm where dcode like ? escape '\\' order by dcode");
    form.data->setRecordSource(search, {db::likePrefix(QStringLiteral("P"))});
    form.data->refresh(RowAfterRefresh::Last);
    EXPECT_EQ(form.grid->model()->rowCount(), 2);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("PB1"));
    form.data->setRecordSource(search, {db::likePrefix(QStringLiteral("X%"))});
    form.data->refresh(RowAfterRefresh::Last);
    EXPECT_EQ(form.grid->model()->rowCount(), 1);
    form.data->setRecordSource(search, {db::likePrefix(QStringLiteral("'; drop table pharm; --"))});
    form.data->refresh(RowAfterRefresh::Last);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
    EXPECT_EQ(form.data->currentRow(), -1);
    EXPECT_EQ(form.grid->columnText(0), QString());
}

TEST_F(DataGrid, WritesThroughTheDataControlShowWithoutARequery) {
    formstest::DbFixture f;
    f.add(QStringLiteral("B"), QStringLiteral("b"), 1, {});
    f.add(QStringLiteral("C"), QStringLiteral("c"), 1, {});
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("select * from pharm order by dcode"));
    form.data->refresh();

    // Added through the list's own recordset: shows at the end of the list.
    form.data->addNew();
    form.data->recordset().setValue(QStringLiteral("dcode"), QStringLiteral("A"));
    form.data->update();
    EXPECT_EQ(form.grid->model()->rowCount(), 3);
    EXPECT_EQ(form.grid->cellText(2, 0), QStringLiteral("A"));
    EXPECT_EQ(form.data->currentRow(), 0);

    form.data->moveTo(1);
    form.data->edit();
    form.data->recordset().setValue(QStringLiteral("dname"), QStringLiteral("ซี"));
    form.data->update();
    EXPECT_EQ(form.grid->cellText(1, 1), QStringLiteral("ซี"));

    form.data->deleteCurrent();
    EXPECT_EQ(form.grid->model()->rowCount(), 2);
    EXPECT_EQ(form.grid->cellText(1, 0), QStringLiteral("A"));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 2);

    // Moves made on the recordset itself reach the grid through sync.
    form.data->recordset().moveLast();
    form.data->sync();
    EXPECT_EQ(form.grid->currentIndex().row(), 1);
}

TEST_F(DataGrid, FailingSourceLeavesAnEmptyGridAndIsRaised) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A"), QStringLiteral("a"), 1, {});
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    EXPECT_EQ(form.grid->model()->rowCount(), 1);
    form.data->setRecordSource(QStringLiteral("nosuchtable"));
    EXPECT_EQ(errorOf([&] { form.data->refresh(); }), db::jet::InputTableNotFound);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
    EXPECT_EQ(errorOf([&] { form.data->recordset(); }), err::ObjectNotSet);

    form.data->setDatabaseName(f.folder.file(QStringLiteral("missing.mdb")));
    form.data->setRecordSource(QStringLiteral("pharm"));
    EXPECT_EQ(errorOf([&] { form.data->refresh(); }), db::jet::FileNotFound);
}

TEST_F(DataGrid, ReadOnlyGridTakesNoEditsAndNoDeletes) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A"), QStringLiteral("a"), 1, {});
    GridForm form(f.path);
    form.listColumns();
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    ASSERT_TRUE(formstest::showActive(&form));
    EXPECT_FALSE(form.grid->model()->flags(form.cell(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(form.grid->model()->rowCount(), 1);  // no empty row to type into
    form.grid->setFocus();
    form.grid->selectRow(0);
    QTest::keyClick(form.grid, Qt::Key_Delete);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 1);
}

TEST_F(DataGrid, EditableGridWritesARowWhenTheUserLeavesIt) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A"), QStringLiteral("a"), 1, {});
    f.add(QStringLiteral("B"), QStringLiteral("b"), 2, {});
    GridForm form(f.path);
    form.grid->setAllowAddNew(true);
    form.grid->setAllowDelete(true);
    form.grid->setAllowUpdate(true);
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    ASSERT_TRUE(formstest::showActive(&form));
    EXPECT_EQ(form.grid->model()->rowCount(), 3);  // two rows and the empty row to type into

    // Changed in place, written when the row is left.
    form.typeInto(0, 1, QStringLiteral("เม็ด"));
    EXPECT_TRUE(form.grid->editPending());
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT dname FROM pharm WHERE dcode = 'A'")).toString(), QStringLiteral("a"));
    QTest::keyClick(form.grid, Qt::Key_Down);
    settleFocus();
    EXPECT_FALSE(form.grid->editPending());
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT dname FROM pharm WHERE dcode = 'A'")).toString(), QStringLiteral("เม็ด"));

    // A value the column refuses: reported, nothing written, the row stays for correction.
    form.typeInto(1, 4, QStringLiteral("abc"));
    QTest::keyClick(form.grid, Qt::Key_Up);
    settleFocus();
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(form.grid->editPending());
    EXPECT_EQ(form.grid->currentIndex().row(), 1);
    EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT dnum FROM pharm WHERE dcode = 'B'")).isNull());
    form.typeInto(1, 4, QStringLiteral("12"));
    QTest::keyClick(form.grid, Qt::Key_Up);
    settleFocus();
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT dnum FROM pharm WHERE dcode = 'B'")).toInt(), 12);

    // A row typed into the empty last row is added when left, also by leaving the grid.
    form.typeInto(2, 0, QStringLiteral("TAB"));
    EXPECT_EQ(form.grid->model()->rowCount(), 3);
    form.other->setFocus();
    settleFocus();
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT count(*) FROM pharm WHERE dcode = 'TAB'")).toInt(), 1);
    EXPECT_EQ(form.grid->model()->rowCount(), 4);
    EXPECT_EQ(form.grid->cellText(2, 0), QStringLiteral("TAB"));

    // Selected rows go with the Delete key.
    form.grid->setFocus();
    QTest::mouseClick(form.grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(4, form.grid->verticalHeader()->sectionViewportPosition(0) + 3));
    QTest::keyClick(form.grid, Qt::Key_Delete);
    settleFocus();
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 2);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT count(*) FROM pharm WHERE dcode = 'A'")).toInt(), 0);
    EXPECT_EQ(form.grid->model()->rowCount(), 3);
    expectedMessages = 1;
}

// A width given in twips for the original font leaves the wider Thai face's caption cut:
// a column is never narrower than its caption.
TEST_F(DataGrid, AColumnIsNeverNarrowerThanItsCaption) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A1"), QStringLiteral("พาราเซตามอล"), 1, QStringLiteral("1"));
    GridForm form(f.path);
    form.grid->setColumns({{QStringLiteral("จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 300},
                           {QStringLiteral("ชื่อ"), QStringLiteral("dname"), {}, 3000}});
    form.data->setRecordSource(QStringLiteral("pharm"));
    form.data->refresh();
    const QFontMetrics fm(form.grid->horizontalHeader()->font());
    EXPECT_GE(form.grid->columnWidth(0), fm.horizontalAdvance(QStringLiteral("จำนวนแบ่งเริ่มต้น")) + 8);
    EXPECT_EQ(form.grid->columnWidth(1), vw::forms::twipsToPixelsX(3000, form.grid));  // wide enough as given
}

// Enter on the current row picks it as a click does, in a grid that edits nothing and
// reports its picks; a grid that edits, or reports none, lets Enter go on to the dialog's
// default button as before. Up and Down only move the current row.
TEST_F(DataGrid, EnterPicksTheCurrentRowOfAGridThatEditsNothing) {
    struct Case {
        const char* grid;
        bool editable, pickWired;
        int rows;
        QStringList picked;  // by Down, Down, Up, Enter, a held Enter, keypad Enter
        int defaultClicks;   // of the dialog's default button
    };
    const std::vector<Case> cases = {
        {"read-only, picks wired", false, true, 3, {"C2", "C2"}, 0},
        {"read-only, nothing wired", false, false, 3, {}, 3},
        {"editable, picks wired", true, true, 3, {}, 3},
        {"read-only, picks wired, no rows", false, true, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        formstest::DbFixture f;
        for (int i = 1; i <= c.rows; ++i) f.add(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i), i, {});
        Dialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* data = new DataControl(&dialog);
        data->setDatabaseName(f.path);
        auto* grid = new DbGrid(&dialog);
        grid->setAllowUpdate(c.editable);
        grid->setDataSource(data);
        auto* ok = new QPushButton(QStringLiteral("ตกลง"), &dialog);
        layout->addWidget(grid);
        layout->addWidget(ok);
        dialog.setDefaultButton(ok);
        int clicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
        QStringList picked, keys;
        if (c.pickWired)
            QObject::connect(grid, &DbGrid::rowPick,
                             [&] { picked << data->recordset().value(QStringLiteral("dcode")).toString(); });
        QObject::connect(grid, &DbGrid::keyDown, [&](KeyArgs& a) { keys << QString::number(a.keyCode); });
        data->setRecordSource(QStringLiteral("pharm"));
        data->refresh();
        ASSERT_TRUE(formstest::showActive(&dialog));
        grid->setFocus();
        settleFocus();

        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(grid, k);
        EXPECT_TRUE(picked.isEmpty());
        EXPECT_EQ(data->currentRow(), c.rows > 0 ? 1 : -1);
        QTest::keyClick(grid, Qt::Key_Return);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(grid, &held);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        settleFocus();
        EXPECT_EQ(picked.join(u' ').toStdString(), c.picked.join(u' ').toStdString());
        EXPECT_EQ(clicks, c.defaultClicks);
        EXPECT_EQ(data->currentRow(), c.rows > 0 ? 1 : -1);
        // The grid's key event still sees Enter first.
        EXPECT_EQ(keys.count(QStringLiteral("13")), 3);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}
