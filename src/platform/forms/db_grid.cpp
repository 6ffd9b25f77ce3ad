/*
 * Shows a data control's rows as a table and writes typed rows back to it. GridModel reads cell
 * values on demand and holds the text typed into one row in pending until commitEdit passes it to
 * writeRow. A row chosen by the user goes through onCurrentRowChanged to the control's moveTo, and
 * the control's signals return through showCurrent, which sets the view's row. Two flags break the
 * loops this would make: syncing_ mutes selection changes made by the grid itself, and committing_
 * keeps a write from starting another.
 */
#include "db_grid.h"

#include "number_format.h"
#include "scale.h"
#include "platform/core/error.h"
#include "platform/core/steps.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <utility>

namespace vw::forms {

namespace {

enum class Marker { None, Current, Editing, NewRow };

QPixmap markerPixmap(Marker m) {
    QPixmap p(12, 12);
    // Marker::None draws nothing on this, which leaves a fully transparent picture.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    switch (m) {
    case Marker::Current: {
        QPainterPath t;
        t.moveTo(3, 1.5);
        t.lineTo(10, 6);
        t.lineTo(3, 10.5);
        t.closeSubpath();
        g.drawPath(t);
        break;
    }
    case Marker::Editing:
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(QPointF(2, 10), QPointF(9, 3));
        g.setPen(QPen(Qt::black, 1));
        g.drawLine(QPointF(1, 11), QPointF(3, 11));
        break;
    case Marker::NewRow:
        g.setPen(QPen(Qt::black, 1.5));
        g.drawLine(QPointF(6, 1.5), QPointF(6, 10.5));
        g.drawLine(QPointF(2, 4), QPointF(10, 8));
        g.drawLine(QPointF(2, 8), QPointF(10, 4));
        break;
    case Marker::None: break;
    }
    return p;
}

}  // namespace

