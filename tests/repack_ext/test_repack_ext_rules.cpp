// The extended repack screen's rules over a database: captions, the boxes and the record,
// the searches, the states, the sheet count, the code choice and the print batch.
#include "sticker_fixture.h"

#include "repack_ext/repack_ext_rules.h"
#include "sticker_print/print_command.h"
#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/caption_slots.h"
#include "support/error_of.h"
#include "platform/core/error.h"
#include "platform/core/number_text.h"

using namespace vw::repack_ext;
using vwtest::sticker::StickerTest;

namespace {

// Helpers that write and read the tables with plain SQL, so a test can set up rows the rules
// themselves would not write and can check what was stored without going through the code being
// tested.
class ExtRules : public StickerTest {
protected:
    // A record of vantrelext; returns its row id.
    qint64 record(const QString& code, const QVariant& name, const QString& produce, const QString& time,
                  const QString& pack = QStringLiteral("25670115")) {
        // The dates are eight digits, year first, so their text order is also their date order.
        // dexpand4, text09 and num01 get recognisable values here because an edit-save has to
        // leave them as they are.
        sql(QStringLiteral("INSERT INTO vantrelext (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                           "dproduce, dpack, dexp, dusername, dexpand1, dexpand4, text01, text02, text03, text08, "
                           "text09, num01) VALUES (?, ?, ?, 1500, 1000, 'L1', 10, 150, ?, ?, '25690101', 'somchai', "
                           "'เม็ด', 'keep4', 'n1', 'n2', 'n3', 'n8', 'keep9', 7)"),
            {code, time, name, produce, pack});
        // SQLite keeps this id for the connection's latest insert, so it has to be read before
        // anything else is inserted.
        return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Row "02" with every default caption, then the given slots changed (a Null as QVariant()).
    void captions(const std::map<int, QVariant>& changed) {
        // The whole row is stored first because the updates below change only a row that already
        // exists. They bind the value straight to the column, so a Null or a run of blanks arrives
        // as given.
        vw::settings::SlotTexts t;
        for (auto& s : t) s = QStringLiteral("cap");
        vw::settings::StoreCaptions(db(), t);
        for (const auto& [slot, v] : changed)
            sql(QStringLiteral("UPDATE textdescription SET %1 = ? WHERE code = '02'").arg(vw::settings::SlotField(slot)),
                {v});
    }
    // The recordset is placed on the wanted record by using its row id as the bookmark, and is
    // handed on in that position. ShowRecord then reads the record it stands on, whatever place
    // that has in the packing order.
    vw::db::Recordset rowOf(qint64 rowId) {
        auto rs = db().openRecordset(QStringLiteral("SELECT * FROM qvantrelext ORDER BY dpack, dtime"));
        rs.setBookmark(rowId);
        return rs;
    }
    // Reads the table again at each call, so a plan or an in-use rule built from it reflects the
    // latest captions() call. One built earlier has to be asked for again.
    vw::settings::CaptionRows rows() { return vw::settings::ReadCaptionRows(db()); }
};

// Reads from the recordset's present position to its end and keeps the order, so comparing the
// result with a list checks the sorting as well as which records were found.
QStringList codesOf(vw::db::Recordset rs) {
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.value(QStringLiteral("dcode")).toString();
    return out;
}

}  // namespace

// Four slots are blanked but three boxes go out of use: slots 2, 3 and 5 each have a box, while
// slot 15 has just a grid header. Slot 21 shows that a real caption keeps its leading blanks.
TEST_F(ExtRules, CaptionRuleAndSlotMap) {
    // Without row "02" nothing changes: the design captions stand and every box is in use.
    EXPECT_TRUE(PlanCaptions(rows()).boxes.empty());
    EXPECT_TRUE(InUseFrom(rows())(2));

    // The database refuses an empty text: a blank caption is Null or blanks.
    captions({{2, QStringLiteral("   ")}, {3, QStringLiteral(" ")}, {5, QVariant()}, {15, QVariant()}, {21, QStringLiteral("  หมายเหตุ 5")}});
    const auto plan = PlanCaptions(rows());
    struct Expect {
        int label;
        const char* box;
        bool enabled;
        QString caption;
    };
    // Label and box numbers do not run in step: label 3 belongs to Text(5) and label 5 to Text(6).
    // A box out of use gets an empty caption even where the stored one is several blanks.
    const std::vector<Expect> boxes = {
        {0, "Text(0)", true, "cap"},     {1, "Text(1)", true, "cap"},   {2, "Text(2)", false, ""},
        {3, "Text(5)", false, ""},       {4, "Text(4)", true, "cap"},   {5, "Text(6)", false, ""},
        {6, "Ed(0)", true, "cap"},       {7, "Ed(1)", true, "cap"},     {8, "Ed(2)", true, "cap"},
        {9, "Text(11)", true, "cap"},    {10, "Text(12)", true, "cap"}, {11, "Text(13)", true, "cap"},
        {12, "Text(14)", true, "cap"},   {13, "Text(15)", true, QStringLiteral("  หมายเหตุ 5")},
        {14, "Text(16)", true, "cap"},   {15, "Text(17)", true, "cap"}, {16, "Text(18)", true, "cap"},
    };
    // The sizes have to agree before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(plan.boxes.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(plan.boxes[i].label, boxes[i].label);
        EXPECT_EQ(plan.boxes[i].box, QString::fromLatin1(boxes[i].box));
        EXPECT_EQ(plan.boxes[i].enabled, boxes[i].enabled) << boxes[i].box;
        EXPECT_EQ(plan.boxes[i].caption, boxes[i].caption) << boxes[i].box;
    }
    // Headers: slot 05 heads the split-size column 5; slot 15 the unit column; the blank
    // ones show one blank (or their own blanks), and column 3 is never touched.
    const std::vector<std::pair<int, QString>> headers = {
        {0, "cap"}, {1, "cap"}, {2, "   "}, {4, "cap"}, {5, " "}, {6, "cap"}, {7, "cap"}, {8, "cap"}, {9, " "}};
    EXPECT_EQ(plan.headers, headers);
}

