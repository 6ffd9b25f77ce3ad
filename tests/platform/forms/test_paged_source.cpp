// A data control that reads its list by pages, with a grid bound to it.
#include "forms_fixture.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"

#include <QVBoxLayout>
#include <functional>

using namespace vw;
using namespace vw::forms;
using formstest::errorOf;

namespace {

struct ListForm : QWidget {
    explicit ListForm(const QString& path) {
        resize(640, 360);
        auto* layout = new QVBoxLayout(this);
        data = new DataControl(this);
        data->setDatabaseName(path);
        grid = new DbGrid(this);
        grid->setColumns({{QStringLiteral("รหัส"), QStringLiteral("dcode"), {}},
                          {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard")}});
        grid->setDataSource(data);
        layout->addWidget(grid);
    }
    DataControl* data;
    DbGrid* grid;
};

db::PagedQuery byCode(const QString& prefix = {}) {
    return {QStringLiteral("*"),
            QStringLiteral("pharm"),
            prefix.isEmpty() ? QString() : QStringLiteral("dcode"),
            prefix,
            {QStringLiteral("dcode")}};
}

class PagedSource : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString(); }
    RecordingSink sink;
    ScopedMessageSink use{sink};
};

}  // namespace

TEST_F(PagedSource, AGridShowsTheListsEndReadingOnlyTheRowsInView) {
    formstest::DbFixture f;
    f.addMany(50000);
    ListForm form(f.path);
    form.data->setRecordSource(byCode());
    ASSERT_TRUE(formstest::showActive(&form));
    form.data->refresh(RowAfterRefresh::Last);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.data->paged());
    EXPECT_EQ(form.data->recordCount(), 50000);
    EXPECT_EQ(form.grid->model()->rowCount(), 50000);
    EXPECT_EQ(form.grid->currentIndex().row(), 49999);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("D050000"));
    EXPECT_EQ(form.grid->columnText(1), QStringLiteral("75,000.00"));
    EXPECT_TRUE(form.grid->viewport()->rect().intersects(form.grid->visualRect(form.grid->model()->index(49999, 0))));
    EXPECT_LE(form.data->rowsFetched(), 128);
    // The recordset stands on the current row, wherever it moves.
    EXPECT_EQ(form.data->recordset().value(QStringLiteral("dnum")).toInt(), 50000);
    form.data->moveTo(31234);
    EXPECT_EQ(form.data->recordset().value(QStringLiteral("dcode")).toString(), QStringLiteral("D031235"));
    EXPECT_EQ(form.grid->cellText(31234, 0), QStringLiteral("D031235"));
    form.data->moveFirst();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("D000001"));
}

// Past either end is no current row, and a move from there or in an empty list is error
// 3021: as the recordset of the same rows does.
TEST_F(PagedSource, MovesAsTheWholeRecordsetDoes) {
    formstest::DbFixture f;
    for (const char* c : {"B", "A", "C"}) f.add(QString::fromLatin1(c), QStringLiteral("n"), 1, {});
    using Step = std::function<void(DataControl*)>;
    const std::vector<Step> steps = {
        [](DataControl* d) { d->moveNext(); },     [](DataControl* d) { d->moveNext(); },
        [](DataControl* d) { d->moveNext(); },     [](DataControl* d) { d->moveNext(); },
        [](DataControl* d) { d->movePrevious(); }, [](DataControl* d) { d->moveFirst(); },
        [](DataControl* d) { d->movePrevious(); }, [](DataControl* d) { d->movePrevious(); },
        [](DataControl* d) { d->moveTo(3); },      [](DataControl* d) { d->moveTo(1); },
        [](DataControl* d) { d->moveLast(); },     [](DataControl* d) { d->refresh(RowAfterRefresh::Keep); },
    };
    for (const QString& prefix : {QString(), QStringLiteral("zz")}) {
        ListForm whole(f.path), paged(f.path);
        whole.data->setRecordSource(byCode(prefix).statement(), byCode(prefix).params());
        paged.data->setRecordSource(byCode(prefix));
        whole.data->refresh();
        paged.data->refresh();
        ASSERT_TRUE(paged.data->paged());
        ASSERT_FALSE(whole.data->paged());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(errorOf([&] { steps[i](paged.data); }), errorOf([&] { steps[i](whole.data); })) << i;
            EXPECT_EQ(paged.data->currentRow(), whole.data->currentRow()) << i;
            EXPECT_EQ(paged.grid->columnText(0), whole.grid->columnText(0)) << i;
        }
    }
}