// The rows of a data control as a table. Only the rows asked for are read, which is what
// the view shows; the recordset fetches them a page at a time.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    DataControl* source = nullptr;
    std::vector<GridColumn> columns;  // as shown: the grid's, or every field
    // Runs parallel to columns, with -1 for a column whose field the source does not have.
    std::vector<int> fieldIndex;
    // A copy of the control's record count, changed only inside the insert, remove and reset
    // brackets below, so the view does not see rowCount() change unannounced.
    int count = 0;
    bool addRow = false;
    bool editable = false;
    int currentRow = -1;
    // -1 when nothing is typed; equal to count when the typing is in the empty row at the end.
    int editRow = -1;
    // Text by column position, holding just the columns typed into, so a commit writes no others.
    std::map<int, QVariant> pending;

    int rowCount(const QModelIndex& parent = {}) const override {
        // With 10 records and addRow set there are 11 rows, and row 10 is the empty one.
        return parent.isValid() ? 0 : count + (addRow ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QString text(int row, int col) const {
        if (col < 0 || col >= static_cast<int>(columns.size())) return {};
        // Typed text comes before the range check because the empty row lies beyond count and has
        // no record to read. It shows as typed, without the column's format.
        if (row == editRow)
            if (auto it = pending.find(col); it != pending.end()) return it->second.toString();
        if (row < 0 || row >= count || !source || !source->isOpen()) return {};
        const int f = fieldIndex[col];
        if (f < 0) return {};
        try {
            return formatValue(source->valueAt(row, f), columns[col].numberFormat);
        } catch (const std::exception&) {
            return {};  // a row deleted by another connection since the rows were read
        }
    }

    // Differs from text() in leaving out numberFormat, so the editor does not start from display
    // formatting.
    QString editText(int row, int col) const {
        if (row == editRow)
            if (auto it = pending.find(col); it != pending.end()) return it->second.toString();
        if (row < 0 || row >= count || !source || !source->isOpen()) return {};
        const int f = fieldIndex[col];
        if (f < 0) return {};
        try {
            return plainText(source->valueAt(row, f));
        } catch (const std::exception&) {
            return {};
        }
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
        case Qt::DisplayRole: return text(index.row(), index.column());
        case Qt::EditRole: return editText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // Right alignment hangs on this one format name, in any letter case; other columns are
            // aligned left.
            if (columns[index.column()].numberFormat.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section >= 0 && section < static_cast<int>(columns.size()))
                return columns[section].caption;
            return {};
        }
        if (role == Qt::DecorationRole) {
            // Built on the first request and then shared by all grids; a QPixmap needs the
            // application object to exist, which rules out building them at load time.
            static const QPixmap current = markerPixmap(Marker::Current);
            static const QPixmap editing = markerPixmap(Marker::Editing);
            static const QPixmap newRow = markerPixmap(Marker::NewRow);
            // The order decides when several apply: a current row being typed into shows the
            // editing mark, and so does the empty row once it holds text.
            if (section == editRow) return editing;
            if (section == currentRow) return current;
            if (addRow && section == count) return newRow;
            return {};
        }
        if (role == Qt::DisplayRole) return QString();
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int row = index.row();
        const bool fieldBound = fieldIndex[index.column()] >= 0 || row >= count;
        // An existing row needs editable and a known field; the row at count needs addRow alone to
        // have been granted.
        if (fieldBound && ((row < count && editable) || (addRow && row == count))) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        // Only one row can hold typed text. Starting on another discards what is pending, so the
        // row being left has to be committed before this is reached.
        if (editRow != index.row()) {
            pending.clear();
            const int old = editRow;
            editRow = index.row();
            if (old >= 0) emit headerDataChanged(Qt::Vertical, old, old);
        }
        // Nothing goes to the data control here; the row is written as a whole by
        // DbGrid::commitEdit.
        pending[index.column()] = value.toString();
        emit dataChanged(index, index);
        emit headerDataChanged(Qt::Vertical, editRow, editRow);
        return true;
    }

    void dropPending() {
        const int old = editRow;
        // Cleared before the signals, because the view answers them by calling data(), which must
        // then find the record's own values.
        editRow = -1;
        pending.clear();
        if (old >= 0 && old < rowCount()) {
            emit dataChanged(index(old, 0), index(old, std::max(0, columnCount() - 1)));
            emit headerDataChanged(Qt::Vertical, old, old);
        }
    }

    void setCurrent(int row) {
        const int old = currentRow;
        currentRow = row;
        // Both rows are announced, the old one to lose its mark and the new one to gain it. Rows
        // outside the table, such as -1, are skipped.
        if (old >= 0 && old < rowCount()) emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount()) emit headerDataChanged(Qt::Vertical, row, row);
    }

    void appendRows(int first, int last) {
        // With 10 records and an empty row, rowsAppended(10, 10) inserts at 10 and pushes the
        // empty row to 11.
        beginInsertRows({}, first, last);
        count = source->recordCount();
        endInsertRows();
        // A typed new row sat at the place the record has now taken; kept, its text would cover
        // the stored values.
        if (editRow >= first) dropPending();
    }

    void removeRecordRow(int row) {
        // Done before the removal starts, while the row number is still right for the signals it
        // emits.
        if (row == editRow) dropPending();
        beginRemoveRows({}, row, row);
        count = source->recordCount();
        // Rows below move up by one: text typed in row 7 belongs to row 6 once row 3 is gone.
        if (editRow > row) --editRow;
        if (currentRow == row) currentRow = -1;
        else if (currentRow > row) --currentRow;
        endRemoveRows();
    }

    void rowsChanged(int row) {
        if (columnCount() == 0 || rowCount() == 0) return;
        const int last = columnCount() - 1;
        // A negative row stands for the whole table; a row past the end is ignored.
        if (row < 0) emit dataChanged(index(0, 0), index(rowCount() - 1, last));
        else if (row < rowCount()) emit dataChanged(index(row, 0), index(row, last));
    }

    void captionChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }

    // Columns and counts from the data control as it now stands.
    void reload(const std::vector<GridColumn>& configured, bool allowAdd, bool allowUpdate) {
        // A reset makes the view forget its current index and selection, and typed text is
        // discarded with it.
        beginResetModel();
        pending.clear();
        editRow = -1;
        const bool open = source && source->isOpen();
        columns = configured;
        fieldIndex.clear();
        count = open ? source->recordCount() : 0;
        bool updatable = false;
        if (open) {
            updatable = source->updatable();
            // Without configured columns each field gets one, with its name as caption, no format,
            // and width 0, which applyWidths takes as the caption's width.
            if (columns.empty())
                for (const QString& n : source->fieldNames()) columns.push_back({n, n, QString(), 0});
            for (const GridColumn& c : columns) fieldIndex.push_back(source->fieldIndex(c.field));
        } else {
            // With no open source the configured headers remain, and -1 makes their cells empty.
            for (size_t i = 0; i < columns.size(); ++i) fieldIndex.push_back(-1);
        }
        // A list read by pages is not updatable, so it gets neither the empty row nor editable
        // cells, whatever the grid allows.
        addRow = open && allowAdd && updatable;
        editable = open && allowUpdate && updatable;
        currentRow = open ? source->currentRow() : -1;
        endResetModel();
    }
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    model_ = new GridModel(this);
    setModel(model_);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(18);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    applyMode();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DbGrid::onCurrentRowChanged);
    connect(this, &QAbstractItemView::clicked, this, &DbGrid::onClicked);
    // A click on a record selector counts as a click on the first cell of its row, so it can pick
    // the row too.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) { onClicked(model_->index(row, 0)); });
    connect(BoxEvents::of(this), &BoxEvents::keyDown, this, [this](KeyArgs& a) { emit keyDown(a); });
    // Scrolling brings other rows into view, and their text may need more width than the rows
    // measured before.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { widenToShownText(); });
    // A row typed into is written when the focus leaves the grid for another control.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null old or now means that focus came from or went to no widget of this application,
        // as when the user switches programs; the row then stays pending.
        if (!model_ || model_->editRow < 0 || !old || !now) return;
        const bool wasInside = old == this || isAncestorOf(old);
        const bool isInside = now == this || isAncestorOf(now);
        // Moving within the grid, its cell editor included, or to another window does not commit.
        // The write is queued to run after the focus change is finished.
        if (wasInside && !isInside && now->window() == window())
            QMetaObject::invokeMethod(this, [this] { commitEdit(); }, Qt::QueuedConnection);
    });
}