// Follows one record from the table to the boxes and back. Showing and saving take the same in-use
// rule: a box out of use is shown empty, and the save has to know that this emptiness is not
// something the user typed.
TEST_F(ExtRules, ShowClearAndStoreRoundTrips) {
    const qint64 id = record(QStringLiteral("PARA500"), QVariant(), QStringLiteral("25670101"), QStringLiteral("083000"));
    // Every item in use: the encodings into the boxes.
    EntryValues shown = ShowRecord(rowOf(id), AllInUse);
    EXPECT_EQ(shown["Text(0)"], QStringLiteral("PARA500"));
    EXPECT_EQ(shown["Text(1)"], QStringLiteral(" "));  // a Null name shows one blank
    EXPECT_EQ(shown["Text(2)"], QStringLiteral("1,500.00"));
    // Comes from dvantrelok, the stored count of 150, with the same two decimals as the
    // quantities.
    EXPECT_EQ(shown["Text(6)"], QStringLiteral("150.00"));
    // The stored 25670101 is rearranged to day, month and year with slashes. The year stays 2567,
    // so no calendar conversion takes place.
    EXPECT_EQ(shown["Ed(0)"], QStringLiteral("01/01/2567"));
    EXPECT_EQ(shown["Text(7)"], QStringLiteral("083000"));
    EXPECT_EQ(shown["Text(13)"], QStringLiteral("n3"));
    EXPECT_EQ(shown["Text(18)"], QStringLiteral("n8"));

    // Quantity, manufacture date and note 3 out of use: shown empty, kept on an edit-save.
    captions({{2, QVariant()}, {6, QStringLiteral(" ")}, {19, QVariant()}});
    const SlotInUse inUse = InUseFrom(rows());
    shown = ShowRecord(rowOf(id), inUse);
    EXPECT_EQ(shown["Text(2)"], QString());
    // An empty date box holds its input mask, not an empty text, and the save recognises the mask
    // as no date.
    EXPECT_EQ(shown["Ed(0)"], QStringLiteral("__/__/____"));
    EXPECT_EQ(shown["Text(13)"], QString());
    EXPECT_EQ(shown["Text(3)"], QStringLiteral("1,000.00"));  // no slot: always shown
    EXPECT_EQ(shown["Combo(9)"], QStringLiteral("เม็ด"));

    shown["Text(4)"] = QStringLiteral("LOT-2");
    shown["Text(11)"] = QString();
    shown["Ed(2)"] = QStringLiteral("__/__/____");
    // The time passed here differs from the stored 083000 on purpose: it shows that an edit
    // ignores the clock and that adding alone stamps it.
    SaveRecord(db(), shown, false, id, QTime(23, 59, 59), inUse);
    auto r = db().openRecordset(QStringLiteral("SELECT * FROM vantrelext WHERE rowid = ?"), {id});
    // The box map holds an empty text for the quantity, yet 1500 survives because its slot is out
    // of use. The manufacture date and note 3 below are kept by the same rule.
    EXPECT_EQ(r.value(QStringLiteral("dunit1")).toDouble(), 1500);      // kept
    EXPECT_EQ(r.value(QStringLiteral("dproduce")).toString(), QStringLiteral("25670101"));
    EXPECT_EQ(r.value(QStringLiteral("text03")).toString(), QStringLiteral("n3"));
    EXPECT_EQ(r.value(QStringLiteral("dlotno")).toString(), QStringLiteral("LOT-2"));
    EXPECT_EQ(r.value(QStringLiteral("text01")).toString(), QStringLiteral(" "));  // empty box: one blank
    // The mask loses its slashes like any date, which leaves eight underscores, as wide as a real
    // date.
    EXPECT_EQ(r.value(QStringLiteral("dexp")).toString(), QStringLiteral("________"));
    EXPECT_EQ(r.value(QStringLiteral("dtime")).toString(), QStringLiteral("083000"));  // kept on edit
    EXPECT_EQ(r.value(QStringLiteral("dunit2")).toDouble(), 1000);  // grouped text read back as its value
    // Columns the screen never writes stay.
    EXPECT_EQ(r.value(QStringLiteral("dexpand4")).toString(), QStringLiteral("keep4"));
    EXPECT_EQ(r.value(QStringLiteral("text09")).toString(), QStringLiteral("keep9"));
    EXPECT_EQ(r.value(QStringLiteral("num01")).toDouble(), 7);

    // An added record: the empty forms, the time stamped.
    EntryValues added = ClearedValues();
    EXPECT_EQ(added.count(QStringLiteral("Text(7)")), 0u);  // the time box is left alone
    added["Text(0)"] = QStringLiteral("B1");
    added["Text(2)"] = QStringLiteral("abc");
    // There is no row id to give for an added record; the new one is returned. With no earlier
    // value to keep, the items out of use are written in their empty forms: 0 for the quantity and
    // underscores for the manufacture date.
    const qint64 newId = SaveRecord(db(), added, true, std::nullopt, QTime(7, 5, 9), inUse);
    auto n = db().openRecordset(QStringLiteral("SELECT * FROM vantrelext WHERE rowid = ?"), {newId});
    // Hour, minute and second are padded to two digits each, so 7:05:09 becomes 070509 and times
    // sort correctly as text.
    EXPECT_EQ(n.value(QStringLiteral("dtime")).toString(), QStringLiteral("070509"));
    EXPECT_EQ(n.value(QStringLiteral("dunit1")).toDouble(), 0);
    EXPECT_EQ(n.value(QStringLiteral("dproduce")).toString(), QStringLiteral("________"));
    EXPECT_EQ(n.value(QStringLiteral("dname")).toString(), QStringLiteral(" "));
    // A column the screen does not write stays Null on an added record, unlike the empty boxes,
    // which are stored as one blank.
    EXPECT_TRUE(vw::isNull(n.value(QStringLiteral("text09"))));

    // A refused write changes nothing; a record gone is said so.
    added["Text(4)"] = QString(51, u'x');  // dlotno holds 50
    const int before = scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt();
    EXPECT_THROW(SaveRecord(db(), added, true, std::nullopt, QTime(1, 0), inUse), vw::Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(), before);
    // The lot is still one character too long here, yet the error is 3021, no current record: a
    // missing row is reported ahead of a value that does not fit.
    EXPECT_EQ(vwtest::errorOf([&] { SaveRecord(db(), added, false, 999999, QTime(), inUse); }), 3021);
    DeleteRecord(db(), newId);
    // Deleting the same id twice raises the error too, so a record already removed elsewhere is
    // not passed over in silence.
    EXPECT_EQ(vwtest::errorOf([&] { DeleteRecord(db(), newId); }), 3021);
}

