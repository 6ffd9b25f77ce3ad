/*
 * Checks the caption editor against the textdescription table and the data kind in constant1.
 * Opening fills the boxes from the stored captions, or from defaults when there are none.
 * Command1_Click(0) stores the boxes and closes the editor, while 1 and 2 put defaults back into
 * different sets of boxes. Each test prepares its tables before open(), and a failed store must
 * leave both the editor and the typed text in place.
 */
#include "settings/caption_slots.h"
#include "settings/frm_edit_head.h"
#include "settings_fixture.h"

using namespace vw::settings;

class FrmEditHeadTest : public SettingsTest {
protected:
    frmEditHead* open() {
        auto* f = new frmEditHead;
        f->show();
        QApplication::processEvents();
        return f;
    }
    int rows(const char* code) {
        return scalar(QStringLiteral("select count(*) from textdescription where code = ?"), {QString::fromLatin1(code)}).toInt();
    }
};

TEST_F(FrmEditHeadTest, FirstOpeningShowsTheDefaultsAndStoresThem) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    QPointer<frmEditHead> f = open();
    EXPECT_EQ(f->Label1(6)->text(), QStringLiteral("วันที่ผลิต"));
    EXPECT_EQ(f->Text(6)->text(), QStringLiteral("วันที่ผลิต"));
    EXPECT_EQ(f->Text(19)->text(), QString());  // notes 3 to 8 only for the central unit
    EXPECT_EQ(f->Label1(19)->text(), QStringLiteral("หมายเหตุ 3"));
    EXPECT_EQ(f->Text(0)->maxLength(), 20);
    f->Text(6)->setText(QStringLiteral("วันผลิต"));
    EXPECT_EQ(f->Label1(6)->text(), QStringLiteral("วันที่ผลิต"));  // typing leaves the label
    f->Command1_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());
    // The first store has to create both rows; the second one, further down, finds them and must
    // not add another of either.
    EXPECT_EQ(rows("02"), 1);
    EXPECT_EQ(rows("01"), 1);
    const CaptionRows r = ReadCaptionRows(db);
    EXPECT_EQ(r.caption(6), QStringLiteral("วันผลิต"));
    EXPECT_TRUE(r.used(0));
    EXPECT_FALSE(r.used(19));

    // The second opening shows what is stored, and stores into row "02" only.
    QPointer<frmEditHead> again = open();
    EXPECT_EQ(again->Label1(6)->text(), QStringLiteral("วันผลิต"));
    // Slot 19 was empty at the first store and comes back as a single blank, which is how an
    // unused caption reads from then on.
    EXPECT_EQ(again->Text(19)->text(), QStringLiteral(" "));
    again->Command1_Click(0);
    EXPECT_EQ(rows("01"), 1);
    EXPECT_EQ(rows("02"), 1);
}

TEST_F(FrmEditHeadTest, ResetsFollowTheDataKind) {
    sql(QStringLiteral("DELETE FROM textdescription"));
    for (int kind : {0, 1}) {
        sql(QStringLiteral("UPDATE constant1 SET expnum2 = ?"), {kind});
        frmEditHead* f = open();
        // After a reset, the boxes still reading "z" are the ones it left alone: slot 11 for
        // Command1_Click(2), and slot 24 as well when the kind is 0.
        for (int i = 0; i < kSlotCount; ++i) f->Text(i)->setText(QStringLiteral("z"));
        f->Command1_Click(2);
        EXPECT_EQ(f->Text(0)->text(), QStringLiteral("รหัส"));
        EXPECT_EQ(f->Text(11)->text(), QStringLiteral("z"));
        EXPECT_EQ(f->Text(24)->text(), kind == 1 ? QStringLiteral("หมายเหตุ 8") : QStringLiteral("z"));
        f->Command1_Click(1);
        EXPECT_EQ(f->Label1(11)->text(), QStringLiteral("รหัส"));
        EXPECT_EQ(f->Text(18)->text(), QStringLiteral("รหัสสติกเกอร์วานเทรล"));
        delete f;
    }
    // A data kind that cannot be read is reported and counts as the central unit's.
    sql(QStringLiteral("DELETE FROM constant1"));
    frmEditHead* f = open();
    f->Text(24)->clear();
    f->Command1_Click(2);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(f->Text(24)->text(), QStringLiteral("หมายเหตุ 8"));
}

TEST_F(FrmEditHeadTest, AFailedStoreKeepsTheEditorOpen) {
    sql(QStringLiteral("DROP TABLE textdescription"));
    // Only the code column is left, so there is nowhere to write the captions.
    sql(QStringLiteral("CREATE TABLE textdescription (code TEXT)"));
    sink.clear();
    QPointer<frmEditHead> f = open();
    // Drops whatever the opening reported about the cut-down table, so that the count below covers
    // the store alone.
    sink.clear();
    f->Text(3)->setText(QStringLiteral("แบ่ง"));
    f->Command1_Click(0);
    QApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->Text(3)->text(), QStringLiteral("แบ่ง"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().at(0).startsWith(QStringLiteral("บันทึกค่าไม่สำเร็จ")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from textdescription")).toInt(), 0);
}
