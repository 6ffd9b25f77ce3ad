#pragma once

#include "report_template.h"
#include "selection.h"
#include "platform/db/database.h"
#include "platform/db/name_index.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace vw::report {

// The records a report prints, in the order it prints them. Records read from a data file
// are copied once, in that order, into a table of the report's own connection: a snapshot,
// so that no statement holds the file while the report is laid out and shown.
// They are read back a page of records at a time as the layout reaches them, so that a
// report of any length holds the records near the one being laid out, not all of them.
class ReportData {
public:
    SourceInfo source;
    QStringList columns;  // the columns read, as stored

    int column(const QString& name) const { return index_.find(name); }  // -1 when not read
    int rowCount() const { return count_; }
    // A column of a record; raises CannotOpenData when the snapshot cannot be read.
    QVariant value(int row, int column) const;

private:
    friend ReportData fetchReportData(const Template&, const QString&, const QString&);
    friend ReportData makeReportData(const QStringList&, std::vector<std::vector<QVariant>>);

    struct Page {
        int first = -1;          // the first record it holds; -1: none
        vw::db::Recordset rows;  // as the file gives them: a value is made when it is asked for
        quint64 used = 0;
    };
    const Page& pageOf(int row) const;

    vw::db::NameIndex index_;
    int count_ = 0;
    std::vector<std::vector<QVariant>> given_;  // records given in memory
    vw::db::Database snapshot_;                 // records read from a file: the copy's connection
    QString shownSource_;                       // for messages
    mutable std::array<Page, 2> pages_;         // the records of the page being read and the one before
    mutable quint64 clock_ = 0;
};

// Opens the data file, checks the template's source and every column it reads, selects
// the records by the selection formula (parameters only) in the template's order: by the
// group field first, then by its sort keys.
ReportData fetchReportData(const Template& t, const QString& dataFile, const QString& selectionFormula);

// Records given as they stand, in order.
ReportData makeReportData(const QStringList& columns, std::vector<std::vector<QVariant>> rows);

}  // namespace vw::report
