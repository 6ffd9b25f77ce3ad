// A record list longer than the rows read at a time: what the screen lists and picks is
// what its statement gives, at the end, the start and between.
#include "repack_fixture.h"

#include "platform/forms/box_events.h"
#include "repack/frm_vantrel.h"
#include "repack/repack_rules.h"

using namespace vw::repack;

namespace {

QStringList codesOf(const vw::db::Database& db, const ListQuery& q) {
    QStringList out;
    auto rs = db.openRecordset(q.sql, q.params);
    for (; !rs.eof(); rs.moveNext()) out << rs.value(QStringLiteral("dlotno")).toString();
    return out;
}

QStringList listed(const frmVantrel& f) {
    QStringList out;
    for (int row = f.Data->recordCount() - 1; row >= 0; --row) out.prepend(f.DBGrid1->cellText(row, 4));
    return out;
}

}  // namespace

TEST_F(RepackTest, AListOfManyPagesIsItsStatementWhereverItIsReadOrPicked) {
    const char* codes[] = {"A1", "A12", "B7"};
    for (int i = 1; i <= 700; ++i)
        record(QString::fromLatin1(codes[i % 3]), i % 3 ? QStringLiteral("ยาน้ำ %1").arg(i) : QStringLiteral("พารา"),
               QStringLiteral("L%1").arg(i));
    db.execute(QStringLiteral("DELETE FROM vantrel WHERE id % 50 = 7"));
    frmVantrel f;
    f.resize(1200, 800);
    f.show();
    f.formActivate();
    QCoreApplication::processEvents();
    const QStringList all = codesOf(db, RecordList());
    ASSERT_EQ(f.Data->recordCount(), all.size());
    EXPECT_EQ(f.Data->currentRow(), all.size() - 1);
    EXPECT_EQ(f.DBGrid1->columnText(4), all.last());
    // A row between the ends, picked for editing, is the record there.
    f.Data->moveTo(333);
    f.DBGrid1_RowPick();
    EXPECT_EQ(f.Text(4)->text(), all[333]);
    EXPECT_EQ(f.pickedId(),
              db.scalar(QStringLiteral("SELECT id FROM vantrel WHERE dlotno = ?"), {all[333]}).toLongLong());
    f.Toolbar_ButtonClick(4);
    EXPECT_EQ(listed(f), all);
    // Searches: most records, a few, none; the last match current.
    for (const auto& [box, typed] :
         {std::pair{3, QStringLiteral("ยา")}, {2, QStringLiteral("a12")}, {3, QStringLiteral("x")}}) {
        vw::forms::setBoxText(f.sText(box), typed);
        const QStringList want = codesOf(db, RecordSearch(box, typed, &db));
        EXPECT_EQ(f.Data->currentRow(), want.size() - 1) << typed.toStdString();
        EXPECT_EQ(listed(f), want) << typed.toStdString();
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}
