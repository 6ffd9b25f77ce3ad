// The extended screen's record list longer than the rows read at a time: what it lists and
// picks is what its statement gives, records equal in the order's dates and times in the
// order they were written.
#include "sticker_fixture.h"

#include "platform/forms/box_events.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "schema_and_helpers/schema_checks.h"

#include <QCoreApplication>

using namespace vw::repack_ext;
using vwtest::sticker::StickerTest;

namespace {

class ExtLongList : public StickerTest {
protected:
    void SetUp() override {
        StickerTest::SetUp();
        sql(QStringLiteral("UPDATE Constant1 SET ExpNum2 = 1"));
        addDrug(QStringLiteral("B7"), QString(), QStringLiteral(" "), QStringLiteral(" "));
    }
    // The lots of a statement's rows: the stored order, the row id breaking ties.
    QStringList lotsOf(const ListQuery& q) {
        QStringList out;
        auto rs = db().openRecordset(q.sql + QStringLiteral(", __vw_rowid"), q.params);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(QStringLiteral("dlotno")).toString();
        return out;
    }
    static QStringList listed(const frmVantrelExt& f) {
        QStringList out;
        for (int row = f.Data->recordCount() - 1; row >= 0; --row) out.prepend(f.DBGrid1->cellText(row, 4));
        return out;
    }
};

}  // namespace

TEST_F(ExtLongList, AListOfManyPagesIsItsStatementWhereverItIsReadOrPicked) {
    // Packing dates and times with many ties, a few of them Null; manufacture dates apart.
    sql(QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 700) "
        "INSERT INTO vantrelext (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, "
        "dexp, dusername, dexpand1) SELECT 'B7', printf('%02d0000', x % 4), CASE WHEN x % 3 THEN 'ยาน้ำ' ELSE 'พารา' "
        "END, "
        "1, 1, 'L' || x, 1, 1, printf('2567%02d%02d', 1 + x % 12, 1 + x % 9), "
        "CASE WHEN x % 101 = 0 THEN NULL ELSE printf('256701%02d', 1 + x % 5) END, '25690101', 'u', 'เม็ด' FROM c"));
    frmVantrelExt f;
    f.resize(1100, 760);
    f.show();
    f.formActivate();
    QCoreApplication::processEvents();
    const QStringList all = lotsOf(RecordList());
    ASSERT_EQ(f.Data->recordCount(), 700);
    EXPECT_EQ(f.Data->currentRow(), 699);
    EXPECT_EQ(f.DBGrid1->columnText(4), all.last());
    f.Data->moveTo(333);
    f.DBGrid1_RowPick();
    EXPECT_EQ(f.Text(4)->text(), all[333]);
    f.Toolbar_ButtonClick(4);
    EXPECT_EQ(listed(f), all);
    for (const auto& [box, typed] :
         {std::pair{3, QStringLiteral("ยา")}, {2, QStringLiteral("b")}, {3, QStringLiteral("x")}}) {
        vw::forms::setBoxText(f.sText(box), typed);
        const QStringList want = lotsOf(RecordSearch(box, typed));
        EXPECT_EQ(f.Data->currentRow(), want.size() - 1) << typed.toStdString();
        EXPECT_EQ(listed(f), want) << typed.toStdString();
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// A search of the list reads its matches in the list's order from the search's index alone:
// a database that has the search's column indexed by itself gets the order beside it.
TEST_F(ExtLongList, ASearchIsReadFromItsIndexAlone) {
    sql(QStringLiteral("CREATE INDEX vantrelext_dcode ON vantrelext (dcode)"));
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(db()), 4);
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(db()), 0);
    for (const char* column : {"dcode", "dname"}) {
        QStringList plan;
        auto rs = db().openRecordset(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT __vw_rowid FROM qvantrelext WHERE %1 LIKE 'B%' ESCAPE '\\' "
                           "ORDER BY dproduce DESC, dtime DESC, __vw_rowid DESC LIMIT 64")
                .arg(QString::fromLatin1(column)));
        for (; !rs.eof(); rs.moveNext()) plan << rs.value(QStringLiteral("detail")).toString();
        EXPECT_TRUE(plan.join(u'|').contains(QStringLiteral("COVERING INDEX"))) << plan.join(u'|').toStdString();
    }
}
