#include "drug_fixture.h"
#include "drug_master/drug_entry.h"

using namespace vw::drug_master;

namespace {

class DrugEntryTest : public DrugTest {
protected:
    void SetUp() override {
        DrugTest::SetUp();
        drug(QStringLiteral("A001"), QStringLiteral("พาราเซตามอล"), 1000, 10, QStringLiteral("เม็ด"));
        drug(QStringLiteral("B002"), QStringLiteral("ยาน้ำแก้ไอ"), 60, 5, QStringLiteral("ขวด"));
        drug(QStringLiteral("Z900"), QStringLiteral("ผ้าก๊อซ"), 100, 10, QStringLiteral("ซอง"));
        searchFor(QString());
    }
    // The list as a search left it.
    void searchFor(const QString& codePrefix) {
        const ListSource s = DrugsByPrefix(SearchBy::Code, codePrefix);
        list = db.openRecordset(s.sql, s.params);
    }
    static DrugBoxes boxes(const QString& code, const QString& name = QStringLiteral("ยาใหม่")) {
        DrugBoxes b;
        b.code = code;
        b.name = name;
        b.count = QStringLiteral("1,234.50");
        b.split = QStringLiteral("10");
        b.unit = QStringLiteral("เม็ด");
        b.shelfLife = QStringLiteral("30");
        return b;
    }
    Outcome save(const DrugBoxes& b) { return entry.save(db, list, b); }

    DrugEntry entry;
    vw::db::Recordset list;
};

}  // namespace

TEST_F(DrugEntryTest, AddSavesANewDrugAtTheEndOfTheListAndReturnsToBrowse) {
    const Outcome a = entry.add();
    EXPECT_EQ(a.next, EntryState::Add);
    EXPECT_EQ(a.focus, FocusTo::Code);
    EXPECT_TRUE(entry.addingNew());

    const Outcome s = save(boxes(QStringLiteral("C100")));
    EXPECT_EQ(s.next, EntryState::Browse);
    EXPECT_TRUE(s.message.isEmpty());
    EXPECT_EQ(s.list, ListAfter::ShowAdded);  // not read again: the new drug stays at the end
    EXPECT_TRUE(s.clearBoxes);
    EXPECT_EQ(codes(list), (QStringList{"A001", "B002", "Z900", "C100"}));
    EXPECT_EQ(column(QStringLiteral("C100"), "dbott").toDouble(), 1234.5);
    EXPECT_EQ(column(QStringLiteral("C100"), "dexpand2"), QStringLiteral("30"));
}

