#pragma once

#include "formula_text.h"
#include "report_layout.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace vw::report {

class ReportPreviewWindow;

// Destination values.
inline constexpr int crptToWindow = 0;
inline constexpr int crptToPrinter = 1;
inline constexpr int crptToFile = 2;  // a PDF file named by PrintFileName

// An indexed text property: Formulas(0) = "f1 = 'x'". Reading an index never set gives "".
class IndexedTexts {
public:
    QString& operator()(int index);  // a negative index is error 9
    QString value(int index) const;
    int size() const { return static_cast<int>(v_.size()); }

private:
    std::vector<QString> v_;
};

// The report control as the screens drive it: set the properties, then Action = 1 runs the
// report (or run()). Every property keeps its value for the next run. A failure (missing or
// unreadable template, unknown field, bad formula, missing data file, no printer) is raised
// as a vw::Error whose description says what and where, for the caller's step rule.
class CrystalReport {
public:
    explicit CrystalReport(QWidget* owner = nullptr);
    ~CrystalReport();
    CrystalReport(const CrystalReport&) = delete;
    CrystalReport& operator=(const CrystalReport&) = delete;

    QString ReportFileName;
    // DataFiles(0): the database the report reads; when empty, vantrelw.mdb beside the template.
    IndexedTexts DataFiles;
    // A record selection over the report's fields, e.g. "{qvantrel.dcode} >= 'A001'".
    QString SelectionFormula;
    // Formulas(i) = "name = 'text'" or "name = 12"; an empty entry sets nothing.
    IndexedTexts Formulas;
    int Destination = crptToWindow;
    QString PrintFileName;  // destination 2
    // The printer the report is meant for: destination 1 prints there, and the window's print
    // dialog offers it first. Empty: the user's default printer.
    QString PrinterName;

    class ActionProperty {
    public:
        ActionProperty& operator=(int value);  // 1 runs the report
        int value() const { return value_; }

    private:
        friend class CrystalReport;
        explicit ActionProperty(CrystalReport* owner) : owner_(owner) {}
        CrystalReport* owner_;
        int value_ = 0;
    };
    ActionProperty Action{this};

    void run();

    // What the last run produced: its pages, and the window it opened (null once closed).
    int lastPageCount() const;
    std::shared_ptr<const LaidOutReport> lastReport() const { return last_; }
    ReportPreviewWindow* window() const;

private:
    QPointer<QWidget> owner_;
    QPointer<ReportPreviewWindow> window_;
    std::shared_ptr<const LaidOutReport> last_;
};

}  // namespace vw::report