// The codes and names hold the characters with a meaning in a LIKE pattern or an SQL text:
// percent, underscore, backslash and quote. The rows are added out of date order so that the
// sorting shows.
TEST_F(ExtRules, SearchesTakeEveryCharacterLiterally) {
    record(QStringLiteral("A%1"), QStringLiteral("ยา_หนึ่ง"), QStringLiteral("25670103"), QStringLiteral("090000"));
    record(QStringLiteral("a%2"), QStringLiteral("ยาสอง"), QStringLiteral("25670101"), QStringLiteral("100000"));
    record(QStringLiteral("AB1"), QStringLiteral("ยา_สาม"), QStringLiteral("25670101"), QStringLiteral("080000"));
    record(QStringLiteral("A_1"), QStringLiteral("ยา'สี่"), QStringLiteral("25670102"), QStringLiteral("080000"));
    record(QStringLiteral("A\\1"), QStringLiteral("ยาห้า"), QStringLiteral("25670105"), QStringLiteral("080000"));
    struct Case {
        int index;
        QString typed;
        QStringList codes;  // by manufacture date, then time
    };
    // Read as a wildcard, "A%" would list all five records; taken literally it finds two. Letter
    // case is ignored, so "A" also finds a%2. AB1 precedes a%2 because they share a manufacture
    // date and 080000 comes before 100000. An empty text lists every record.
    const std::vector<Case> cases = {
        {2, "A%", {"a%2", "A%1"}},
        {2, "a_", {"A_1"}},
        {2, "A\\", {"A\\1"}},
        {2, "A", {"AB1", "a%2", "A_1", "A%1", "A\\1"}},
        {2, "", {"AB1", "a%2", "A_1", "A%1", "A\\1"}},
        {2, "Z", {}},
        {3, "ยา_", {"AB1", "A%1"}},
        {3, "ยา'", {"A_1"}},
    };
    for (const Case& c : cases) {
        // The statement and its parameters belong together and have to be passed on as a pair.
        const ListQuery q = RecordSearch(c.index, c.typed);
        EXPECT_EQ(codesOf(db().openRecordset(q.sql, q.params)), c.codes) << c.typed.toStdString();
    }
    // The full listing: by packing date, then time.
    sql(QStringLiteral("UPDATE vantrelext SET dpack = '25660101' WHERE dcode = 'A\\1'"));
    // This record has the latest manufacture date of the five, so it can come first only if the
    // listing goes by packing date.
    EXPECT_EQ(codesOf(db().openRecordset(ListSql())).first(), QStringLiteral("A\\1"));
    // The drug search is the first screen's: literal too.
    addDrug(QStringLiteral("X%9"), QString(), QStringLiteral(" "), QStringLiteral(" "));
    // This code would also match if the percent sign in the search below were a wildcard.
    addDrug(QStringLiteral("XA9"), QString(), QStringLiteral(" "), QStringLiteral(" "));
    const ListQuery d = DrugSearch(0, QStringLiteral("x%"));
    EXPECT_EQ(codesOf(db().openRecordset(d.sql, d.params)), QStringList{QStringLiteral("X%9")});
}