// Focus can still change while the base classes are being destroyed, and the handler would then
// use members that no longer exist.
DbGrid::~DbGrid() { disconnect(focusWatch_); }

void DbGrid::applyMode() {
    // A grid that only shows rows selects one whole row at a time; one that can be typed into
    // selects cells and opens an editor on a double click or a key.
    const bool editing = allowUpdate_ || allowAddNew_;
    setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setSelectionMode(editing ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(editing ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed)
                            : QAbstractItemView::NoEditTriggers);
}

void DbGrid::setRecordSelectors(bool on) { verticalHeader()->setVisible(on); }
// Asks isHidden() because isVisible() would also be false whenever the grid itself is not on
// screen.
bool DbGrid::recordSelectors() const { return !verticalHeader()->isHidden(); }

void DbGrid::setAllowAddNew(bool on) {
    allowAddNew_ = on;
    applyMode();
    model_->reload(columns_, allowAddNew_, allowUpdate_);
}

void DbGrid::setAllowUpdate(bool on) {
    allowUpdate_ = on;
    applyMode();
    model_->reload(columns_, allowAddNew_, allowUpdate_);
}

void DbGrid::setDataSource(DataControl* source) {
    // Drops all links from the former control, or its signals would go on changing this grid.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    model_->source = source;
    model_->reload(columns_, allowAddNew_, allowUpdate_);
    widthsApplied_ = false;
    applyWidths();
    if (!source) return;
    // The model must let go of its pointer before it reloads; the reload then finds no source and
    // shows empty rows no more.
    connect(source, &QObject::destroyed, this, [this] {
        model_->source = nullptr;
        model_->reload(columns_, allowAddNew_, allowUpdate_);
    });
    connect(source, &DataControl::aboutToChange, this, [this] {
        // The write made by commitEdit can cause this signal again, and committing_ stops it from
        // going round.
        if (!committing_ && model_->editRow >= 0) commitEdit();
    });
    connect(source, &DataControl::reloaded, this, [this] {
        // The former value is put back instead of false, so a reload that happens inside another
        // synchronised step does not end the muting early.
        const bool was = std::exchange(syncing_, true);
        model_->reload(columns_, allowAddNew_, allowUpdate_);
        syncing_ = was;
        applyWidths();
        showCurrent(model_->currentRow);
        widenWhenSettled();
    });
    // While rows come and go the view moves its own current index; the data control's
    // current row is the one that counts, and is shown after.
    connect(source, &DataControl::rowsAppended, this, [this](int first, int last) {
        // Muted because inserting can move the view's current index, which would otherwise be
        // taken for a choice by the user and sent to moveTo.
        const bool was = std::exchange(syncing_, true);
        model_->appendRows(first, last);
        syncing_ = was;
        showCurrent(source_->currentRow());
        widenWhenSettled();
    });
    connect(source, &DataControl::rowRemoved, this, [this](int row) {
        const bool was = std::exchange(syncing_, true);
        model_->removeRecordRow(row);
        syncing_ = was;
        showCurrent(source_->currentRow());
    });
    connect(source, &DataControl::rowChanged, this, [this](int row) { model_->rowsChanged(row); });
    connect(source, &DataControl::currentMoved, this, [this](int row) { showCurrent(row); });
    showCurrent(source->currentRow());
}

