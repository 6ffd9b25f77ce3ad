// Records read from a data file come back a page at a time as the layout reaches them: the
// report they make must be the one the same records make when given in memory, over many
// pages of records, with groups, totals and page footers across the pages' edges.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace vw::report;
using vw::db::DataType;
using vw::db::FieldDef;

namespace {

// Names here differ in case from those in the table, and the alias b is what the selection uses.
// The group header prints its group's count and sum, so these are needed before the group's
// records are laid out. With 5 mm margins and a 6 mm footer, 104 mm are left, room for 17 bands of
// 6 mm.
const char* kTemplate = R"(<report>
  <source name="batches" alias="b"/>
  <page width="100" height="120" margins="5"/>
  <sort field="name"/>
  <group field="grp">
    <group-header height="6"><text x="0" y="0" w="90" h="6"><field name="grp"/> <count scope="group"/> <sum field="qty" scope="group" decimals="2"/></text></group-header>
    <group-footer height="6"><text x="0" y="0" w="90" h="6"><sum field="n" scope="group"/> / <sum field="qty" decimals="1"/></text></group-footer>
  </group>
  <detail height="6">
    <text x="0" y="0" w="90" h="6"><field name="name"/> <field name="qty" format="number" decimals="2" grouping="yes"/> <field name="n"/> <field name="flag"/> [<field name="note"/>] <field name="day" format="dmy"/></text>
  </detail>
  <page-footer height="6"><text x="0" y="0" w="90" h="6">last <field name="name"/> page <page-number/></text></page-footer>
  <report-footer height="6"><text x="0" y="0" w="90" h="6"><count/> <sum field="qty" decimals="2"/></text></report-footer>
</report>)";

// Flattens the pages into one list of texts and boxes. Where one page ends and the next begins is
// lost, so the page count is compared separately.
std::vector<std::pair<QString, QRectF>> drawn(const LaidOutReport& r) {
    std::vector<std::pair<QString, QRectF>> out;
    for (const auto& page : r.pages)
        for (const DrawOp& op : page) out.emplace_back(op.text, op.rect);
    return out;
}

}  // namespace

TEST(ReportData, RecordsFromAFileMakeTheReportTheyMakeInMemory) {
    // Declared first so that it is destroyed last: the records are still being read from the file
    // during the layout.
    vwtest::TempFolder folder;
    const QString file = folder.file(QStringLiteral("data.mdb"));
    {
        auto db = vw::db::createDatabase(file);
        auto td = db.createTableDef(QStringLiteral("Batches"));
        td.appendField(FieldDef::text(QStringLiteral("Grp"), 10));
        td.appendField(FieldDef::text(QStringLiteral("Name"), 50));
        td.appendField(FieldDef::of(QStringLiteral("Qty"), DataType::Double));
        td.appendField(FieldDef::of(QStringLiteral("N"), DataType::Integer));
        td.appendField(FieldDef::of(QStringLiteral("Flag"), DataType::Boolean));
        td.appendField(FieldDef::of(QStringLiteral("Note"), DataType::Memo));
        td.appendField(FieldDef::text(QStringLiteral("Day"), 8));
        db.appendTableDef(td);
        // One transaction spans all the inserts, so they are not committed one by one; it must be
        // committed before the database is closed.
        vw::db::Transaction t(db);
        // Groups of uneven length (1 to 96 records), so that they begin and end anywhere in a
        // page of records; every fifth note Null, every third record left out by the selection.
        int group = 0, left = 1;
        // Because left starts at 1, the first pass opens group 1 at once with 1 + 37 = 38 records;
        // groups 2 and 3 get 75 and 16.
        for (int i = 0; i < 1400; ++i) {
            if (--left == 0) {
                ++group;
                left = 1 + (group * 37) % 96;
            }
            // Numbers are padded with zeros so that text order equals number order. N is -1
            // whenever i divides by 3, which is what the selection leaves out.
            db.execute(QStringLiteral("INSERT INTO Batches VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("ก%1").arg(group % 40, 2, 10, QLatin1Char('0')),
                        QStringLiteral("ยา %1").arg(i, 5, 10, QLatin1Char('0')), i * 1.25 + 0.005, i % 3 ? i % 200 : -1,
                        i % 2 ? -1 : 0, i % 5 ? QVariant(QStringLiteral("หมายเหตุ %1").arg(i)) : QVariant(),
                        QStringLiteral("2567%1%2")
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))});
        }
        t.commit();
        db.close();
    }
    const Template t = parseTemplate(kTemplate, QStringLiteral("t.rpt"));
    const ReportData fromFile = fetchReportData(t, file, QStringLiteral("{b.N} >= 0"));
    // 467 of the 1400 rows carry -1, which leaves 933.
    ASSERT_GT(fromFile.rowCount(), 900);

    // The same records read whole, as the source gives them, in the report's order.
    std::vector<std::vector<QVariant>> rows;
    {
        auto db = vw::db::Database::open(file);
        QStringList cols;
        // Taking the columns from fromFile gives both sides the same fields in the same order, so
        // index c means the same in each.
        for (const QString& c : fromFile.columns) cols << vw::db::quoteIdentifier(c);
        // Group first, then the sort field, both without regard to case. Each name holds its own
        // number, so there are no ties whose order could differ.
        auto rs = db.openRecordset(QStringLiteral("SELECT %1 FROM Batches WHERE N >= 0 ORDER BY Grp COLLATE NOCASE, "
                                                  "Name COLLATE NOCASE")
                                       .arg(cols.join(u',')));
        for (int r = 0; r < rs.recordCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < cols.size(); ++c) rows.back().push_back(rs.valueAt(r, c));
        }
    }
    // Must hold before going on, since the row numbers below are used on both sides.
    ASSERT_EQ(static_cast<int>(rows.size()), fromFile.rowCount());
    const ReportData inMemory = makeReportData(fromFile.columns, rows);
    // Samples the two ends and the records on either side of 256 and 512, all within the 933 rows.
    for (int r : {0, 255, 256, 257, 511, 512, fromFile.rowCount() - 1})
        for (int c = 0; c < static_cast<int>(fromFile.columns.size()); ++c) {
            SCOPED_TRACE(r);
            EXPECT_EQ(fromFile.value(r, c), inMemory.value(r, c));
            // QVariant can find an integer and a double equal, so the types are compared on their
            // own.
            EXPECT_EQ(fromFile.value(r, c).typeId(), inMemory.value(r, c).typeId());
        }

    const QDate printed(2024, 3, 1);
    const LaidOutReport a = layoutReport(t, fromFile, printed), b = layoutReport(t, inMemory, printed);
    // Guards against a report too short to prove much: the 933 records alone need 55 pages at 17
    // bands a page.
    ASSERT_GT(a.pageCount(), 20);
    EXPECT_EQ(a.pageCount(), b.pageCount());
    EXPECT_EQ(drawn(a), drawn(b));
}