// The number boxes read with two decimals; what vantrelext cannot store as typed is said when
// the box is left and refused at the save.
TEST_F(ExtRules, NumbersTheRecordCannotHoldAreSaidAndRefused) {
    using vw::repack::LeaveNumberBox;
    // The three boxes the pack count is worked out from: 2 times 1,000 divided by 10 gives 200.
    // Leaving one of them returns its reformatted text, the new count and a message.
    EntryValues v{{"Text(2)", "2"}, {"Text(3)", "1,000.00"}, {"Text(5)", "10"}};
    auto left = LeaveNumberBox(db(), ExtNumbers(), 2, v);
    EXPECT_EQ(left.boxText, QStringLiteral("2.00"));
    EXPECT_EQ(left.packs, QStringLiteral("200"));
    EXPECT_TRUE(left.message.isEmpty());
    v["Text(2)"] = QStringLiteral("1234.567");
    // The third decimal is rounded, not cut: 1234.567 becomes 1,234.57.
    EXPECT_EQ(LeaveNumberBox(db(), ExtNumbers(), 2, v).boxText, QStringLiteral("1,234.57"));
    v["Text(2)"] = QStringLiteral("99999999999999999999");
    left = LeaveNumberBox(db(), ExtNumbers(), 2, v);
    // A refused number gives neither a box text nor a count, so the caller has nothing to
    // overwrite the user's typing with. The message names the item and quotes what was typed.
    EXPECT_FALSE(left.boxText.has_value());
    EXPECT_FALSE(left.packs.has_value());
    EXPECT_TRUE(left.message.startsWith(QStringLiteral("จำนวน \"99999999999999999999\": มีตัวเลขเกิน 15 หลัก")))
        << left.message.toStdString();
    // The two decimals this screen keeps count among the fifteen digits.
    v["Text(2)"] = QStringLiteral("12345678901234.56");
    // Fourteen whole digits and two decimals make sixteen, one too many.
    EXPECT_FALSE(LeaveNumberBox(db(), ExtNumbers(), 2, v).message.isEmpty());
    v["Text(2)"] = QStringLiteral("1234567890123.456");
    // Thirteen whole digits and the two decimals kept make fifteen, which just fits. The third
    // typed decimal is rounded away and does not count.
    EXPECT_EQ(LeaveNumberBox(db(), ExtNumbers(), 2, v).boxText, QStringLiteral("1,234,567,890,123.46"));

    EntryValues added = ClearedValues();
    added["Text(0)"] = QStringLiteral("B1");
    added["Text(2)"] = QStringLiteral("99999999999999999999");
    QString why;
    // The save makes the same check again, so a number refused on leaving its box cannot reach the
    // table by saving anyway. Every item is in use here, since one out of use would not be read
    // from its box.
    EXPECT_EQ(vwtest::errorOf([&] { SaveRecord(db(), added, true, std::nullopt, QTime(1, 0), AllInUse); }, &why),
              vw::err::InvalidPropertyValue);
    EXPECT_TRUE(why.startsWith(QStringLiteral("จำนวน"))) << why.toStdString();
    // The quantity is put right first, so that the next refusal can come only from the pack count.
    // 200,000 is far below fifteen digits; what refuses it is the range its column can hold.
    added["Text(2)"] = QStringLiteral("2");
    added["Text(6)"] = QStringLiteral("200,000");
    EXPECT_EQ(vwtest::errorOf([&] { SaveRecord(db(), added, true, std::nullopt, QTime(1, 0), AllInUse); }, &why),
              vw::err::InvalidPropertyValue);
    EXPECT_TRUE(why.startsWith(QStringLiteral("แบ่งได้ \"200,000\""))) << why.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM vantrelext")).toInt(), 0);
}

