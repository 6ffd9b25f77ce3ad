/*
 * Runs the drug list's searches, code lookup and writes against the fixture's database and checks
 * the rows that come back. A search first becomes a list source, a statement with its parameters,
 * which is then opened as a recordset or handed to SQLite's planner. Edits and deletions name
 * their row by id, while an addition goes through an open recordset and so changes that list as
 * well as the table. A refused write arrives as an exception, and its text for the user is made
 * from that exception afterwards.
 */
#include "drug_fixture.h"
#include "drug_master/drug_list.h"
#include "platform/db/jet_errors.h"

using namespace vw::drug_master;

namespace {

class DrugList : public DrugTest {
protected:
    // Opens the source exactly as built, with its own parameters, and returns the codes in record
    // order, so the callers check the sorting along with the selection.
    QStringList search(SearchBy by, const QString& typed) {
        const ListSource s = DrugsByPrefix(by, typed);
        return codes(db.openRecordset(s.sql, s.params));
    }
    // The plan SQLite chooses for a list source, one line per step.
    QString plan(const ListSource& s) {
        // SQLite answers this prefix with the steps it would take instead of the rows. The
        // parameters are bound as for the real query, so the plan belongs to the same statement.
        auto rs = db.openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        QStringList steps;
        for (; !rs.eof(); rs.moveNext()) steps << rs.value(QStringLiteral("detail")).toString();
        return steps.join(u'\n');
    }
};

}  // namespace

TEST_F(DrugList, PrefixSearchesMatchTheirTextLiterallyWithoutRegardToCase) {
    // The odd codes hold characters with a meaning in LIKE (% and _), in GLOB (* and [), in quoted
    // SQL (') or as an escape (\). PX1 is the control: if the _ of "P_" acted as a wildcard, PX1
    // would be listed too.
    for (const char* c : {"PB01", "pa02", "PA01", "P%1", "P_1", "P'1", "P*1", "P[1]", "P\\1", "PX1", "Q1"})
        drug(QString::fromUtf8(c), QStringLiteral("ยา ") + QString::fromUtf8(c));
    // A drug with no code at all. It may appear in no result, not even for the empty prefix, which
    // otherwise takes every code.
    drug(QVariant(), QStringLiteral("ไม่มีรหัส"));
    struct Case {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {"PA", {"PA01", "pa02"}},  // in code order, either case
        {"pa", {"PA01", "pa02"}},
        {"P%", {"P%1"}},
        {"P_", {"P_1"}},
        {"P'", {"P'1"}},
        {"P*", {"P*1"}},
        {"P[", {"P[1]"}},
        {"P\\", {"P\\1"}},
        {"PA01 ", {}},
        {"Z", {}},
        {"", {"P%1", "P'1", "P*1", "P[1]", "P\\1", "P_1", "PA01", "pa02", "PB01", "PX1", "Q1"}},  // every drug with a code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(search(SearchBy::Code, QString::fromUtf8(c.typed)), c.codes);
    }
}

TEST_F(DrugList, TheNameSearchListsInThaiDictionaryOrder) {
    // Expected by first consonant: เกลือแร่ under ก, then the same name with ORS after it,
    // ขมิ้นชัน under ข, โคเดอีน under ค, ไทลินอล under ท and แอสไพริน under อ. Plain code point
    // order would put all names with a leading vowel behind ขมิ้นชัน.
    drug(QStringLiteral("D1"), QStringLiteral("ไทลินอล"));
    drug(QStringLiteral("D2"), QStringLiteral("ขมิ้นชัน"));
    drug(QStringLiteral("D3"), QStringLiteral("เกลือแร่"));
    drug(QStringLiteral("D4"), QStringLiteral("แอสไพริน"));
    drug(QStringLiteral("D5"), QStringLiteral("โคเดอีน"));
    drug(QStringLiteral("D6"), QStringLiteral("Paracetamol 500"));
    drug(QStringLiteral("D7"), QStringLiteral("PARA syrup"));
    drug(QStringLiteral("D8"), QStringLiteral("เกลือแร่ ORS"));
    // Leading vowels sort under the consonant that follows them; Thai names before Latin ones.
    EXPECT_EQ(search(SearchBy::Name, QString()), (QStringList{"D3", "D8", "D2", "D5", "D1", "D4", "D7", "D6"}));
    // Either case matches, and case does not decide the order: after "para" the blank of D7 sorts
    // before the "c" of D6.
    EXPECT_EQ(search(SearchBy::Name, QStringLiteral("para")), (QStringList{"D7", "D6"}));
    EXPECT_EQ(search(SearchBy::Name, QStringLiteral("เกลือ")), (QStringList{"D3", "D8"}));
    EXPECT_EQ(search(SearchBy::Name, QStringLiteral("กลือ")), QStringList{});  // a prefix, not a part
}