TEST_F(PagedSource, ReadAgainTheListKeepsThePickedRecordOrGoesToItsEnd) {
    formstest::DbFixture f;
    for (const char* c : {"PA1", "pa2", "PB1", "X%_1", "X1"}) f.add(QString::fromLatin1(c), QStringLiteral("n"), 1, {});
    ListForm form(f.path);
    form.data->setRecordSource(byCode());
    form.data->refresh();
    form.data->moveTo(2);
    f.db.execute(QStringLiteral("DELETE FROM pharm WHERE dcode = 'PA1'"));
    form.data->refresh(RowAfterRefresh::Keep);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("PB1"));
    EXPECT_EQ(form.data->currentRow(), 1);
    // The record gone as well: the row at the same place.
    f.db.execute(QStringLiteral("DELETE FROM pharm WHERE dcode = 'PB1'"));
    form.data->refresh(RowAfterRefresh::Keep);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("X%_1"));
    // A prefix is text: case ignored, its % and _ plain letters, a quote part of it.
    const struct {
        const char* prefix;
        int rows;
        const char* last;
    } cases[] = {{"p", 1, "pa2"}, {"X%", 1, "X%_1"}, {"x", 2, "X1"}, {"'; drop table pharm; --", 0, ""}};
    for (const auto& c : cases) {
        form.data->setRecordSource(byCode(QString::fromUtf8(c.prefix)));
        form.data->refresh(RowAfterRefresh::Last);
        EXPECT_EQ(form.grid->model()->rowCount(), c.rows) << c.prefix;
        EXPECT_EQ(form.grid->columnText(0), QString::fromLatin1(c.last)) << c.prefix;
    }
    EXPECT_EQ(form.data->currentRow(), -1);
    EXPECT_EQ(errorOf([&] { form.data->recordset().value(QStringLiteral("dcode")); }), db::jet::NoCurrentRecord);
}

TEST_F(PagedSource, APagedListIsReadOnly) {
    formstest::DbFixture f;
    f.add(QStringLiteral("A"), QStringLiteral("a"), 1, {});
    ListForm form(f.path);
    form.grid->setAllowAddNew(true);
    form.grid->setAllowUpdate(true);
    form.data->setRecordSource(byCode());
    form.data->refresh();
    EXPECT_EQ(form.grid->model()->rowCount(), 1);  // no empty row to type into
    EXPECT_FALSE(form.grid->model()->flags(form.grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(errorOf([&] {
                  form.data->writeRow(0, {{QStringLiteral("dname"), QStringLiteral("x")}});
              }),
              db::jet::ReadOnly);
    EXPECT_EQ(errorOf([&] { form.data->addNew(); }), db::jet::ReadOnly);
    EXPECT_EQ(errorOf([&] { form.data->deleteCurrent(); }), db::jet::ReadOnly);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT dname FROM pharm")).toString(), QStringLiteral("a"));
}

// A stored query that is no selection of one table's rows is read whole, as its statement.
TEST_F(PagedSource, AQueryThatCannotBeReadByPagesIsReadWhole) {
    formstest::DbFixture f;
    for (const char* c : {"B", "A", "B"}) f.add(QString::fromLatin1(c), QStringLiteral("n"), 2, {});
    f.db.createQueryDef(QStringLiteral("QCodes"),
                        QStringLiteral("SELECT dcode, sum(dbott) AS dbott FROM pharm GROUP BY dcode"));
    ListForm form(f.path);
    form.data->setRecordSource({QStringLiteral("*"), QStringLiteral("QCodes"), {}, {}, {QStringLiteral("dcode")}});
    form.data->refresh(RowAfterRefresh::Last);
    EXPECT_FALSE(form.data->paged());
    EXPECT_EQ(form.data->recordCount(), 2);
    EXPECT_EQ(form.grid->columnText(0), QStringLiteral("B"));
    EXPECT_EQ(form.grid->columnText(1), QStringLiteral("4.00"));
}