// The whole set of buttons is compared, so a number missing from it is checked as being off. The
// list is closed while a record is added and open while one is edited.
TEST(ExtStates, TheStateTable) {
    struct Case {
        State state;
        std::set<int> on;
        bool frame, list;
    };
    for (const Case& c : {Case{State::Browse, {1, 5}, false, true}, Case{State::Add, {3, 4}, true, false},
                          Case{State::Edit, {2, 3, 4, 6}, true, true}}) {
        EXPECT_EQ(StateOf(c.state).buttonsOn, c.on);
        EXPECT_EQ(StateOf(c.state).entryFrame, c.frame);
        EXPECT_EQ(StateOf(c.state).list, c.list);
    }
}

TEST(ExtQuantities, PacksAndSheets) {
    struct Packs {
        const char *q, *c, *s;
        std::optional<QString> packs;
    };
    // The count is quantity times contents over split size, rounded to the nearest whole: 250 / 3
    // gives 83, and 99.99 / 5 = 19.998 gives 20. An empty or zero split size, or a text that is no
    // number, gives no count instead of an error.
    for (const Packs& p : std::vector<Packs>{{"2", "1,000.00", "10", "200"},
                                             {"2.5", "100", "3", "83"},
                                             {"99.99", "1", "5", "20"},
                                             {"2", "1000", "", std::nullopt},
                                             {"2", "1000", "0", std::nullopt},
                                             {"abc", "1000", "10", std::nullopt}})
        EXPECT_EQ(PacksObtained(QString::fromUtf8(p.q), QString::fromUtf8(p.c), QString::fromUtf8(p.s)), p.packs)
            << p.q << " " << p.c << " " << p.s;

    struct Sheets {
        const char* packs;
        qint16 perSheet, sheets;
    };
    // Sheets are packs over labels per sheet plus one, with halves rounded to the even number: 9 /
    // 6 + 1 = 2.5 gives 2, but 15 / 6 + 1 = 3.5 gives 4. A text that is no number counts as 0
    // packs and gives 1. Negative packs pass through as a negative count.
    for (const Sheets& s : std::vector<Sheets>{{"12", 6, 3}, {"9", 6, 2}, {"3", 6, 2}, {"15", 6, 4}, {"1", 1, 2},
                                               {"10", 4, 4}, {"", 6, 1}, {"abc", 6, 1}, {"12.5", 6, 3},
                                               {"1,200.00", 6, 201}, {"-30", 6, -4}})
        EXPECT_EQ(SheetCount(QString::fromUtf8(s.packs), s.perSheet), s.sheets) << s.packs;
    // Unlike the pack count, a zero divisor here raises an error, number 11.
    EXPECT_EQ(vwtest::errorOf([] { SheetCount(QStringLiteral("12"), 0); }), 11);
    // 200000 / 1 + 1 is past 32767, the most a qint16 holds, so the overflow is raised and no
    // wrapped count is returned.
    EXPECT_EQ(vwtest::errorOf([] { SheetCount(QStringLiteral("200000"), 1); }), 6);
}

