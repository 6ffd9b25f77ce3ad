#include "schema_and_helpers/layout_constants.h"
#include "settings/caption_slots.h"
#include "settings_fixture.h"

using namespace vw::settings;

class CaptionSlotsTest : public SettingsTest {
protected:
    int rows(const char* code) {
        return scalar(QStringLiteral("select count(*) from textdescription where code = ?"), {QString::fromLatin1(code)}).toInt();
    }
    QVariant stored(const char* code, int slot) {
        return scalar(QStringLiteral("select %1 from textdescription where code = ?").arg(SlotField(slot)),
                      {QString::fromLatin1(code)});
    }
};

TEST(CaptionSlotRules, BlankCaptions) {
    for (const char* blank : {"", " ", "    "}) EXPECT_TRUE(IsBlankCaption(QString::fromLatin1(blank))) << blank;
    for (const char* used : {"x", " x ", "หมายเหตุ 1"}) EXPECT_FALSE(IsBlankCaption(QString::fromUtf8(used))) << used;
    EXPECT_EQ(SlotField(0), QStringLiteral("ExpText00"));
    EXPECT_EQ(SlotField(24), QStringLiteral("ExpText24"));
    for (const auto& s : Vantrel_Module::CaptionSlots()) EXPECT_LE(s.defaultCaption.size(), 20) << s.slot;
}

TEST_F(CaptionSlotsTest, ReaderWithoutRowsAndWithBlankAndNullCaptions) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    CaptionRows none = ReadCaptionRows(db);
    EXPECT_FALSE(none.hasCaptions());
    EXPECT_FALSE(none.used(0));
    EXPECT_EQ(none.caption(0), QStringLiteral(" "));

    sql(QStringLiteral("INSERT INTO textdescription (code, ExpText00, ExpText01, ExpText02, ExpText06) "
                       "VALUES ('02', NULL, '   ', ' Lot ', 'วันผลิตยา')"));
    sql(QStringLiteral("INSERT INTO textdescription (code, ExpText06) VALUES ('01', 'DPRODUCE')"));
    CaptionRows r = ReadCaptionRows(db);
    ASSERT_TRUE(r.hasCaptions());
    EXPECT_EQ(r.caption(0), QStringLiteral(" "));
    EXPECT_FALSE(r.used(0));
    EXPECT_FALSE(r.used(1));
    EXPECT_EQ(r.caption(2), QStringLiteral(" Lot "));  // untrimmed
    EXPECT_TRUE(r.used(2));
    EXPECT_EQ(r.caption(6), QStringLiteral("วันผลิตยา"));
    ASSERT_TRUE(r.columnNames);
    EXPECT_EQ((*r.columnNames)[6], QStringLiteral("DPRODUCE"));
    EXPECT_TRUE((*r.columnNames)[0].isEmpty());
}

TEST_F(CaptionSlotsTest, FirstStoreStartsFromTheDefaultsAndAddsRow01AfterRow02) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    for (qint64 kind : {0, 1}) {
        sql(QStringLiteral("DELETE FROM textdescription"));
        const SlotTexts boxes = InitialEditorCaptions(ReadCaptionRows(db), kind);
        StoreCaptions(db, boxes);
        EXPECT_EQ(rows("02"), 1);
        EXPECT_EQ(rows("01"), 1);
        // Row "02" is the table's first row, for the readers that take the first row.
        EXPECT_EQ(scalar(QStringLiteral("select code from textdescription order by rowid limit 1")).toString(),
                  QStringLiteral("02"));
        const CaptionRows r = ReadCaptionRows(db);
        for (const auto& s : Vantrel_Module::CaptionSlots()) {
            const bool expectUsed = s.slot < 19 || kind == 1;
            EXPECT_EQ(r.used(s.slot), expectUsed) << kind << " " << s.slot;
            if (expectUsed) {
                EXPECT_EQ(r.caption(s.slot), s.defaultCaption);
            } else {
                EXPECT_EQ(stored("02", s.slot).toString(), QStringLiteral(" "));
            }
            const QVariant column = stored("01", s.slot);
            if (s.columnName.isEmpty()) {
                EXPECT_TRUE(column.isNull()) << s.slot;
            } else {
                EXPECT_EQ(column.toString(), s.columnName);
            }
        }
        EXPECT_EQ(stored("01", 15).toString(), QStringLiteral("DEXPAND1"));
        EXPECT_EQ(stored("01", 17).toString(), QStringLiteral("DEXPAND3"));
        for (int slot : {2, 11, 12, 13, 14, 18}) EXPECT_TRUE(stored("01", slot).isNull()) << slot;
    }
}

TEST_F(CaptionSlotsTest, LaterStoresEditRow02Only) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    SlotTexts boxes = InitialEditorCaptions(ReadCaptionRows(db), 0);
    StoreCaptions(db, boxes);
    boxes[6] = QStringLiteral(" วันผลิต ");
    boxes[9] = QString();
    StoreCaptions(db, boxes);
    EXPECT_EQ(rows("02"), 1);
    EXPECT_EQ(rows("01"), 1);
    EXPECT_EQ(stored("02", 6).toString(), QStringLiteral(" วันผลิต "));
    EXPECT_EQ(stored("02", 9).toString(), QStringLiteral(" "));  // an empty box is one blank
    EXPECT_FALSE(ReadCaptionRows(db).used(9));
    EXPECT_EQ(stored("01", 6).toString(), QStringLiteral("DPRODUCE"));

    // A row "02" without row "01" stays so.
    sql(QStringLiteral("DELETE FROM textdescription WHERE code = '01'"));
    StoreCaptions(db, boxes);
    EXPECT_EQ(rows("01"), 0);
}

TEST_F(CaptionSlotsTest, AFailedFirstStoreLeavesNoRow) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    SlotTexts boxes = InitialEditorCaptions(ReadCaptionRows(db), 0);
    boxes[24] = QString(21, u'x');  // one more than the caption holds
    EXPECT_THROW(StoreCaptions(db, boxes), vw::Error);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from textdescription")).toInt(), 0);
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST(CaptionSlotRules, Resets) {
    SlotTexts t;
    for (auto& s : t) s = QStringLiteral("x");
    ResetPackItemCaptions(t, false);
    EXPECT_EQ(t[0], QStringLiteral("รหัส"));
    EXPECT_EQ(t[10], QStringLiteral("หมายเหตุ 2"));
    EXPECT_EQ(t[11], QStringLiteral("x"));
    EXPECT_EQ(t[19], QStringLiteral("x"));
    ResetPackItemCaptions(t, true);
    EXPECT_EQ(t[24], QStringLiteral("หมายเหตุ 8"));
    ResetDrugItemCaptions(t);
    EXPECT_EQ(t[13], QStringLiteral("จำนวนต่อหน่วยใหญ่"));
    EXPECT_EQ(t[18], QStringLiteral("รหัสสติกเกอร์วานเทรล"));
}
