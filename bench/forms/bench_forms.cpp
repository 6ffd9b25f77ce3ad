// The bound grid over a large table: opening it, going to its end, paging through it,
// and a re-read that keeps the current row; with the rows each step fetched.
#include "rounds.h"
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

// Sets the rows made, the middle row that the re-read starts from and the total that is printed,
// so it can be changed here alone.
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
    // The recursive query counts from 1 up to the bound row count and feeds the insert, so all
    // rows are written by one statement. Row 1 has the code D000001 and row 200000 has D200000.
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO vantrel (dcode, dname, dunit1, dexp) "
                             "SELECT printf('D%06d', x), 'ยาเม็ดทดสอบ ' || x, x * 0.5, '25680101' FROM c"),
              {kRows});
    d.close();
}

// A window with a data control and a grid bound to it. The control and the grid are children of w,
// which deletes them when the Screen ends. The constructor only names the source; callers call
// refresh and then paint to read and show the rows.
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
    // Handles the waiting events first, so that layout and data changes have reached the grid,
    // then draws at once. A step that ends with this has its drawing inside the measured time.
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

    std::printf("Bound grid over %d rows\n", kRows);
    qint64 fetched = 0;
    // Each round builds a new Screen, so its figure covers making the window, reading and the
    // first drawing. The row count is taken while the Screen still exists, and the one printed is
    // that of the last round.
    const auto open = bench::inTurns(15, {{nullptr, [&] {
        Screen s(path);
        s.data->refresh();
        s.paint();
        fetched = s.data->recordset().rowsFetched();
    }}});
    bench::print("open and show the first rows", open[0], "ms", "%.1f");
    std::printf("  (%lld rows fetched to show the first rows)\n", static_cast<long long>(fetched));

    Screen s(path);
    s.data->refresh();
    s.paint();
    // The preparation for the two steps that move through the table, so that each of their rounds
    // starts from the first row.
    auto top = [&] {
        s.data->moveFirst();
        s.paint();
    };
    // The steps over one open grid, in turns.
    const auto t = bench::inTurns(15, {
        {top, [&] {
             s.data->moveLast();
             s.paint();
         }},
        {top, [&] {
             s.grid->setFocus();
             for (int i = 0; i < 100; ++i) {
                 QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                 // sendEvent delivers the key directly and returns once it has been handled.
                 // Drawing after every key keeps the hundred pages from melting into a single
                 // repaint.
                 QApplication::sendEvent(s.grid, &down);
                 s.paint();
             }
         }},
        {nullptr, [&] {
             // Nothing is moved or re-read here, so this shows the cost of drawing the rows in
             // view wherever the grid stands.
             for (int i = 0; i < 100; ++i) s.grid->viewport()->repaint();
         }},
        {[&] { s.data->moveTo(kRows / 2); }, [&] {
             s.data->refresh(RowAfterRefresh::Keep);
             s.paint();
         }},
    });
    bench::print("go to the last row and show it", t[0], "ms", "%.1f");
    // The step shows 100 pages, so its times are divided by 100: a round of 250 ms prints as 2.50
    // for one page.
    bench::print("100 pages down, each shown, a page", bench::scaled(t[1], 1.0 / 100), "ms", "%.2f");
    bench::print("100 repaints of the rows in view", t[2], "ms", "%.1f");
    bench::print("re-read keeping the current row", t[3], "ms", "%.1f");
    std::printf("  rows fetched in all: %lld of %d\n", static_cast<long long>(s.data->recordset().rowsFetched()), kRows);
    return sink.count() == 0 ? 0 : 1;
}
