#pragma once

#include "drug_list.h"
#include "platform/forms/toolbar.h"

#include <optional>

// What each command of the drug form does to the data and which state follows, apart from
// the window: the form shows an outcome, it decides nothing itself.
namespace vw::drug_master {

using vw::forms::EntryState;

enum class ListAfter {
    Unchanged,
    ShowAdded,  // the rows grew: the list shows the new drug at its end, in no new order
    Requery,    // the list read again by its record source
};

enum class FocusTo { Stay, Code, Name };

struct Outcome {
    std::optional<EntryState> next;  // nothing: the state stays as it is
    QString message;                 // shown before anything else, when not empty
    ListAfter list = ListAfter::Unchanged;
    bool clearBoxes = false;  // every entry box but the shelf life emptied
    bool gridOn = false;      // the grid usable again in the state that stays
    FocusTo focus = FocusTo::Stay;
};

// The browse, add and edit states of the drug form and the drug they act on. Save and
// delete act on the drug that was picked, held by its row id, whatever a search or an
// activation has made current in the list since.
class DrugEntry {
public:
    EntryState state() const { return state_; }
    bool addingNew() const { return addingNew_; }
    std::optional<qint64> pickedRow() const { return picked_; }

    // A row of the list picked: the edit state of that drug.
    Outcome pick(qint64 rowId);
    // The add state; nothing is written until save.
    Outcome add();
    // Adds (through the list's own rows) or saves the drug in the boxes. An empty code and a
    // code another drug already has are refused; so is what the database refuses, which
    // keeps the state and the typed values.
    Outcome save(const db::Database& db, db::Recordset list, const DrugBoxes& boxes);
    Outcome cancel();
    // The answer to the delete question.
    Outcome remove(bool confirmed, const db::Database& db);

private:
    EntryState state_ = EntryState::Browse;
    bool addingNew_ = false;
    std::optional<qint64> picked_;
};

// The question a delete asks first.
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบรายการนี้");

}  // namespace vw::drug_master