TEST(ExtCodes, TheStickerCodeChoice) {
    struct Case {
        const char* setting;
        // Three cases are kept apart: no drug row at all, a row whose code is Null, and a row with
        // a text.
        std::optional<QVariant> own;  // none: no drug row
        const char* after;
    };
    // The setting has to be exactly a capital Y; otherwise the current code stays. With Y, a drug
    // that has a code uses it with its blanks untouched, a Null or blank one falls back to the
    // default 0001, and a missing drug row keeps the current code.
    for (const Case& c : std::vector<Case>{{"Y", QVariant(QStringLiteral("0007")), "0007"},
                                           {"Y", QVariant(QStringLiteral(" ")), "0001"},
                                           {"Y", QVariant(), "0001"},
                                           {"Y", QVariant(QStringLiteral(" 0008 ")), " 0008 "},
                                           {"Y", std::nullopt, "CUR"},
                                           {"y", QVariant(QStringLiteral("0007")), "CUR"},
                                           {"N", QVariant(QStringLiteral("0007")), "CUR"},
                                           {"", QVariant(QStringLiteral("0007")), "CUR"}})
        EXPECT_EQ(ChooseStickerCode(QString::fromUtf8(c.setting), c.own, QStringLiteral("0001"), QStringLiteral("CUR")),
                  QString::fromUtf8(c.after))
            << c.setting;
}

TEST(ExtPanel, PlacementByVariantAndSheet) {
    using vw::sticker_print::OutputRoad;
    struct Case {
        const char* own;
        OutputRoad road;
        std::optional<double> type;
        // A none means the plan gives no value for that measure, which is different from placing
        // the panel at 0.
        std::optional<double> left, top, height;
        bool chooser;
    };
    const auto none = std::nullopt;
    // Here " n" and "y" work like N and Y, and an empty setting like N, whereas the sticker code
    // choice takes a capital Y alone. For sheet type 11 with the preview, top and height depend on
    // the setting: 1900 and 1229.7 without the chooser, 1230 and 1900 with it.
    for (const Case& c : std::vector<Case>{
             {"N", OutputRoad::PanelWithPreview, none, none, none, none, false},
             {"", OutputRoad::PanelWithPreview, 3, 3540, 1890, 1230, false},
             {" n", OutputRoad::PanelWithPreview, 11, 2925, 1900, 1229.7, false},
             {"Y", OutputRoad::PanelWithPreview, none, none, none, none, true},
             {"y", OutputRoad::PanelWithPreview, 10, 3540, 1305, 1830, true},
             {"Y", OutputRoad::PanelWithPreview, 11, none, 1230, 1900, true},
             {"N", OutputRoad::PanelWithoutPreview, 3, none, 3135, 1245, false},
             {"Y", OutputRoad::PanelWithoutPreview, 11, none, 3135, 1900, true}}) {
        vw::sticker_print::PrintSettings s;
        s.ownCodeSetting = QString::fromUtf8(c.own);
        const auto p = PlanPanel(s, c.road, c.type, 3);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->left, c.left);
        EXPECT_EQ(p->top, c.top);
        EXPECT_EQ(p->height, c.height);
        EXPECT_EQ(p->chooserShown, c.chooser);
        EXPECT_EQ(p->countText, QStringLiteral("3"));
    }
    vw::sticker_print::PrintSettings other;
    other.ownCodeSetting = QStringLiteral("X");
    // A setting that is neither yes, no nor empty gives no plan, so callers have to test the
    // result before using it.
    EXPECT_FALSE(PlanPanel(other, OutputRoad::PanelWithPreview, 3, 1));
    other.previewSetting = QStringLiteral("N");
    EXPECT_EQ(ReportDestination(other), 0);
    other.previewSetting = QStringLiteral("Y");
    EXPECT_EQ(ReportDestination(other), 1);
}

