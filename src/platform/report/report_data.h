#pragma once

#include "report_template.h"
#include "selection.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace vw::report {

// The records a report prints, read at once from its data file and held in memory, so
// that no open statement holds the file while the report is laid out and shown.
struct ReportData {
    SourceInfo source;
    QStringList columns;  // the columns read, as stored
    std::vector<std::vector<QVariant>> rows;

    int column(const QString& name) const;  // -1 when not read

    QHash<QString, int> index_;  // lower-case name -> column
};

// Opens the data file, checks the template's source and every column it reads, selects
// the records by the selection formula (parameters only) in the template's order: by the
// group field first, then by its sort keys.
ReportData fetchReportData(const Template& t, const QString& dataFile, const QString& selectionFormula);

// Records given as they stand, in order.
ReportData makeReportData(const QStringList& columns, std::vector<std::vector<QVariant>> rows);

}  // namespace vw::report
