#pragma once

#include "report_layout.h"
#include "report_template.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace vw::report {

// Paints pages of a laid-out report. The painter's device must span the whole paper
// (a PDF writer without margins, a printer in full-page mode).
void paintPage(QPainter& p, const LaidOutReport& r, int page);
void paintPages(QPainter& p, QPagedPaintDevice& device, const LaidOutReport& r);

// Sets a printer's paper, orientation and full-page mode to the report's page.
void preparePrinter(QPrinter& printer, const LaidOutReport& r);

// Writes the report as a PDF file, all or nothing; OutputFailed when it cannot.
void writePdf(const LaidOutReport& r, const QString& path);

// Prints the report on the named printer as one job; OutputFailed when there is no such
// printer or it refuses the job.
void printReport(const LaidOutReport& r, const QString& printerName);

// The same, laying the report out page by page as it is written, so that no page is kept
// once painted; the result holds the report with empty pages (their count stands).
LaidOutReport writePdf(const Template& t, const ReportData& d, const QDate& printDate, const QString& path);
LaidOutReport printReport(const Template& t, const ReportData& d, const QDate& printDate, const QString& printerName);

}  // namespace vw::report