TEST_F(DrugList, BothSearchesUseTheirIndex) {
    const QString byCode = plan(DrugsByPrefix(SearchBy::Code, QStringLiteral("PA")));
    EXPECT_TRUE(byCode.contains(QStringLiteral("USING INDEX pharm_dcode"))) << byCode.toStdString();
    EXPECT_FALSE(byCode.contains(QStringLiteral("TEMP B-TREE"))) << byCode.toStdString();  // the index gives the order
    // Wildcards and a quote in the typed text must not cost the index, so the literal match has to
    // stay one that SQLite can turn into a range.
    const QString quoted = plan(DrugsByPrefix(SearchBy::Code, QStringLiteral("P%'_")));
    EXPECT_TRUE(quoted.contains(QStringLiteral("USING INDEX pharm_dcode"))) << quoted.toStdString();
    const QString byName = plan(DrugsByPrefix(SearchBy::Name, QStringLiteral("พารา")));
    EXPECT_TRUE(byName.contains(QStringLiteral("USING INDEX pharm_dname"))) << byName.toStdString();
    const QString all = plan(AllDrugs());
    EXPECT_TRUE(all.contains(QStringLiteral("pharm_dcode"))) << all.toStdString();
}

TEST_F(DrugList, CodesAreFoundAsTheDatabaseComparesThem) {
    drug(QStringLiteral("A001"), QStringLiteral("a"));
    drug(QStringLiteral("B'1"), QStringLiteral("b"));
    const qint64 a = rowOf(QStringLiteral("A001"));
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("A001")), a);
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("a001")), a);
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("B'1")), rowOf(QStringLiteral("B'1")));
    // The whole code has to match: a shorter piece, a trailing blank and a wildcard each find
    // nothing.
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("A00")), std::nullopt);
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("A001 ")), std::nullopt);
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("%")), std::nullopt);
    // The third argument leaves one row out of the lookup, so a drug saved under its unchanged
    // code does not clash with itself.
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("A001"), a), std::nullopt);  // the drug itself
    drug(QStringLiteral("a001"), QStringLiteral("again"));
    // Leaving out A001 still finds the other row, whose code differs in case alone.
    EXPECT_EQ(FindDrugCode(db, QStringLiteral("A001"), a), rowOf(QStringLiteral("a001")));
}

TEST_F(DrugList, WritesGoToTheRowTheyName) {
    // The two rows differ in every value, so a write that went to the wrong one would show.
    drug(QStringLiteral("A001"), QStringLiteral("a"), 1, 1);
    drug(QStringLiteral("B002"), QStringLiteral("b"), 2, 2);
    DrugBoxes boxes;
    boxes.code = QStringLiteral("B002");
    boxes.name = QStringLiteral("บี");
    // The grouping comma is dropped before storing, giving 1000. The split count is left empty and
    // is stored as 0, replacing the 2 the row had.
    boxes.count = QStringLiteral("1,000");
    boxes.shelfLife = QStringLiteral("30");
    SaveDrug(db, rowOf(QStringLiteral("B002")), boxes);
    EXPECT_EQ(column(QStringLiteral("B002"), "dname"), QStringLiteral("บี"));
    EXPECT_EQ(column(QStringLiteral("B002"), "dbott").toDouble(), 1000);
    EXPECT_EQ(column(QStringLiteral("B002"), "ddefa").toDouble(), 0);
    EXPECT_EQ(column(QStringLiteral("B002"), "dexpand2"), QStringLiteral("30"));
    EXPECT_EQ(column(QStringLiteral("A001"), "dname"), QStringLiteral("a"));

    // Added through a list whatever it shows: the new row is its last.
    const ListSource s = DrugsByPrefix(SearchBy::Code, QStringLiteral("B"));
    auto list = db.openRecordset(s.sql, s.params);
    boxes.code = QStringLiteral("C003");
    AddDrug(list, boxes);
    // The list held B002 alone. C003 does not match its prefix B but still counts, because the
    // recordset keeps a row added through it.
    EXPECT_EQ(list.recordCount(), 2);
    list.moveLast();
    EXPECT_EQ(list.value(QStringLiteral("dcode")), QStringLiteral("C003"));
    EXPECT_EQ(drugCount(), 3);

    DeleteDrug(db, rowOf(QStringLiteral("A001")));
    EXPECT_EQ(drugCount(), 2);
    EXPECT_TRUE(column(QStringLiteral("A001"), "dname").isNull());
    DeleteDrug(db, 999999);  // gone already: nothing happens
    EXPECT_EQ(drugCount(), 2);
}

