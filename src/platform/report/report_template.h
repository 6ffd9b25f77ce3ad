#pragma once

#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace vw::report {

// A report template as read from its file; FORMAT.md beside the factory templates
// describes the file. Positions and sizes are millimetres, fonts points.

struct FontStyle {
    QString family;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

enum class Align { Left, Center, Right };
enum class Format { Text, Number, Dmy, ThaiShort, ThaiLong };
enum class Scope { Group, Report };

// One piece of a text item: literal characters or a value put in when the report runs.
struct Run {
    enum Kind { Literal, Field, Formula, PageNumber, PageCount, PrintDate, Count, Sum };
    Kind kind = Literal;
    QString text;  // Literal: the characters; Field and Sum: the column; Formula: its name
    Scope scope = Scope::Report;
    Format format = Format::Text;
    int decimals = 0;
    bool grouping = false;
    int line = 0;  // where it stands in the template, for messages
};

struct Item {
    enum Kind { Text, Line, Box };
    Kind kind = Text;
    QRectF rect;  // Text and Box, within the band (or the label of a label grid)
    QLineF line;  // Line
    double penWidth = 0.2;
    FontStyle font;
    Align align = Align::Left;
    std::vector<Run> runs;
    int sourceLine = 0;  // where it stands in the template
};

struct Band {
    bool present = false;
    double height = 0;
    bool repeat = false;  // a group header: drawn again atop a page that continues its group
    std::vector<Item> items;
};

// The detail band; with across or down above 1 it is a grid of labels, one record (or
// `copies` of it) to a label, filled across and then down, a new page when the grid is full.
struct DetailBand : Band {
    int across = 1;
    int down = 1;
    double pitchX = 0;
    double pitchY = 0;
    int copies = 1;
    bool isGrid() const { return across > 1 || down > 1 || copies > 1; }
};

struct SortKey {
    QString field;
    bool descending = false;
    int line = 0;
};

struct FormulaDef {
    QString name;
    QVariant value;  // a QString or a double
};

struct PageSetup {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);  // left, top, right, bottom
    QSizeF sizeMM() const;                           // as laid out, orientation applied
    QPageLayout layout() const;                      // with no margins: the engine places everything
};

struct Template {
    QString path;
    QString title;
    QString sourceName;
    QString sourceAlias;
    std::vector<SortKey> sort;
    PageSetup page;
    FontStyle font;  // the items' font unless they say otherwise
    std::vector<FormulaDef> formulas;
    Band reportHeader, pageHeader, groupHeader, groupFooter, pageFooter, reportFooter;
    bool hasGroup = false;
    QString groupField;
    int groupLine = 0;
    DetailBand detail;

    FormulaDef* formula(const QString& name);
    const FormulaDef* formula(const QString& name) const;
    // Every column the template reads (group, sort, fields, sums) with its line.
    std::vector<std::pair<QString, int>> fieldsUsed() const;
};

// Reads a template file. A missing, unreadable or empty-named file raises CannotOpenReport;
// content that does not read (malformed XML, an unknown element or attribute, a missing or
// wrong value) raises InvalidTemplate naming the line.
Template loadTemplate(const QString& path);
Template parseTemplate(const QByteArray& xml, const QString& fileNameForMessages);
// The table or stored query a template file reads; nothing when the file does not read as a
// template (the run then says why).
std::optional<QString> templateSource(const QString& path);

}  // namespace vw::report
