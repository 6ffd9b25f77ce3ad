#pragma once

#include "report_data.h"
#include "report_template.h"

#include <QDate>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace vw::report {

// One thing drawn on a page, in millimetres from the paper's top-left corner.
struct DrawOp {
    enum Kind { Text, Line, Box };
    Kind kind = Text;
    QRectF rect;  // Text, Box
    QLineF line;  // Line
    double penWidth = 0.2;
    QString text;
    int font = 0;  // into LaidOutReport::fonts
    Align align = Align::Left;
    // A text of a label sheet's label: its box ends within the label, and a text wider than
    // the box is drawn condensed instead of cut short.
    bool condense = false;
};

// A report laid out into pages, ready to be painted on any device.
struct LaidOutReport {
    QString title;
    PageSetup page;
    std::vector<FontStyle> fonts;
    std::vector<std::vector<DrawOp>> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }
};

// Lays the records out in bands: report header and page header on the first page, page
// headers and footers on every page, group header and footer around each run of records
// with the same group value, the detail once per record (or in a label grid), the report
// footer after the last record. A band that does not fit below the last one goes to the
// next page; a group header keeps at least one detail below it. Formula values are those
// of the template, as the control has set them.
LaidOutReport layoutReport(const Template& t, const ReportData& d, const QDate& printDate);

// Receives each page as soon as it is laid out, with the report's title, page and fonts.
using PageSink = std::function<void(const LaidOutReport& report, int page, const std::vector<DrawOp>& ops)>;

// The same layout, handing every page to the sink as soon as it is complete and keeping
// none of them, so that a long report goes out in flat memory; the result holds empty pages
// (their count stands). A template that shows the page count needs every page before the
// first can be drawn: its pages are kept and go to the sink at the end.
LaidOutReport layoutReport(const Template& t, const ReportData& d, const QDate& printDate, const PageSink& sink);

// A value shown in a display format.
QString formatValue(const QVariant& v, Format format, int decimals, bool grouping);

}  // namespace vw::report