// One state and one set of boxes serve all the steps below, and each step starts from what the one
// before left in them. Their order therefore matters, as do the resets between them.
TEST_F(ExtRules, PrintBatchFromTheBoxes) {
    addDrug(QStringLiteral("OWN"), QStringLiteral("FOUR"), QStringLiteral("คำอธิบาย"), QStringLiteral("คำแนะนำ"));
    addSheet(QStringLiteral("FOUR"), 2);
    // A row left from an earlier batch, there to show that building a batch empties the table
    // first.
    addBatchRow({}, QStringLiteral("printpackext"));
    auto state = makeState(vw::sticker_print::Host::RepackExt, QStringLiteral("0001"));
    vw::sticker_print::PrintSettings s;
    s.ownCodeSetting = QStringLiteral("Y");
    s.defaultCode = QStringLiteral("0001");
    EntryValues v = ClearedValues();
    v["Text(0)"] = QStringLiteral("OWN");
    v["Text(7)"] = QStringLiteral("101010");
    v["Text(2)"] = QStringLiteral("1,234.567");
    v["Text(6)"] = QStringLiteral("10");  // 10 / 4 + 1 = 3.5: four sheets
    v["Ed(0)"] = QStringLiteral("05/03/2567");
    v["Text(18)"] = QStringLiteral("note 8");
    // The chosen code is returned and also written into the state, so the state has changed for
    // whatever uses it next.
    const ExtBatch b = BuildPrintBatch(*state, v, s);
    EXPECT_EQ(b.stickerCode, QStringLiteral("FOUR"));
    EXPECT_EQ(state->stickerCode, QStringLiteral("FOUR"));
    EXPECT_EQ(b.sheetCount, 4);
    EXPECT_EQ(b.rowsWritten, 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt(), 4);  // the old row is gone
    // Joins the columns of each row to show that all the rows are alike. In SQLite a Null makes
    // the whole joined text Null and count(DISTINCT) skips it, so only columns the batch fills can
    // be listed; with text09 added the count would be 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT dcode || dtime || dunit1 || dproduce || dpack || "
                                    "dexpand2 || dexpand3 || text08) FROM printpackext"))
                  .toInt(),
              1);
    // Since the rows are alike, reading the first one is enough.
    auto r = db().openRecordset(QStringLiteral("printpackext"));
    EXPECT_EQ(r.value(QStringLiteral("dtime")).toString(), QStringLiteral("101010"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("dunit1")).toDouble(), 1234.57);
    // The day and month differ here, which proves their order: 05/03/2567 is stored as 25670305.
    EXPECT_EQ(r.value(QStringLiteral("dproduce")).toString(), QStringLiteral("25670305"));
    EXPECT_EQ(r.value(QStringLiteral("dpack")).toString(), QStringLiteral("________"));
    EXPECT_EQ(r.value(QStringLiteral("dname")).toString(), QStringLiteral(" "));
    EXPECT_EQ(r.value(QStringLiteral("dexpand2")).toString(), QStringLiteral("คำอธิบาย"));
    EXPECT_EQ(r.value(QStringLiteral("dexpand3")).toString(), QStringLiteral("คำแนะนำ"));
    EXPECT_EQ(r.value(QStringLiteral("text08")).toString(), QStringLiteral("note 8"));
    EXPECT_TRUE(vw::isNull(r.value(QStringLiteral("text09"))));
    EXPECT_EQ(sink.count(), 0);

    // Packs past the sheets a batch can count: said in Thai, the batch left whole.
    v["Text(6)"] = QStringLiteral("1,000,000,000");
    QString why;
    EXPECT_EQ(vwtest::errorOf([&] { BuildPrintBatch(*state, v, s); }, &why), vw::err::Overflow);
    EXPECT_EQ(why, vw::numberedText(vw::sticker_print::tooManySheetsMessage(), vw::err::Overflow));
    EXPECT_EQ(sink.count(), 0);
    // The four rows of the earlier batch remain, so the sheets are counted before the table is
    // emptied.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt(), 4);

    // A number the batch cannot hold as typed is refused before the batch is emptied.
    v["Text(6)"] = QStringLiteral("10");
    v["Text(3)"] = QStringLiteral("99999999999999999999");
    EXPECT_EQ(vwtest::errorOf([&] { BuildPrintBatch(*state, v, s); }, &why), vw::err::InvalidPropertyValue);
    EXPECT_TRUE(why.startsWith(QStringLiteral("ต่อหน่วยใหญ่ \"99999999999999999999\""))) << why.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt(), 4);
    v["Text(3)"] = QString();

    // A count below 1 leaves an empty batch, without a message.
    v["Text(6)"] = QStringLiteral("-30");
    // -30 / 4 + 1 is -6.5, which is below 1. This is no error: the old rows are still removed and
    // none are written.
    EXPECT_EQ(BuildPrintBatch(*state, v, s).rowsWritten, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt(), 0);

    // A code with a custom sheet of 0 across: the division is reported, no rows.
    sql(QStringLiteral("UPDATE pharm SET dexpand1 = 'ZERO' WHERE dcode = 'OWN'"));
    addSheet(QStringLiteral("ZERO"), 11, {100, 100, 0, 2, 40, 20, 0, 0, 0, 0});
    v["Text(6)"] = QStringLiteral("12");
    // Here the division by zero goes to the message sink and the batch returns with 0 sheets;
    // calling SheetCount directly with 0 raises the error to the caller.
    EXPECT_EQ(BuildPrintBatch(*state, v, s).sheetCount, 0);
    EXPECT_EQ(sink.count(), 1);
    // Cleared so that the count of 1 further down is the missing drug's own message.
    sink.clear();

    // A drug the list lacks: one message, no description, the code kept.
    state->stickerCode = QStringLiteral("0001");
    v["Text(0)"] = QStringLiteral("GONE");
    const ExtBatch g = BuildPrintBatch(*state, v, s);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(g.stickerCode, QStringLiteral("0001"));
    EXPECT_TRUE(vw::isNull(scalar(QStringLiteral("SELECT dexpand2 FROM printpackext LIMIT 1"))));
}

