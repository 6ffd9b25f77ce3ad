#pragma once

#include "repack_rules.h"

#include "platform/report/crystal_report.h"

#include <QString>
#include <optional>

// The rules of the repack report dialog, apart from its window: what the boxes make of the
// report's selection over qvantrel and of its formulas f1 and f2, which typed dates would
// make a selection that cannot be what the user meant, and the drug list it picks codes from.
namespace vw::repack {

// Which date of a batch the date range applies to (the option buttons 0, 1, 2).
enum class ReportDateKind { Produce = 0, Pack = 1, Expiry = 2 };
// The qvantrel column of that date: dproduce, dpack or dexp.
QString ReportDateColumn(ReportDateKind kind);

// The dialog's boxes as they stand: the codes as typed, the dates as the date boxes show
// them ("__/__/____" when empty).
struct RepackReportBoxes {
    QString firstCode, lastCode;  // Text(0), Text(1)
    QString firstDate, lastDate;  // Ed(0), Ed(1)
    ReportDateKind kind = ReportDateKind::Produce;
};

// "{qvantrel.dcode} >= 'first' and {qvantrel.dcode} <= 'last' and {qvantrel.<date>} >= 'from'
// and {qvantrel.<date>} <= 'to'": every value a text literal through the engine's quoting, so
// a quote in a box is part of the value; the dates turned yyyymmdd as qvantrel holds them,
// whatever was typed (an empty box gives eight underscores).
QString RepackSelectionFormula(const RepackReportBoxes& boxes);
// Formulas(0): f1 set to the hospital's name.
QString HospitalNameFormula(const QString& hospitalName);
// Formulas(1): f2 set to "ช่วงวันที่ <first> ถึง <last>", the dates as the boxes show them.
QString DateRangeFormula(const RepackReportBoxes& boxes);

// How a date box reads.
enum class DateBoxFill { Empty, Partial, Full };
DateBoxFill DateFill(const QString& shown);

// A date range whose selection would not be the one the user meant: a partly typed date
// compares its prompts as characters (they sort after every digit), a date that is not on
// the calendar (31/02/2567) matches no batch's date, and an empty first date below a typed
// last date selects no batch at all. Empty boxes otherwise pass as typed.
struct DateRangeProblem {
    int box;  // Ed(box) to correct
    QString message;
};
std::optional<DateRangeProblem> CheckReportDates(const QString& firstDate, const QString& lastDate);

// Sets the control up for one run as the dialog hands it over, one step each: the data file,
// a window, the report file the settings row names (vantrelrpt) in the application folder,
// the selection and both formulas. A Null report file or hospital name (or a settings row
// that cannot be read) fails its own step, reported, and leaves that property as it was: a
// Null hospital name lets the report show its own f1.
void SetUpRepackReport(report::CrystalReport& rpt, const QString& folder, const db::Recordset& rsConstant,
                       const RepackReportBoxes& boxes);

// The drug list to pick codes from: every drug in the table's order.
ListQuery ReportDrugList();
// Its searches: Text(2) by code prefix, ordered by code; Text(3) by name prefix, in Thai
// order. Every character is taken literally; an empty text lists the drugs that have a
// value in that column.
ListQuery ReportDrugSearch(int index, const QString& typed);

// Which code box a pick from the drug list fills and what follows it.
struct CodePick {
    int box;           // Text(box) gets the code
    int nextTarget;    // PickTarget afterwards
    bool toFirstDate;  // the focus moves on to Ed(0)
};
CodePick PickCode(int pickTarget);

}  // namespace vw::repack