void DbGrid::setColumns(const std::vector<GridColumn>& columns) {
    columns_ = columns;
    model_->reload(columns_, allowAddNew_, allowUpdate_);
    // The widths belong to the former columns, so they are worked out afresh.
    widthsApplied_ = false;
    applyWidths();
    showCurrent(model_->currentRow);
    widenToShownText();
}

void DbGrid::widenToShownText() {
    if (!isVisible() || model_->columns.empty()) return;
    QHeaderView* h = horizontalHeader();
    // Only the rows in view: the grid reads no more of its rows for a width.
    h->setResizeContentsPrecision(0);
    for (int i = 0; i < static_cast<int>(model_->columns.size()); ++i) {
        // A stretched section gets its width from the header, and a hidden one needs none.
        if (isColumnHidden(i) || h->sectionResizeMode(i) == QHeaderView::Stretch) continue;
        const int need = sizeHintForColumn(i);
        // Widths only grow here: a need of 120 widens a column of 90, while a need of 60 leaves it
        // at 90, so columns do not jump about during scrolling.
        if (need > columnWidth(i)) setColumnWidth(i, need);
    }
}

void DbGrid::widenWhenSettled() {
    // At most one pass is waiting at a time: a refresh, a show and a resize in a row are measured
    // once, after the events already queued.
    if (std::exchange(widenPending_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before measuring, so a request raised by the widening itself is queued and
            // not lost.
            widenPending_ = false;
            widenToShownText();
        },
        Qt::QueuedConnection);
}

void DbGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    widenWhenSettled();
}

void DbGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    widenWhenSettled();
}

void DbGrid::applyWidths() {
    // Runs once for each set of columns, which keeps widths the user has dragged through later
    // refreshes. While no columns are known the flag stays false, and the next reload tries again.
    if (widthsApplied_ || model_->columns.empty()) return;
    const QFontMetrics fm(horizontalHeader()->font());
    for (int i = 0; i < static_cast<int>(model_->columns.size()); ++i) {
        const GridColumn& c = model_->columns[i];
        // Widths were set for a narrower face than the Thai one: never narrower than the caption.
        const int caption = std::max(fm.horizontalAdvance(c.caption) + 16, 48);
        // A caption 70 pixels wide gives 86, one of 20 gives the minimum of 48. A set width counts
        // only when it is larger than that.
        const int w = c.widthTwips > 0 ? std::max(twipsToPixelsX(c.widthTwips, this), caption) : caption;
        setColumnWidth(i, w);
    }
    widthsApplied_ = true;
}

int DbGrid::columnCount() const { return static_cast<int>(model_->columns.size()); }

GridColumn DbGrid::column(int index) const {
    if (index < 0 || index >= columnCount()) vw::raiseRuntime(err::SubscriptOutOfRange, QString::number(index));
    return model_->columns[index];
}

QString DbGrid::columnCaption(int index) const { return column(index).caption; }

void DbGrid::setColumnCaption(int index, const QString& caption) {
    column(index);  // checks the index
    model_->columns[index].caption = caption;
    // The configured copy is changed as well, or the next reload would bring the old caption back.
    if (index < static_cast<int>(columns_.size())) columns_[index].caption = caption;
    model_->captionChanged(index);
}

QString DbGrid::columnText(int index) const {
    column(index);
    // The row is the data control's, not the view's, so standing on the empty row does not change
    // which record is read.
    const int row = source_ ? source_->currentRow() : -1;
    if (row < 0) return {};
    return model_->text(row, index);
}

QString DbGrid::cellText(int row, int column) const { return model_->text(row, column); }

bool DbGrid::editPending() const { return model_->editRow >= 0; }

bool DbGrid::commitEdit() {
    // True means that nothing stands in the way of moving on, so it is also the answer when
    // nothing was typed or a write is already running.
    if (model_->editRow < 0 || committing_ || !source_) return true;
    committing_ = true;
    const int row = model_->editRow;
    const bool isNew = row >= model_->count;
    // Copied out first, because writing a new row emits rowsAppended, whose slot clears pending
    // while writeRow is still at work.
    QList<QPair<QString, QVariant>> values;
    for (const auto& [col, v] : model_->pending) values.append({model_->columns[col].field, v});
    // A row at or past count has no record yet and is passed as -1, which makes writeRow add one.
    const bool ok = step([&] { source_->writeRow(isNew ? -1 : row, values); });
    // After a failure the typed text stays for correction. For a new row appendRows has usually
    // dropped it already, and this call then changes nothing.
    if (ok) model_->dropPending();
    committing_ = false;
    return ok;
}

