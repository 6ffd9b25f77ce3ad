/*
 * Keeps one connection and one current row over a record source and announces changes by signals,
 * so that views can follow. A refresh reads the source either whole into rs_ or by pages into
 * list_, and paged() picks between the two from then on; the position lives in the recordset in
 * the first case and in pos_ in the second. Moves emit aboutToChange before they touch the
 * position and end in setCurrentKnown. knownCount_ and knownRow_ hold what listeners were last
 * told, and comparing them with the live values shows which signal is due.
 */
#include "data_control.h"

#include "platform/core/error.h"
#include "platform/core/steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPair>
#include <QToolButton>
#include <algorithm>

namespace vw::forms {

DataControl::DataControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const char* glyphs[4] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QToolButton(this);
        buttons_[i]->setText(QString::fromLatin1(glyphs[i]));
        // Without focus of their own, the buttons can be clicked while a grid row is being typed
        // into and the keyboard stays in the grid.
        buttons_[i]->setFocusPolicy(Qt::NoFocus);
        buttons_[i]->setAutoRaise(false);
    }
    caption_ = new QLabel(this);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Sunken);
    caption_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(buttons_[0]);
    layout->addWidget(buttons_[1]);
    layout->addWidget(caption_, 1);
    layout->addWidget(buttons_[2]);
    layout->addWidget(buttons_[3]);
    // The guard makes a click on an empty list do nothing, where moveFirst itself would raise an
    // error.
    connect(buttons_[0], &QToolButton::clicked, this, [this] { step([this] { if (recordCount()) moveFirst(); }); });
    connect(buttons_[1], &QToolButton::clicked, this, [this] {
        step([this] { if (currentRow() > 0) movePrevious(); });
    });
    connect(buttons_[2], &QToolButton::clicked, this, [this] {
        // Stops on the last row: with 5 rows it acts on rows 0 to 3, while moveNext alone would
        // step from row 4 to no current row.
        step([this] { if (currentRow() >= 0 && currentRow() < recordCount() - 1) moveNext(); });
    });
    connect(buttons_[3], &QToolButton::clicked, this, [this] { step([this] { if (recordCount()) moveLast(); }); });
    // A data control serves its grids; it shows only where a screen shows it.
    setVisible(false);
    updateNavigator();
}

DataControl::~DataControl() {
    // The rows are closed before the connection they were read through.
    if (rs_.isSet()) rs_.close();
    if (list_.isSet()) list_.close();
    if (db_.isSet() && db_.isOpen()) db_.close();
}

void DataControl::setDatabaseName(const QString& path) { databaseName_ = path; }

void DataControl::setRecordSource(const QString& source, const QVariantList& params) {
    recordSource_ = source;
    params_ = params;
    // Without this, the next refresh would still prefer the earlier paged query to the new source.
    pages_.reset();
}

void DataControl::setRecordSource(const db::PagedQuery& pages) {
    // The statement and parameters are kept beside the query because refresh falls back to them
    // when the query cannot be paged.
    recordSource_ = pages.statement();
    params_ = pages.params();
    pages_ = pages;
}

void DataControl::setCaption(const QString& caption) { caption_->setText(caption); }
QString DataControl::caption() const { return caption_->text(); }

bool DataControl::isOpen() const { return paged() || (rs_.isSet() && rs_.isOpen()); }

db::Recordset DataControl::recordset() const {
    if (!isOpen()) raiseObjectNotSet();
    if (paged()) return list_.at(currentRow());
    return rs_;
}

int DataControl::recordCount() const {
    if (paged()) return list_.count();
    return isOpen() ? rs_.recordCount() : 0;
}

int DataControl::currentRow() const {
    // Both ends count as no row: with 10 rows, pos_ -1 and pos_ 10 each give -1.
    if (paged()) return pos_ >= 0 && pos_ < list_.count() ? pos_ : -1;
    return isOpen() ? rs_.absolutePosition() : -1;
}

// A paged list answers for itself, so the columns are known even when no row is current.
QStringList DataControl::fieldNames() const { return paged() ? list_.fieldNames() : recordset().fieldNames(); }

int DataControl::fieldIndex(const QString& name) const {
    return paged() ? list_.fieldIndex(name) : recordset().fieldIndex(name);
}

QVariant DataControl::valueAt(int row, int column) const {
    return paged() ? list_.valueAt(row, column) : recordset().valueAt(row, column);
}

bool DataControl::updatable() const { return !paged() && isOpen() && rs_.updatable(); }

qint64 DataControl::rowsFetched() const {
    if (list_.isSet()) return list_.rowsFetched();
    return rs_.isSet() ? rs_.rowsFetched() : 0;
}

void DataControl::requireWritable() const {
    if (paged()) db::raiseJet(db::jet::ReadOnly);
}