TEST_F(DrugEntryTest, CodesStayUniqueOnAddAndOnEdit) {
    // Added: refused whatever the list shows and whatever the case; the typed drug is dropped.
    searchFor(QStringLiteral("B"));
    for (const char* code : {"Z900", "z900", "a001"}) {
        SCOPED_TRACE(code);
        entry.add();
        const Outcome o = save(boxes(QString::fromUtf8(code)));
        EXPECT_EQ(o.message, QStringLiteral("รหัสนี้มีอยู่แลัว ไม่สามารถเพิ่มใหม่ได้"));
        EXPECT_EQ(o.next, EntryState::Browse);
        EXPECT_TRUE(o.clearBoxes);
        EXPECT_EQ(o.list, ListAfter::Unchanged);
    }
    EXPECT_EQ(drugCount(), 3);

    // Edited to another drug's code: the same message; the drug stays in the boxes to correct.
    entry.pick(rowOf(QStringLiteral("B002")));
    Outcome o = save(boxes(QStringLiteral("a001"), QStringLiteral("เปลี่ยนชื่อ")));
    EXPECT_EQ(o.message, QStringLiteral("รหัสนี้มีอยู่แลัว ไม่สามารถเพิ่มใหม่ได้"));
    EXPECT_EQ(o.next, std::nullopt);
    EXPECT_FALSE(o.clearBoxes);
    EXPECT_EQ(o.focus, FocusTo::Code);
    EXPECT_EQ(entry.state(), EntryState::Edit);
    EXPECT_EQ(column(QStringLiteral("B002"), "dname"), QStringLiteral("ยาน้ำแก้ไอ"));

    // Its own code, in another case, or a new one: saved.
    for (const char* code : {"B002", "b002", "B003"}) {
        SCOPED_TRACE(code);
        entry.pick(db.scalar(QStringLiteral("SELECT rowid FROM pharm WHERE dname LIKE 'ยาน้ำ%'")).toLongLong());
        o = save(boxes(QString::fromUtf8(code), QStringLiteral("ยาน้ำ ") + QString::fromUtf8(code)));
        EXPECT_TRUE(o.message.isEmpty()) << o.message.toStdString();
        EXPECT_EQ(o.list, ListAfter::Requery);
        EXPECT_EQ(o.next, EntryState::Browse);
    }
    EXPECT_EQ(column(QStringLiteral("B003"), "dname"), QStringLiteral("ยาน้ำ B003"));
    EXPECT_EQ(drugCount(), 3);

    // Codes shared already (an import): a drug that keeps its code can still be saved.
    drug(QStringLiteral("Z900"), QStringLiteral("ผ้าก๊อซซ้ำ"));
    const qint64 second = db.scalar(QStringLiteral("SELECT max(rowid) FROM pharm")).toLongLong();
    entry.pick(second);
    EXPECT_TRUE(save(boxes(QStringLiteral("Z900"), QStringLiteral("ผ้าก๊อซ 2"))).message.isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dname FROM pharm WHERE rowid = ?"), {second}), QStringLiteral("ผ้าก๊อซ 2"));
}

TEST_F(DrugEntryTest, SaveAndDeleteActOnThePickedDrugAfterASearchMovedTheList) {
    entry.pick(rowOf(QStringLiteral("A001")));
    searchFor(QStringLiteral("Z"));  // the list now holds Z900 only, current
    ASSERT_EQ(codes(list), QStringList{"Z900"});
    ASSERT_TRUE(save(boxes(QStringLiteral("A001"), QStringLiteral("พาราเซตามอล 500"))).message.isEmpty());
    EXPECT_EQ(column(QStringLiteral("A001"), "dname"), QStringLiteral("พาราเซตามอล 500"));
    EXPECT_EQ(column(QStringLiteral("Z900"), "dname"), QStringLiteral("ผ้าก๊อซ"));

    entry.pick(rowOf(QStringLiteral("B002")));
    searchFor(QStringLiteral("A"));
    Outcome no = entry.remove(false, db);
    EXPECT_EQ(no.next, std::nullopt);
    EXPECT_TRUE(no.gridOn);
    EXPECT_FALSE(no.clearBoxes);
    EXPECT_EQ(entry.state(), EntryState::Edit);
    EXPECT_EQ(drugCount(), 3);
    Outcome yes = entry.remove(true, db);
    EXPECT_EQ(yes.next, EntryState::Browse);
    EXPECT_EQ(yes.list, ListAfter::Requery);
    EXPECT_TRUE(yes.clearBoxes);
    EXPECT_TRUE(yes.message.isEmpty());
    EXPECT_EQ(drugCount(), 2);
    EXPECT_TRUE(column(QStringLiteral("B002"), "dname").isNull());
    EXPECT_FALSE(column(QStringLiteral("A001"), "dname").isNull());
}

TEST_F(DrugEntryTest, RefusedSavesKeepTheStateAndTheTypedValues) {
    // No code at all: the state stays; blanks are a code.
    entry.add();
    Outcome o = save(boxes(QString()));
    EXPECT_EQ(o.message, QStringLiteral("กรุณาป้อนรหัสยาด้วย"));
    EXPECT_EQ(o.next, std::nullopt);
    EXPECT_EQ(o.focus, FocusTo::Code);
    EXPECT_FALSE(o.clearBoxes);

    // Too long for its column.
    DrugBoxes b = boxes(QStringLiteral("N1"));
    b.stickerCode = QString(25, u'9');
    o = save(b);
    EXPECT_EQ(o.message, QStringLiteral("บันทึกไม่ได้: รหัสสติกเกอร์วานเทรล ยาวเกิน 20 ตัวอักษร") + QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ [ข้อผิดพลาด 3163]"));
    EXPECT_EQ(o.next, std::nullopt);
    EXPECT_FALSE(o.clearBoxes);
    EXPECT_EQ(entry.state(), EntryState::Add);
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_EQ(drugCount(), 3);

    // A count its column would not keep as typed, a shelf life that is no number: said, kept.
    b.stickerCode = QStringLiteral("0001");
    for (auto [box, typed] :
         {std::pair{&DrugBoxes::count, "99999999999999999999"}, std::pair{&DrugBoxes::shelfLife, "abc"}}) {
        DrugBoxes wrong = b;
        wrong.*box = QString::fromLatin1(typed);
        o = save(wrong);
        EXPECT_TRUE(o.message.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(typed))))
            << o.message.toStdString();
        EXPECT_EQ(o.next, std::nullopt);
        EXPECT_FALSE(o.clearBoxes);
        EXPECT_EQ(entry.state(), EntryState::Add);
        EXPECT_EQ(drugCount(), 3);
    }

    // Corrected, the same add goes through.
    EXPECT_TRUE(save(b).message.isEmpty());
    EXPECT_EQ(drugCount(), 4);

    // A database that takes no writes: said why; the edit stays.
    entry.pick(rowOf(QStringLiteral("A001")));
    vw::db::Database::Options ro;
    ro.readOnly = true;
    auto readOnly = vw::db::Database::open(dbPath(), ro);
    o = entry.save(readOnly, list, boxes(QStringLiteral("A001"), QStringLiteral("ชื่อใหม่")));
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("บันทึกข้อมูลยาไม่ได้: "))) << o.message.toStdString();
    EXPECT_EQ(o.next, std::nullopt);
    EXPECT_EQ(entry.state(), EntryState::Edit);
    EXPECT_EQ(column(QStringLiteral("A001"), "dname"), QStringLiteral("พาราเซตามอล"));
    // A failed delete says so and changes nothing.
    o = entry.remove(true, readOnly);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("ลบข้อมูลยาไม่ได้: "))) << o.message.toStdString();
    EXPECT_EQ(drugCount(), 4);
    readOnly.close();

    // Blanks only are a code, kept as typed.
    entry.add();
    EXPECT_TRUE(save(boxes(QStringLiteral("   "))).message.isEmpty());
    EXPECT_EQ(column(QStringLiteral("   "), "dname"), QStringLiteral("ยาใหม่"));
}
