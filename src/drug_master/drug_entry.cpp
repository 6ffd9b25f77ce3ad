#include "drug_entry.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"

namespace vw::drug_master {

namespace {

Outcome moveTo(EntryState next, ListAfter list = ListAfter::Unchanged, bool clear = false) {
    Outcome o;
    o.next = next;
    o.list = list;
    o.clearBoxes = clear;
    return o;
}

Outcome refuse(const QString& message, FocusTo focus = FocusTo::Stay) {
    Outcome o;
    o.message = message;
    o.focus = focus;
    return o;
}

}  // namespace

Outcome DrugEntry::pick(qint64 rowId) {
    picked_ = rowId;
    addingNew_ = false;
    state_ = EntryState::Edit;
    Outcome o = moveTo(EntryState::Edit);
    o.focus = FocusTo::Name;
    return o;
}

Outcome DrugEntry::add() {
    addingNew_ = true;
    state_ = EntryState::Add;
    Outcome o = moveTo(EntryState::Add);
    o.focus = FocusTo::Code;
    return o;
}

Outcome DrugEntry::save(const db::Database& db, db::Recordset list, const DrugBoxes& boxes) {
    // Blanks count as a code; only an empty box is no code at all.
    if (boxes.code.isEmpty()) return refuse(kEmptyCodeMessage, FocusTo::Code);
    try {
        if (addingNew_) {
            // Every drug counts, whatever the list shows: each lookup takes the first match.
            if (FindDrugCode(db, boxes.code)) {
                state_ = EntryState::Browse;
                Outcome o = moveTo(EntryState::Browse, ListAfter::Unchanged, true);
                o.message = kDuplicateCodeMessage;
                return o;
            }
            AddDrug(list, boxes);
            state_ = EntryState::Browse;
            return moveTo(EntryState::Browse, ListAfter::ShowAdded, true);
        }
        if (!picked_) raiseObjectNotSet();
        // A code another drug has is refused; a drug that keeps its own code is always saved,
        // so that codes already shared (imported rows) can still be corrected one by one.
        if (FindDrugCode(db, boxes.code, picked_)) {
            const QVariant own = db.scalar(QStringLiteral("select dcode from pharm where rowid = ?1"), {*picked_});
            if (isNull(own) || own.toString() != boxes.code) return refuse(kDuplicateCodeMessage, FocusTo::Code);
        }
        SaveDrug(db, *picked_, boxes);
    } catch (const std::exception& e) {
        return refuse(WriteFailureMessage(e));
    }
    state_ = EntryState::Browse;
    return moveTo(EntryState::Browse, ListAfter::Requery, true);
}

Outcome DrugEntry::cancel() {
    state_ = EntryState::Browse;
    return moveTo(EntryState::Browse, ListAfter::Requery, true);
}

Outcome DrugEntry::remove(bool confirmed, const db::Database& db) {
    if (!confirmed) {
        // The drug stays in the boxes and another row may be picked.
        Outcome o;
        o.gridOn = true;
        return o;
    }
    state_ = EntryState::Browse;
    Outcome o = moveTo(EntryState::Browse, ListAfter::Requery, true);
    try {
        if (!picked_) raiseObjectNotSet();
        DeleteDrug(db, *picked_);
    } catch (const std::exception& e) {
        o.message = QStringLiteral("ลบข้อมูลยาไม่ได้: %1").arg(describe(e));
    }
    return o;
}

}  // namespace vw::drug_master