void DataControl::refresh(RowAfterRefresh after) {
    emit aboutToChange();
    QVariant keep;
    int keepRow = -1;
    // The record's identity and its row number are both noted before the old rows are closed; the
    // number is the fallback when the identity cannot be read or found again.
    if (after == RowAfterRefresh::Keep && isOpen()) {
        keepRow = currentRow();
        if (keepRow >= 0) {
            try {
                keep = paged() ? QVariant(list_.key(keepRow)) : rs_.bookmark();
            } catch (const Error&) {}
        }
    }
    // The members are emptied before the old rows are closed, so isOpen() is already false should
    // a close raise.
    db::Recordset old = rs_;
    rs_ = db::Recordset();
    if (old.isSet()) old.close();
    db::PagedList oldList = list_;
    list_ = db::PagedList();
    if (oldList.isSet()) oldList.close();
    try {
        // An open connection is reused as long as the path it was opened with is still the one
        // set.
        if (!db_.isSet() || !db_.isOpen() || openPath_ != databaseName_) {
            if (db_.isSet() && db_.isOpen()) db_.close();
            // Emptied first, so that a failed open leaves db_ unset and the next refresh tries to
            // open again.
            db_ = db::Database();
            db_ = db::Database::open(databaseName_);
            openPath_ = databaseName_;
        }
        if (pages_ && db::PagedList::pageable(db_, *pages_)) list_ = db::PagedList::open(db_, *pages_);
        else if (!recordSource_.trimmed().isEmpty()) rs_ = db_.openRecordset(recordSource_, params_);
    } catch (...) {
        // Listeners hear of the empty state before the error travels on, so bound views do not
        // keep showing rows that are closed.
        rs_ = db::Recordset();
        list_ = db::PagedList();
        knownCount_ = 0;
        knownRow_ = -1;
        emit reloaded();
        emit currentMoved(-1);
        updateNavigator();
        throw;
    }
    const int count = recordCount();
    pos_ = count > 0 ? 0 : -1;
    if (count > 0) {
        switch (after) {
        case RowAfterRefresh::First: break;
        case RowAfterRefresh::Last:
            if (paged()) pos_ = count - 1;
            else rs_.moveLast();
            break;
        case RowAfterRefresh::Keep: {
            bool found = false;
            if (keep.isValid()) {
                try {
                    if (paged()) {
                        const int at = list_.find(keep.toLongLong());
                        if (at >= 0) pos_ = at;
                        found = at >= 0;
                    } else {
                        rs_.setBookmark(keep);
                        found = true;
                    }
                } catch (const Error&) {
                }
            }
            // The record is gone, so its place is used, limited to the last row: row 7 with 5 rows
            // left becomes min(7, 4) = 4.
            if (!found && keepRow >= 0) {
                if (paged()) pos_ = std::min(keepRow, count - 1);
                else rs_.setAbsolutePosition(std::min(keepRow, count - 1));
            }
            break;
        }
        }
    }
    pinCurrent();
    // Recorded before the signals, so a slot that calls back into the control is compared with the
    // new state. The rows are announced before the position, since a view needs the rows to show
    // one as current.
    knownCount_ = recordCount();
    knownRow_ = currentRow();
    emit reloaded();
    emit currentMoved(knownRow_);
    updateNavigator();
}

// Read by pages, the current row's record is the one at its place now, however the rows
// around it change before they are shown; its page is the one shown first.
void DataControl::pinCurrent() {
    if (paged() && currentRow() >= 0) {
        try {
            // The result is not used; a failed read is ignored and pos_ stays as it was.
            list_.at(pos_);
        } catch (const Error&) {}
    }
}

void DataControl::setCurrentKnown() {
    pinCurrent();
    const int row = currentRow();
    // A move that ends on the row last announced emits nothing, though the buttons are still
    // brought up to date.
    if (row != knownRow_) {
        knownRow_ = row;
        emit currentMoved(row);
    }
    updateNavigator();
}

// Read by pages, the moves are the recordset's: past either end is no current row, and a
// move from there or in an empty list is error 3021.
void DataControl::moveFirst() {
    // Emitted first so that a grid can write its unfinished row while the old row is still
    // current.
    emit aboutToChange();
    if (!paged()) recordset().moveFirst();
    else if (recordCount() == 0) db::raiseJet(db::jet::NoCurrentRecord);
    else pos_ = 0;
    setCurrentKnown();
}

void DataControl::moveLast() {
    emit aboutToChange();
    if (!paged()) recordset().moveLast();
    else if (recordCount() == 0) db::raiseJet(db::jet::NoCurrentRecord);
    else pos_ = recordCount() - 1;
    setCurrentKnown();
}

