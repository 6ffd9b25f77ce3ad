#pragma once

#include "platform/db/database.h"
#include "platform/db/paged_list.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The rules of the repack screen, apart from its window: the record list's statement and
// searches, the drug lookups, the entry boxes' conversions to and from a repack record, the
// packs and expiry calculations, the captions, and saving and deleting a record by its id.
namespace vw::repack {

// A list as one statement and its parameters, and the same list as a data control reads it
// by pages (its count from the indexes, only the rows shown).
struct ListQuery {
    QString sql;  // in the engine's dialect
    QVariantList params;
    vw::db::PagedQuery pages = {};
};

// The record list over every record, in id order (the screen's ListSql).
QString ListSql();
ListQuery RecordList();
// The record list's search: index 2 by drug code, 3 by drug name; rows whose column begins
// with the typed text, in id order. An empty text gives every record.
// Given the database, a prefix that most records share is run, as one statement, in one pass
// over the table in id order rather than through its index and a sort of nearly every row
// (read by pages, the list makes that choice from its own count).
ListQuery RecordSearch(int index, const QString& typed, const vw::db::Database* db = nullptr);
// The drug lookup's search: index 0 by code, 1 by name, ordered by that column.
ListQuery DrugSearch(int index, const QString& typed);

// ---- entry boxes and the record's columns ----

// The texts of the entry boxes by their names: "Text(0)" .. "Text(17)", "Ed(0)" .. "Ed(2)",
// "Combo(9)". A box not held reads as empty.
using EntryValues = std::map<QString, QString>;
QString boxText(const EntryValues& values, const QString& box);

// How a column moves between the record and its box.
enum class ColumnKind {
    Raw,     // shown and stored as it stands; a Null cannot be shown (dcode, dtime)
    Text,    // one blank for Null or empty both ways
    Number,  // stored with two decimals ("0" when not a number), shown grouped
    Date,    // stored yyyymmdd as typed, shown dd/mm/yyyy ("__/__/____" when blank)
    Id,      // shown as a whole number, never stored
};
struct EntryColumn {
    const char* column;
    const char* box;
    ColumnKind kind;
};
// The columns in the order the record is shown; dtime and id are never stored from a box.
const std::vector<EntryColumn>& EntryColumns();

// The box text of a stored value. Raw and Date columns holding Null raise error 94.
QString ShownText(ColumnKind kind, const QVariant& stored);
// The value stored for a box text.
QVariant StoredValue(ColumnKind kind, const QString& boxText);

// The record's values as the boxes show them. A column that cannot be shown is reported
// and left out, so that its box keeps what it held.
EntryValues ShowRecord(const vw::db::Recordset& rs);
// Writes the boxes into the row rs has open for adding or editing; the creation time only
// when adding. Raises the first failure (the caller's transaction then writes nothing).
void StoreRecord(vw::db::Recordset& rs, const EntryValues& values, bool adding, const QTime& now);
QString CreationTimeText(const QTime& now);  // "hhmmss"

// The empty boxes of ClearEntryFields: every entry box but the creation time and the id.
EntryValues ClearedValues();

// ---- the drug master ----

struct DrugFill {
    QString name, count, unit, split;  // Text(1), Text(3), Combo(9), Text(5)
    QString days;                      // Text(9): the drug's own days, as the lookup list shows them
};
// The first drug whose code equals the typed code (without regard to case), as the typed-
// code autofill puts it into the boxes; none for an empty code or a code not in pharm.
std::optional<DrugFill> FindDrug(const vw::db::Database& db, const QString& code);
// What the typed-code autofill puts into the drug's boxes: the drug of that code, or every
// box empty when no drug has it, so that no other drug's data stay beside the code. None for
// an empty code: the boxes keep what they hold.
std::optional<DrugFill> TypedCodeFill(const vw::db::Database& db, const QString& code);
bool DrugExists(const vw::db::Database& db, const QVariant& code);

// ---- calculations while the user moves through the boxes ----

// The number boxes: Text(2), Text(3), Text(5), Text(6), Text(9) and the print panel's Text(10).
bool IsNumberBox(int index);
// Entering one: a plain whole number ("0" for no number). A number with more digits than
// the number texts keep stays as typed, so that what is refused is shown as it was typed.
QString NumberOnEnter(const QString& text);
// Leaving Text(2), Text(3), Text(5) or Text(6): a grouped whole number ("" for no number),
// a number past the number texts as typed.
bool IsGroupedOnLeave(int index);
QString NumberOnLeave(const QString& text);
// Packs obtained = quantity x count / split, as a plain whole number; none unless all three
// are above 0.
std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split);
// How a screen reads the three boxes and rounds the packs: the decimals each box is read
// with, and whether the result is cut to its whole part after two decimals (else rounded).
struct PacksRule {
    qint16 quantityDecimals = 0, countDecimals = 2, splitDecimals = 0;
    bool wholePartOfTwoDecimals = false;
};
std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split,
                                     const PacksRule& rule);

