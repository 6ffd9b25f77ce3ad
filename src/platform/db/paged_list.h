#pragma once

#include "recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace vw::db {

class Database;
struct PagedListData;

// A list as a grid shows it: the rows of one table or stored query, every one or those whose
// column begins with a prefix, in the order of some of its columns (rows equal in all of them
// in the order they were written).
struct PagedQuery {
    QString columns = QStringLiteral("*");  // the select list, over `from`
    QString from;                           // a table or stored query
    QString prefixColumn;                   // empty: every row
    QString prefix;                         // taken as text, letter case ignored
    QStringList orderBy;                    // columns of `from`, each ascending

    // The same list as one statement and its parameters, for a recordset that reads it whole.
    QString statement() const;
    QVariantList params() const;
};

// A PagedQuery read as a grid needs it: the count from the indexes when it opens, and at a
// position only the page of rows that holds it, found from the nearer end of the list. So a
// list of any length opens, and is searched, at the cost of the rows shown. A position far
// from both ends, or a record looked for by its key, reads the keys of the whole list once.
//
// Its rows are those of the moment it opened, as in a keyset: rows written later by others
// stay out, and a row deleted since shows as deleted (3167). Copies share the list.
class PagedList {
public:
    PagedList() = default;

    // Counts the rows; reads none of them. 3078 for a table or query that is not there.
    static PagedList open(const Database& db, const PagedQuery& query);
    // Whether the query can be read by pages: a table, or a stored query whose first column
    // is its table's row id (the stored queries this layer makes carry it).
    static bool pageable(const Database& db, const PagedQuery& query);

    bool isSet() const { return static_cast<bool>(d_); }
    bool isOpen() const;
    void close();

    int count() const;
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;  // -1 when missing

    // A row's value; 3021 outside the list, 3167 for a row deleted since the list opened.
    QVariant valueAt(int row, int column) const;
    // The recordset of the page that holds the row, standing on it (its own count and
    // positions are the page's). An empty recordset with the list's columns for -1.
    Recordset at(int row) const;
    // The row's key (its table's row id), and the row of a key: -1 when not in the list.
    qint64 key(int row) const;
    int find(qint64 key) const;

    // How many rows have been read from the file so far.
    qint64 rowsFetched() const;

private:
    explicit PagedList(std::shared_ptr<PagedListData> d) : d_(std::move(d)) {}
    PagedListData& live() const;
    std::shared_ptr<PagedListData> d_;
};

}  // namespace vw::db