void DataControl::moveNext() {
    emit aboutToChange();
    // From row 4 of 5 this gives pos_ 5, which is no current row; a second call raises. From -1 it
    // leads to row 0.
    if (!paged()) recordset().moveNext();
    else if (recordCount() == 0 || pos_ >= recordCount()) db::raiseJet(db::jet::NoCurrentRecord);
    else ++pos_;
    setCurrentKnown();
}

void DataControl::movePrevious() {
    emit aboutToChange();
    // The mirror of moveNext: pos_ 5 of 5 goes back to row 4, row 0 goes to -1, and a call from -1
    // raises.
    if (!paged()) recordset().movePrevious();
    else if (recordCount() == 0 || pos_ < 0) db::raiseJet(db::jet::NoCurrentRecord);
    else --pos_;
    setCurrentKnown();
}

void DataControl::moveTo(int row) {
    // Returns before aboutToChange, so asking for the row already current does not make a grid
    // write its unfinished edit.
    if (row == currentRow()) return;
    emit aboutToChange();
    if (!paged()) recordset().setAbsolutePosition(row);
    else if (row < 0 || row >= recordCount()) db::raiseJet(db::jet::NoCurrentRecord);
    else pos_ = row;
    setCurrentKnown();
}

void DataControl::addNew() {
    requireWritable();
    recordset().addNew();
}
void DataControl::edit() {
    requireWritable();
    recordset().edit();
}
void DataControl::cancelUpdate() {
    requireWritable();
    recordset().cancelUpdate();
}

void DataControl::update() {
    requireWritable();
    db::Recordset rs = recordset();
    // Mode and position are read before the write, which may change both.
    const bool adding = rs.editMode() == db::EditMode::Add;
    const int row = rs.absolutePosition();
    rs.update();
    if (adding) {
        const int count = rs.recordCount();
        // New rows are taken to be at the end: 10 known rows and 11 now give rowsAppended(10, 10).
        if (count > knownCount_) {
            const int first = knownCount_;
            knownCount_ = count;
            emit rowsAppended(first, count - 1);
        }
    } else if (row >= 0) {
        emit rowChanged(row);
    }
    setCurrentKnown();
}

void DataControl::deleteCurrent() {
    requireWritable();
    db::Recordset rs = recordset();
    const int row = rs.absolutePosition();
    rs.deleteCurrent();
    if (row >= 0) {
        knownCount_ = rs.recordCount();
        emit rowRemoved(row);
    }
    // -2 differs from -1 as well as from any row number, so setCurrentKnown emits currentMoved
    // even if another record now has the same number or none is left.
    knownRow_ = -2;  // the deleted row is no longer current
    setCurrentKnown();
}

void DataControl::writeRow(int row, const QList<QPair<QString, QVariant>>& values) {
    requireWritable();
    db::Recordset rs = recordset();
    const int back = rs.absolutePosition();
    // Used after success and failure alike: it abandons an unfinished edit, then returns to the
    // earlier row if that still exists.
    auto restore = [&] {
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        if (back >= 0 && back < rs.recordCount()) rs.setAbsolutePosition(back);
    };
    // No aboutToChange here, because a grid calls this method while answering that signal.
    try {
        if (row < 0) {
            rs.addNew();
        } else {
            rs.setAbsolutePosition(row);
            rs.edit();
        }
        for (const auto& [field, value] : values) {
            // Only empty text becomes Null; values of other types pass through unchanged.
            const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
            rs.setValue(field, empty ? QVariant() : value);
        }
        rs.update();
    } catch (...) {
        restore();
        throw;
    }
    // The position is put back before the signals, because slots ask for currentRow() while
    // handling them.
    restore();
    if (row < 0) {
        const int count = rs.recordCount();
        if (count > knownCount_) {
            const int first = knownCount_;
            knownCount_ = count;
            emit rowsAppended(first, count - 1);
        }
    } else {
        emit rowChanged(row);
    }
    setCurrentKnown();
}

void DataControl::sync() {
    const int count = recordCount();
    // Only the counts are compared. One row added and one deleted leave them equal, and
    // rowChanged(-1) then has the views read their rows again.
    if (count != knownCount_) {
        knownCount_ = count;
        knownRow_ = currentRow();
        emit reloaded();
        emit currentMoved(knownRow_);
    } else {
        if (count > 0) emit rowChanged(-1);
        setCurrentKnown();
    }
    updateNavigator();
}

void DataControl::updateNavigator() {
    const int row = currentRow();
    const int count = recordCount();
    // With rows but none current (row -1), first and last stay enabled as the ways back in, while
    // previous and next are off.
    buttons_[0]->setEnabled(count > 0 && row != 0);
    buttons_[1]->setEnabled(row > 0);
    buttons_[2]->setEnabled(row >= 0 && row < count - 1);
    buttons_[3]->setEnabled(count > 0 && row != count - 1);
}

}  // namespace vw::forms
