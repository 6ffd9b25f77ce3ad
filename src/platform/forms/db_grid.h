#pragma once

#include "box_events.h"
#include "data_control.h"

#include <QPointer>
#include <QTableView>
#include <vector>

namespace vw::forms {

class GridModel;

// A grid column: caption, bound field and number format ("" shows the value as it
// stands, "Standard" a number grouped with two decimals).
struct GridColumn {
    QString caption;
    QString field;
    QString numberFormat;
    int widthTwips = 0;  // 0: as wide as the caption needs
};

// The bound grid. It shows the rows of a data control and reads only the rows in view, so
// a table of any size opens at once. Its current row is the data control's current row,
// both ways. Flags allow adding (an empty last row to type into), deleting (selected rows,
// Delete key) and editing in the grid; an edited row is written when the user leaves it,
// and a row that cannot be written is reported and stays for correction.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataControl* source);
    DataControl* dataSource() const { return source_; }

    // The columns in order; none given: every field of the rows, captioned by its name.
    void setColumns(const std::vector<GridColumn>& columns);
    int columnCount() const;
    GridColumn column(int index) const;  // error 9 outside the columns
    QString columnCaption(int index) const;
    void setColumnCaption(int index, const QString& caption);
    // The text of a column in the current row, as the grid shows it ("" with no current row).
    QString columnText(int index) const;
    QString cellText(int row, int column) const;

    // The row selectors at the left: the current row, the row being edited, the empty row.
    void setRecordSelectors(bool on);
    bool recordSelectors() const;

    void setAllowAddNew(bool on);
    bool allowAddNew() const { return allowAddNew_; }
    void setAllowDelete(bool on) { allowDelete_ = on; }
    bool allowDelete() const { return allowDelete_; }
    void setAllowUpdate(bool on);
    bool allowUpdate() const { return allowUpdate_; }

    // Writes a row edited in the grid now. False when the write failed (it was reported).
    bool commitEdit();
    bool editPending() const;

signals:
    // The user picked a row: a click on a row or its selector, or, in a grid that edits
    // nothing, Enter on the current row. The data control's current row is the picked one.
    void rowPick();
    // A key went down in the grid (as BoxEvents::keyDown).
    void keyDown(vw::forms::KeyArgs& args);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMode();
    void applyWidths();
    // Widens each column (never narrows it) to the widest text of the rows in view, so that a
    // long code or name shows whole; a stretched column takes what is left and is left alone.
    void widenToShownText();
    // Widens once the view has settled: a reload or a move scrolls the view later, and
    // widening before that would read the rows that were in view, not the ones shown.
    void widenWhenSettled();
    void showCurrent(int row);
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void onClicked(const QModelIndex& index);
    void pickRow(int row);
    // Enter picks the current row in a grid that edits nothing and reports row picks; a grid
    // that edits keeps Enter for its cells, and one that reports none lets it pass on.
    bool picksOnEnter() const;
    void deleteSelectedRows();

    GridModel* model_ = nullptr;
    QPointer<DataControl> source_;
    std::vector<GridColumn> columns_;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    bool allowUpdate_ = false;
    bool syncing_ = false;     // moving the view to the data control's row
    bool committing_ = false;
    bool widthsApplied_ = false;
    bool widenPending_ = false;
    QMetaObject::Connection focusWatch_;
};

}  // namespace vw::forms