TEST_F(ExtRules, WidenedBatchColumnsOnAnOldDatabase) {
    // Fifty Thai letters take three bytes each in UTF-8, so this also shows that the column's size
    // counts characters and not bytes.
    const QString desc = QString(50, u'ก');
    addDrug(QStringLiteral("LONG"), QString(), desc, QStringLiteral("advice ") + QString(43, u'a'));
    addBatchRow({}, QStringLiteral("printpackext"));
    sql(QStringLiteral("UPDATE printpackext SET dexpand2 = 'kept', dexpand3 = 'kept too'"));
    // Asks for the table's definition at each call, so it gives the size as it is now, before or
    // after the widening.
    auto sizeOf = [&](const char* f) { return db().tableDef(QStringLiteral("printpackext")).field(QString::fromLatin1(f)).size; };
    ASSERT_EQ(sizeOf("dexpand2"), 20);  // as the old start-up made it
    // The settings passed with this state are the default ones, so the drug's own code is not
    // looked for and 0001 stays in use.
    auto state = makeState(vw::sticker_print::Host::RepackExt, QStringLiteral("0001"));
    EntryValues v = ClearedValues();
    v["Text(0)"] = QStringLiteral("LONG");
    v["Text(7)"] = QStringLiteral("080000");
    v["Text(6)"] = QStringLiteral("1");
    // Before the widening a long description is cut, never a failed batch.
    BuildPrintBatch(*state, v, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT dexpand2 FROM printpackext")).toString(), desc.left(20));
    // Short known texts replace the batch's row, so that the check after the widening can tell
    // whether the stored values were carried over.
    sql(QStringLiteral("UPDATE printpackext SET dexpand2 = 'kept', dexpand3 = 'kept too'"));

    // Takes the database's path and not the open connection, so the sizes read next also show that
    // the test's own connection sees the change.
    Vantrel_Module::WidenPrintBatchExtFields(dbPath());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sizeOf("dexpand2"), 50);
    EXPECT_EQ(sizeOf("dexpand3"), 50);
    EXPECT_EQ(scalar(QStringLiteral("SELECT dexpand2 || '/' || dexpand3 FROM printpackext")).toString(),
              QStringLiteral("kept/kept too"));
    Vantrel_Module::WidenPrintBatchExtFields(dbPath());  // a second start-up changes nothing
    EXPECT_EQ(sizeOf("dexpand2"), 50);

    // The same boxes and state as before the widening; the description now arrives whole, which
    // leaves the column size as the one cause of the earlier cut.
    BuildPrintBatch(*state, v, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT dexpand2 FROM printpackext")).toString(), desc);
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(dexpand3) FROM printpackext")).toInt(), 50);
}

TEST_F(ExtRules, TheListsOrdersAndSearchesGetTheirIndexes) {
    // The result is the number of indexes created by this call: four at first, and none when they
    // already exist, so it can be called again at no cost to the table.
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(db()), 4);
    EXPECT_EQ(Vantrel_Module::EnsureSearchIndexes(db()), 0);
    // The full listing reads its order from an index instead of sorting every record.
    QStringList plan;
    // SQLite answers with one row for each step of its plan, and the steps are joined into one
    // text to search.
    auto rs = db().openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + ListSql());
    for (; !rs.eof(); rs.moveNext()) plan << rs.value(QStringLiteral("detail")).toString();
    EXPECT_TRUE(plan.join(u'|').contains(QStringLiteral("vantrelext_dpack"))) << plan.join(u'|').toStdString();
    // SQLite names a temporary B-tree in the plan when it has to sort the rows itself. Its absence
    // matters as well as the index name, since an index can be used for part of the order with a
    // sort still to follow.
    EXPECT_FALSE(plan.join(u'|').contains(QStringLiteral("TEMP B-TREE"))) << plan.join(u'|').toStdString();
}