// The expiry settings of the constant row.
struct ExpirySettings {
    QVariant autocal;  // 0: from the manufacture date, 1: from the packing date
    QVariant produce;  // days from the manufacture date
    QVariant pack;     // days from the packing date
};
// Which date box starts the expiry: 0, 1, or none.
std::optional<int> ExpiryTrigger(const QVariant& autocal);
// The number at the start of a text, as the days and the dates are read ("1,095" is 1).
double LeadingNumber(const QString& text);

struct ExpiryOutcome {
    enum Kind {
        Nothing,     // not the trigger box: no change
        NeedDate,    // the trigger is empty: "กรุณาใส่วันที่ด้วย" and a Tab
        NoSuchDate,  // any box holding a date that does not exist or is typed in part: said
        Failed,      // reported; the expiry box keeps its text
        Expiry,      // the expiry box gets text
    } kind = Nothing;
    QString text;     // Expiry: dd/mm/yyyy in the Buddhist era
    QString failure;  // NoSuchDate, Failed: the message
};
// Leaving date box `index` with `dateText`, the days box reading `daysText`. Only a real
// calendar date starts an expiry: a date that cannot be read is said as the save says it,
// never counted from the zero date. Days that are no number or below 0, the box's or the
// settings', fail with the message naming their box.
ExpiryOutcome ComputeExpiry(int index, const QString& dateText, const QString& daysText,
                            const ExpirySettings& settings);
// A Christian-calendar date plus days, written with the Buddhist-era year.
QString ExpiryText(const QDate& start, qint64 days);

inline constexpr const char16_t* kNeedDateMessage = u"กรุณาใส่วันที่ด้วย";

// ---- captions ----

struct CaptionPlan {
    struct Box {
        int label;        // Label1(label)
        QString box;      // the entry box it governs, or empty
        QString caption;  // what the label shows
        bool enabled;     // the box switched on
    };
    std::vector<Box> boxes;                       // slots 00 to 10, then 19 to 22
    std::vector<std::pair<int, QString>> headers;  // list column, header
};
// A caption that is Null, empty or only blanks.
bool IsBlankCaption(const QVariant& caption);
// What the caption row's ExpText00 .. ExpText24 make of the labels, boxes and headers.
CaptionPlan PlanCaptions(const std::function<QVariant(int slot)>& caption);
// One caption slot of a screen: the label it names (-1: none), the box it switches (none:
// nullptr) and the list column whose header it gives (-1: none).
struct CaptionSlotUse {
    int slot, label;
    const char* box;
    int column;
};
CaptionPlan PlanCaptions(const std::vector<CaptionSlotUse>& slotUses, const std::function<QVariant(int slot)>& caption);

// ---- toolbar states ----

// The browse, add and edit states of both repack screens: the toolbar buttons on (every
// other off), and whether the entry frame and the list take input.
enum class State { Browse, Add, Edit };
struct StateRow {
    std::set<int> buttonsOn;
    bool entryFrame;
    bool list;
};
const StateRow& StateOf(State state);