void DbGrid::showCurrent(int row) {
    model_->setCurrent(row);
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        // Keeps the column the user was in, limited to the columns there are; with no current
        // index, column -1 becomes 0.
        const int col = std::max(0, currentIndex().column());
        const QModelIndex idx = model_->index(row, std::min(col, std::max(0, model_->columnCount() - 1)));
        if (idx.isValid()) {
            const auto flags = selectionBehavior() == QAbstractItemView::SelectRows
                                   ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                   : QItemSelectionModel::ClearAndSelect;
            selectionModel()->setCurrentIndex(idx, flags);
            scrollTo(idx);
        }
    } else {
        // No current row, so nothing may look selected either.
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DbGrid::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&) {
    if (syncing_ || !source_ || !current.isValid()) return;
    const int row = current.row();
    // The row being left is written before the move, while its number still fits.
    if (model_->editRow >= 0 && row != model_->editRow) {
        if (!commitEdit()) {
            // The row stays for correction.
            const int back = model_->editRow;
            // Queued because the selection model is still reporting the change that has to be
            // undone. The row is checked again when the call runs, since the table may have
            // changed by then.
            QMetaObject::invokeMethod(this, [this, back] {
                if (back < 0 || back >= model_->rowCount()) return;
                syncing_ = true;
                selectionModel()->setCurrentIndex(model_->index(back, std::max(0, currentIndex().column())),
                                                  QItemSelectionModel::ClearAndSelect);
                syncing_ = false;
            }, Qt::QueuedConnection);
            return;
        }
    }
    if (row < model_->count) {
        // moveTo emits aboutToChange, but the commit above has already left nothing pending.
        step([&] { source_->moveTo(row); });
    } else {
        model_->setCurrent(-1);  // the empty row to type into holds no record
    }
}

void DbGrid::onClicked(const QModelIndex& index) {
    if (index.isValid()) pickRow(index.row());
}

void DbGrid::pickRow(int row) {
    if (!source_ || row < 0 || row >= model_->count) return;
    // The selection change comes before the click and has already asked for the move, so a
    // different row here means that it failed.
    if (source_->currentRow() != row) return;  // the move did not happen
    step([this] { emit rowPick(); });
}

bool DbGrid::picksOnEnter() const {
    // Enter picks only in a grid that cannot be typed into and that has a listener for rowPick;
    // otherwise the key keeps its usual effect.
    if (allowUpdate_ || allowAddNew_ || state() == QAbstractItemView::EditingState) return false;
    return isSignalConnected(QMetaMethod::fromSignal(&DbGrid::rowPick));
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    // While a cell editor is open Delete is a text key and must not remove records.
    if (event->key() == Qt::Key_Delete && allowDelete_ && state() != QAbstractItemView::EditingState) {
        deleteSelectedRows();
        event->accept();
        return;
    }
    // Keypad Enter counts as well, since the keypad modifier is not among those ruled out.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (enter && picksOnEnter()) {
        // One press, one pick: a held key does not pick the row again and again.
        if (!event->isAutoRepeat() && source_) pickRow(source_->currentRow());
        event->accept();
        return;
    }
    // Skipped while a cell editor is open, so Esc there is left to the editor and gives up the row
    // only when pressed again.
    if (event->key() == Qt::Key_Escape && model_->editRow >= 0 && state() != QAbstractItemView::EditingState) {
        model_->dropPending();  // Esc gives up the row typed into
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::deleteSelectedRows() {
    if (!source_ || !source_->isOpen()) return;
    std::vector<int> rows;
    // selectedRows() returns just the rows selected across all columns, so single selected cells
    // delete nothing. The empty row is left out because it has no record.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (i.row() < model_->count) rows.push_back(i.row());
    if (rows.empty()) return;
    // Highest first: with rows 2, 5 and 7, deleting 7 and then 5 leaves the number 2 still right.
    std::sort(rows.rbegin(), rows.rend());
    // Dropped beforehand, or the first moveTo would write the typed row through aboutToChange.
    if (model_->editRow >= 0) model_->dropPending();
    for (int row : rows)
        step([&] {
            // Move and delete share one step, so a move that raises is not followed by the
            // deletion of whatever row is current.
            source_->moveTo(row);
            source_->deleteCurrent();
        });
    const int n = source_->recordCount();
    // After the sort, back() is the lowest deleted row, so the record that moved into its place
    // becomes current. With rows 1 to 3 of 4 deleted, n is 1 and min(1, 0) gives row 0.
    if (n > 0) step([&] { source_->moveTo(std::min(rows.back(), n - 1)); });
}

}  // namespace vw::forms
