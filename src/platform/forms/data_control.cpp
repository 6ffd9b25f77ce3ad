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
    connect(buttons_[0], &QToolButton::clicked, this, [this] { step([this] { if (recordCount()) moveFirst(); }); });
    connect(buttons_[1], &QToolButton::clicked, this, [this] {
        step([this] { if (currentRow() > 0) movePrevious(); });
    });
    connect(buttons_[2], &QToolButton::clicked, this, [this] {
        step([this] { if (currentRow() >= 0 && currentRow() < recordCount() - 1) moveNext(); });
    });
    connect(buttons_[3], &QToolButton::clicked, this, [this] { step([this] { if (recordCount()) moveLast(); }); });
    // A data control serves its grids; it shows only where a screen shows it.
    setVisible(false);
    updateNavigator();
}

DataControl::~DataControl() {
    if (rs_.isSet()) rs_.close();
    if (db_.isSet() && db_.isOpen()) db_.close();
}

void DataControl::setDatabaseName(const QString& path) { databaseName_ = path; }

void DataControl::setRecordSource(const QString& source, const QVariantList& params) {
    recordSource_ = source;
    params_ = params;
}

void DataControl::setCaption(const QString& caption) { caption_->setText(caption); }
QString DataControl::caption() const { return caption_->text(); }

bool DataControl::isOpen() const { return rs_.isSet() && rs_.isOpen(); }

db::Recordset DataControl::recordset() const {
    if (!isOpen()) raiseObjectNotSet();
    return rs_;
}

int DataControl::recordCount() const { return isOpen() ? rs_.recordCount() : 0; }

int DataControl::currentRow() const { return isOpen() ? rs_.absolutePosition() : -1; }

void DataControl::refresh(RowAfterRefresh after) {
    emit aboutToChange();
    QVariant keep;
    int keepRow = -1;
    if (after == RowAfterRefresh::Keep && isOpen()) {
        keepRow = rs_.absolutePosition();
        if (keepRow >= 0) keep = rs_.bookmark();
    }
    db::Recordset old = rs_;
    rs_ = db::Recordset();
    if (old.isSet()) old.close();
    try {
        if (!db_.isSet() || !db_.isOpen() || openPath_ != databaseName_) {
            if (db_.isSet() && db_.isOpen()) db_.close();
            db_ = db::Database();
            db_ = db::Database::open(databaseName_);
            openPath_ = databaseName_;
        }
        if (!recordSource_.trimmed().isEmpty()) rs_ = db_.openRecordset(recordSource_, params_);
    } catch (...) {
        rs_ = db::Recordset();
        knownCount_ = 0;
        knownRow_ = -1;
        emit reloaded();
        emit currentMoved(-1);
        updateNavigator();
        throw;
    }
    if (isOpen() && rs_.recordCount() > 0) {
        switch (after) {
        case RowAfterRefresh::First: break;
        case RowAfterRefresh::Last: rs_.moveLast(); break;
        case RowAfterRefresh::Keep: {
            bool found = false;
            if (keep.isValid()) {
                try {
                    rs_.setBookmark(keep);
                    found = true;
                } catch (const Error&) {
                }
            }
            if (!found && keepRow >= 0) rs_.setAbsolutePosition(std::min(keepRow, rs_.recordCount() - 1));
            break;
        }
        }
    }
    knownCount_ = recordCount();
    knownRow_ = currentRow();
    emit reloaded();
    emit currentMoved(knownRow_);
    updateNavigator();
}

void DataControl::setCurrentKnown() {
    const int row = currentRow();
    if (row != knownRow_) {
        knownRow_ = row;
        emit currentMoved(row);
    }
    updateNavigator();
}

void DataControl::moveFirst() {
    emit aboutToChange();
    recordset().moveFirst();
    setCurrentKnown();
}

void DataControl::moveLast() {
    emit aboutToChange();
    recordset().moveLast();
    setCurrentKnown();
}

void DataControl::moveNext() {
    emit aboutToChange();
    recordset().moveNext();
    setCurrentKnown();
}

void DataControl::movePrevious() {
    emit aboutToChange();
    recordset().movePrevious();
    setCurrentKnown();
}

void DataControl::moveTo(int row) {
    if (row == currentRow()) return;
    emit aboutToChange();
    recordset().setAbsolutePosition(row);
    setCurrentKnown();
}

void DataControl::addNew() { recordset().addNew(); }
void DataControl::edit() { recordset().edit(); }
void DataControl::cancelUpdate() { recordset().cancelUpdate(); }

void DataControl::update() {
    db::Recordset rs = recordset();
    const bool adding = rs.editMode() == db::EditMode::Add;
    const int row = rs.absolutePosition();
    rs.update();
    if (adding) {
        const int count = rs.recordCount();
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
    db::Recordset rs = recordset();
    const int row = rs.absolutePosition();
    rs.deleteCurrent();
    if (row >= 0) {
        knownCount_ = rs.recordCount();
        emit rowRemoved(row);
    }
    knownRow_ = -2;  // the deleted row is no longer current
    setCurrentKnown();
}

void DataControl::writeRow(int row, const QList<QPair<QString, QVariant>>& values) {
    db::Recordset rs = recordset();
    const int back = rs.absolutePosition();
    auto restore = [&] {
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        if (back >= 0 && back < rs.recordCount()) rs.setAbsolutePosition(back);
    };
    try {
        if (row < 0) {
            rs.addNew();
        } else {
            rs.setAbsolutePosition(row);
            rs.edit();
        }
        for (const auto& [field, value] : values) {
            const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
            rs.setValue(field, empty ? QVariant() : value);
        }
        rs.update();
    } catch (...) {
        restore();
        throw;
    }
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
    buttons_[0]->setEnabled(count > 0 && row != 0);
    buttons_[1]->setEnabled(row > 0);
    buttons_[2]->setEnabled(row >= 0 && row < count - 1);
    buttons_[3]->setEnabled(count > 0 && row != count - 1);
}

}  // namespace vw::forms