// ---- the record's commands ----

// What the screen holds between commands: whether a record is being added, the record
// picked from the list, the list's query and the entry boxes' texts. The print command
// reads the picked record and the boxes from here.
class RepackSession {
public:
    bool AddingNew = false;
    std::optional<qint64> pickedId;  // the record the edit state works on
    ListQuery list = RecordList();
    EntryValues values;

    void setBox(const QString& box, const QString& text) { values[box] = text; }
    QString box(const QString& name) const { return boxText(values, name); }
};

// A dd/mm/yyyy text with the Buddhist-era year as a calendar date; none for 31/02, a month 13,
// a day or year typed in part.
std::optional<QDate> CalendarDate(const QString& dmyText);
// The message that refuses a date box's text: neither the empty mask nor a calendar date, so a
// sticker would print a date that does not exist. None when it can be stored.
std::optional<QString> RefusedDateText(const QString& dmyText);
// Raises the first refused date of those boxes, before anything is written.
void RefuseImpossibleDates(const EntryValues& values, const std::vector<QString>& dateBoxes);

// ---- what the number boxes may hold ----

// The item a message names for number box Text(index): 2 quantity, 3 count per large unit,
// 5 split size, 6 packs obtained; and the column each is stored in.
QString NumberBoxItem(int index);
QString NumberBoxColumn(int index);

// How a repack screen shows its number boxes once left and reads them for the packs; the
// table whose columns they must fit.
struct NumberBoxes {
    QString table;
    qint16 leaveDecimals = 0;  // a box left shows its number grouped, with these decimals
    PacksRule packs;
};
const NumberBoxes& RepackNumbers();  // this screen: vantrel, whole numbers

// Whether packs obtained of that text are more than one print batch counts in sheets (the
// limit the print command applies before it knows the sticker code).
bool PacksPastOneBatch(const QString& packsText);
// The message refusing the text of number box Text(index) of `table`: a number its column
// cannot store exactly once rounded to `decimals`, and for the packs box, packs past one
// print batch. None when it can be stored.
std::optional<QString> RefusedNumberBox(const vw::db::Database& db, const QString& table, int index,
                                        const QString& text, int decimals);

// Leaving Text(2), Text(3), Text(5) or Text(6), the boxes reading `values`.
struct NumberBoxLeft {
    QString message;                 // shown when not empty
    std::optional<QString> boxText;  // the box's new text; none: kept as typed
    std::optional<QString> packs;    // Text(6)'s new text, when the packs were computed
};
// A box refused keeps its text and computes nothing. Else it shows its number and, but for
// the packs box, the packs are computed when all three boxes are above 0; packs past one
// print batch still fill Text(6), with the message naming the box that was left when they
// change to such packs.
NumberBoxLeft LeaveNumberBox(const vw::db::Database& db, const NumberBoxes& rule, int index, const EntryValues& values);

// Raises the first number box (Text(2), Text(3), Text(5), Text(6)) that `table` cannot store
// exactly as the save writes it (two decimals), before anything is written.
void RefuseUnstorableNumbers(const vw::db::Database& db, const QString& table, const EntryValues& values);
// What a save refuses before anything is written: the numbers as above, packs past one print
// batch, and with `days` the days box Text(9) holding no number or a number below 0.
void RefuseUnstorableEntries(const vw::db::Database& db, const QString& table, const EntryValues& values, bool days);

// Adds a record, or writes the picked one, from the boxes, in one transaction: all columns
// or none. Returns the record's id. A picked record that is gone raises 3021.
qint64 SaveRecord(const vw::db::Database& db, const EntryValues& values, bool adding,
                  std::optional<qint64> pickedId, const QTime& now);
// Deletes the record of that id, in one transaction; 3021 when it is gone.
void DeleteRecord(const vw::db::Database& db, qint64 id);

}  // namespace vw::repack
