#pragma once

#include "platform/db/database.h"
#include "platform/db/paged_list.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace vw::forms {

// Where the current row stands after the rows are read again.
enum class RowAfterRefresh {
    First,  // the first row, as a plain re-read leaves it
    Last,   // the last row, so that a list shows its end
    Keep,   // the same record when it is still there, else the row at the same place
};

// The data control: a connection of its own to a database file by path, a record source
// (a table or stored query by name, or a select statement whose ? marks take parameters),
// Refresh, and the recordset that grids bound to it show. It shows as a record navigator
// (first, previous, caption, next, last) where a screen shows it; most screens keep it hidden.
//
// Moves and writes made through the control keep bound grids in step. A screen that moves
// or writes through recordset() directly calls sync() afterwards.
//
// A long list that only a grid shows can be read by pages instead (setRecordSource with a
// PagedQuery): the count comes from the indexes and only the rows asked for are read, so
// that opening and searching cost the rows in view. Such a list is read-only here.
class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    void setDatabaseName(const QString& path);
    QString databaseName() const { return databaseName_; }
    void setRecordSource(const QString& source, const QVariantList& params = {});
    // The list read by pages from the next refresh; a query that cannot be read so (a stored
    // query without its table's row id) is read whole as its statement.
    void setRecordSource(const db::PagedQuery& pages);
    QString recordSource() const { return recordSource_; }
    QVariantList recordSourceParams() const { return params_; }
    void setCaption(const QString& caption);
    QString caption() const;

    // Opens the connection when needed and reads the rows of the record source again.
    // A failure (file or source missing) leaves no rows and is raised to the caller.
    void refresh(RowAfterRefresh after = RowAfterRefresh::First);
    bool isOpen() const;
    // The rows read; error 91 before the first successful refresh. Read by pages: the
    // recordset of the page that holds the current row, standing on it.
    db::Recordset recordset() const;
    db::Database database() const { return db_; }
    int recordCount() const;  // 0 when not open
    int currentRow() const;   // -1 when no row is current
    bool paged() const { return list_.isSet() && list_.isOpen(); }

    // What a grid reads: the columns, any row's value without moving the current row, and
    // whether rows can be written.
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;  // -1 when missing
    QVariant valueAt(int row, int column) const;
    bool updatable() const;
    // How many rows have been read from the file since the last refresh.
    qint64 rowsFetched() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void moveTo(int row);
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    // Brings bound grids in step after moves or writes made on recordset() directly.
    void sync();

    // Writes one row as a grid does when the user leaves a row typed into it: the row at
    // that place (or a new row for -1) gets the fields' values, an empty text as Null.
    // The current row stays where it is. A failure leaves the row unwritten and is raised.
    void writeRow(int row, const QList<QPair<QString, QVariant>>& values);

signals:
    void reloaded();                 // new rows: everything shown again
    void rowsAppended(int first, int last);
    void rowRemoved(int row);
    void rowChanged(int row);        // -1: any row may have changed
    void currentMoved(int row);      // -1: no current row
    void aboutToChange();            // a pending grid edit is finished first

private:
    void setCurrentKnown();
    void updateNavigator();

    void requireWritable() const;
    void pinCurrent();

    QString databaseName_;
    QString recordSource_;
    QVariantList params_;
    std::optional<db::PagedQuery> pages_;
    db::Database db_;
    QString openPath_;
    db::Recordset rs_;
    db::PagedList list_;
    int pos_ = -1;  // read by pages: -1 before the first row, the count after the last
    int knownCount_ = 0;
    int knownRow_ = -1;
    QLabel* caption_ = nullptr;
    QToolButton* buttons_[4] = {};
};

}  // namespace vw::forms