TEST_F(DrugList, ARefusedWriteNamesItsItemAndLeavesEverythingAsItWas) {
    drug(QStringLiteral("A001"), QStringLiteral("a"), 1, 1);
    auto list = db.openRecordset(AllDrugs().sql);
    DrugBoxes boxes;
    boxes.code = QStringLiteral("N1");
    boxes.unit = QStringLiteral("หน่วยที่ยาวเกินกว่ายี่สิบตัวอักษร");  // dpack holds 20
    QString message;
    try {
        AddDrug(list, boxes);
    } catch (const std::exception& e) {
        // No failure is raised for a call that returns normally: the message would then stay empty
        // and the comparison below would fail.
        message = WriteFailureMessage(e);
    }
    EXPECT_EQ(message, QStringLiteral("บันทึกไม่ได้: หน่วยนับ ยาวเกิน 20 ตัวอักษร") + QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ [ข้อผิดพลาด 3163]"));
    EXPECT_EQ(list.recordCount(), 1);
    // The started addition has to be given up as well; left pending, it would stand in the way of
    // the next one on this list.
    EXPECT_EQ(list.editMode(), vw::db::EditMode::None);
    EXPECT_EQ(drugCount(), 1);
    // The list still takes a good row afterwards.
    boxes.unit = QStringLiteral("เม็ด");
    AddDrug(list, boxes);
    EXPECT_EQ(drugCount(), 2);

    // Edited: the same, and the row keeps what it held.
    boxes.code = QStringLiteral("A001");
    // This name would fit its column. The check after the refused save shows that the row is
    // written whole or not at all.
    boxes.name = QStringLiteral("a new name");
    boxes.description = QString(60, u'ก');
    try {
        SaveDrug(db, rowOf(QStringLiteral("A001")), boxes);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(WriteFailureMessage(e), QStringLiteral("บันทึกไม่ได้: คำอธิบาย ยาวเกิน 50 ตัวอักษร") + QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ [ข้อผิดพลาด 3163]"));
    }
    EXPECT_EQ(column(QStringLiteral("A001"), "dname"), QStringLiteral("a"));

    // A drug deleted meanwhile, and a failure the engine names itself.
    const qint64 a = rowOf(QStringLiteral("A001"));
    // The id is kept from before the deletion, as a form does that still shows the drug. The save
    // must report the missing row and not pass quietly, unlike a repeated delete.
    DeleteDrug(db, a);
    // With the overlong description gone, the missing row is the one reason left for a refusal.
    boxes.description.clear();
    try {
        SaveDrug(db, a, boxes);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_TRUE(WriteFailureMessage(e).contains(QStringLiteral("ไม่พบยารายการนี้"))) << WriteFailureMessage(e).toStdString();
    }
    // This error names no item of the drug, so the message falls back to a general opening
    // followed by the engine's own description.
    const vw::Error locked(3260, vw::db::jetDescription(vw::db::jet::Locked));
    EXPECT_EQ(WriteFailureMessage(locked),
              QStringLiteral("บันทึกข้อมูลยาไม่ได้: ") + vw::db::jetDescription(vw::db::jet::Locked));
}
