// The bound grid over a large table: opening it, going to its end, paging through it,
// and a re-read that keeps the current row; with the rows each step fetched.
#include "bench_util.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/forms/conventions.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

namespace db = vw::db;
using namespace vw::forms;

namespace {

constexpr int kRows = 200000;

void makeTable(const QString& path) {
    auto d = db::createDatabase(path);
    auto td = d.createTableDef(QStringLiteral("vantrel"));
    td.appendField(db::FieldDef::counter(QStringLiteral("id")));
    td.appendField(db::FieldDef::text(QStringLiteral("dcode"), 20));
    td.appendField(db::FieldDef::text(QStringLiteral("dname"), 50));
    td.appendField(db::FieldDef::of(QStringLiteral("dunit1"), db::DataType::Double));
    td.appendField(db::FieldDef::text(QStringLiteral("dexp"), 8));
    d.appendTableDef(td);
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO vantrel (dcode, dname, dunit1, dexp) "
                             "SELECT printf('D%06d', x), 'ยาเม็ดทดสอบ ' || x, x * 0.5, '25680101' FROM c"),
              {kRows});
    d.close();
}

struct Screen {
    explicit Screen(const QString& path) {
        w.resize(1000, 600);
        auto* layout = new QVBoxLayout(&w);
        data = new DataControl(&w);
        data->setDatabaseName(path);
        data->setRecordSource(QStringLiteral("select * from vantrel order by id"));
        grid = new DbGrid(&w);
        grid->setColumns({{QStringLiteral("รหัสยา"), QStringLiteral("dcode"), {}},
                          {QStringLiteral("ชื่อยา"), QStringLiteral("dname"), {}},
                          {QStringLiteral("จำนวน"), QStringLiteral("dunit1"), QStringLiteral("Standard")},
                          {QStringLiteral("วันหมดอายุ"), QStringLiteral("dexp"), {}}});
        grid->setDataSource(data);
        layout->addWidget(grid);
        w.show();
    }
    void paint() {
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }
    QWidget w;
    DataControl* data;
    DbGrid* grid;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantrelw.mdb"));
    makeTable(path);

    std::printf("Bound grid over %d rows (fastest of 5 runs)\n", kRows);
    qint64 fetched = 0;
    const double open = bench::bestMs(5, nullptr, [&] {
        Screen s(path);
        s.data->refresh();
        s.paint();
        fetched = s.data->recordset().rowsFetched();
    });
    std::printf("  open and show the first rows: %8.1f ms, %lld rows fetched\n", open, static_cast<long long>(fetched));

    Screen s(path);
    s.data->refresh();
    s.paint();
    const double last = bench::bestMs(5, [&] { s.data->moveFirst(); s.paint(); }, [&] {
        s.data->moveLast();
        s.paint();
    });
    std::printf("  go to the last row and show it: %6.1f ms\n", last);

    const double paging = bench::bestMs(3, [&] { s.data->moveFirst(); s.paint(); }, [&] {
        s.grid->setFocus();
        for (int i = 0; i < 100; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(s.grid, &down);
            s.paint();
        }
    });
    std::printf("  100 pages down, each shown:     %6.1f ms (%.2f ms a page)\n", paging, paging / 100);

    const double repaint = bench::bestMs(3, nullptr, [&] {
        for (int i = 0; i < 100; ++i) s.grid->viewport()->repaint();
    });
    std::printf("  100 repaints of the rows in view: %5.1f ms\n", repaint);

    const double keep = bench::bestMs(5, [&] { s.data->moveTo(kRows / 2); }, [&] {
        s.data->refresh(RowAfterRefresh::Keep);
        s.paint();
    });
    std::printf("  re-read keeping the current row: %5.1f ms\n", keep);
    std::printf("  rows fetched in all: %lld of %d\n", static_cast<long long>(s.data->recordset().rowsFetched()), kRows);
    return sink.count() == 0 ? 0 : 1;
}
