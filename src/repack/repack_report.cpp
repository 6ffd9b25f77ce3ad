/*
 * Turns the boxes of the report dialog into what one report run needs: a selection over qvantrel,
 * two formula texts, and the drug list that codes are picked from. SetUpRepackReport builds the
 * selection and formulas from the boxes as they stand and does not test the dates, so a caller
 * that wants a bad range stopped has to ask CheckReportDates first. The functions keep no state:
 * boxes, settings row and pick target come in as arguments.
 */
#include "repack_report.h"

#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/report/formula_text.h"
#include "schema_and_helpers/date_texts.h"

#include <QDir>

namespace vw::repack {

using report::formulaAssignment;
using report::formulaTextLiteral;

QString ReportDateColumn(ReportDateKind kind) {
    switch (kind) {
    case ReportDateKind::Pack: return QStringLiteral("dpack");
    case ReportDateKind::Expiry: return QStringLiteral("dexp");
    case ReportDateKind::Produce: break;
    }
    return QStringLiteral("dproduce");
}

// One arg call with all five values fills the markers in a single pass, so a code typed as "%3"
// stays that text; chained calls would substitute into it.
QString RepackSelectionFormula(const RepackReportBoxes& boxes) {
    const QString date = QStringLiteral("{qvantrel.%1}").arg(ReportDateColumn(boxes.kind));
    return QStringLiteral("{qvantrel.dcode} >= %1 and {qvantrel.dcode} <= %2 and %3 >= %4 and %3 <= %5")
        .arg(formulaTextLiteral(boxes.firstCode), formulaTextLiteral(boxes.lastCode), date,
             formulaTextLiteral(Vantrel_Module::DmyToYmd(boxes.firstDate)),
             formulaTextLiteral(Vantrel_Module::DmyToYmd(boxes.lastDate)));
}

QString HospitalNameFormula(const QString& hospitalName) {
    return formulaAssignment(QStringLiteral("f1"), hospitalName);
}

QString DateRangeFormula(const RepackReportBoxes& boxes) {
    return formulaAssignment(QStringLiteral("f2"),
                             QStringLiteral("ช่วงวันที่ ") + boxes.firstDate + QStringLiteral(" ถึง ") + boxes.lastDate);
}

// Slashes and spaces count neither as prompt nor as typed: "__/__/____" and "" are Empty,
// "01/__/____" is Partial. Full says that no prompt is left, not that the date exists.
DateBoxFill DateFill(const QString& shown) {
    bool prompt = false, typed = false;
    for (QChar c : shown) {
        if (c == u'_') prompt = true;
        else if (c != u'/' && !c.isSpace()) typed = true;
    }
    if (!typed) return DateBoxFill::Empty;
    return prompt ? DateBoxFill::Partial : DateBoxFill::Full;
}

std::optional<DateRangeProblem> CheckReportDates(const QString& firstDate, const QString& lastDate) {
    const DateBoxFill first = DateFill(firstDate), last = DateFill(lastDate);
    if (first == DateBoxFill::Partial)
        return DateRangeProblem{0, QStringLiteral("วันที่เริ่มต้นใส่ไม่ครบ กรุณาใส่ให้ครบทั้งวัน เดือน และปี พ.ศ. เช่น 01/01/2567")};
    // Partial dates are looked for in both boxes before the calendar test of either, so 31/02/2567
    // with 01/__/____ reports box 1.
    if (last == DateBoxFill::Partial)
        return DateRangeProblem{1, QStringLiteral("วันที่สุดท้ายใส่ไม่ครบ กรุณาใส่ให้ครบทั้งวัน เดือน และปี พ.ศ. เช่น 31/12/2567")};
    // An empty date compares as eight prompts, after every digit: from there up to a typed
    // date nothing lies between.
    // A date that is not on the calendar (31/02/2567) is refused as the repack screens refuse it.
    if (first == DateBoxFill::Full)
        if (const auto refused = RefusedDateText(firstDate)) return DateRangeProblem{0, *refused};
    if (last == DateBoxFill::Full)
        if (const auto refused = RefusedDateText(lastDate)) return DateRangeProblem{1, *refused};
    // The opposite pair passes: with an empty last date the upper bound is eight underscores,
    // which sort after every digit, so the range is open at the top.
    if (first == DateBoxFill::Empty && last == DateBoxFill::Full)
        return DateRangeProblem{0, QStringLiteral("กรุณาใส่วันที่เริ่มต้นด้วย ถ้าไม่ใส่วันที่เริ่มต้น รายงานจะไม่มีรายการใดเลย")};
    return std::nullopt;
}

void SetUpRepackReport(report::CrystalReport& rpt, const QString& folder, const db::Recordset& rsConstant,
                       const RepackReportBoxes& boxes) {
    const auto text = [&](const char* column) {
        const QVariant v = rsConstant.value(QLatin1String(column));
        // Raised inside the step that asked for the column; toString alone would turn the Null
        // into an empty text and assign that.
        if (isNull(v)) raiseInvalidUseOfNull();
        return v.toString();
    };
    runSteps({[&] { rpt.DataFiles(0) = QDir(folder).filePath(kMainDatabaseFile); },
              [&] { rpt.Destination = report::crptToWindow; },
              [&] { rpt.ReportFileName = QDir(folder).filePath(text("vantrelrpt")); },
              [&] { rpt.SelectionFormula = RepackSelectionFormula(boxes); },
              [&] { rpt.Formulas(0) = HospitalNameFormula(text("hospitalname")); },
              [&] { rpt.Formulas(1) = DateRangeFormula(boxes); }});
}

ListQuery ReportDrugList() { return {QStringLiteral("SELECT * FROM pharm"), {}}; }

ListQuery ReportDrugSearch(int index, const QString& typed) {
    // Both columns compare without regard to case, so LIKE on them uses their index.
    if (index == 2)
        return {QStringLiteral("SELECT * FROM pharm WHERE dcode LIKE ?1 ESCAPE '\\' ORDER BY dcode"),
                {db::likePrefix(typed)}};
    return {QStringLiteral("SELECT * FROM pharm WHERE dname LIKE ?1 ESCAPE '\\' ORDER BY dname COLLATE thai"),
            {db::likePrefix(typed)}};
}

CodePick PickCode(int pickTarget) {
    // Picks alternate: target 0 fills Text(0) and makes 1 the next target, target 1 fills Text(1),
    // returns to 0 and moves on to the dates. A value other than 1 acts as 0.
    if (pickTarget == 1) return {1, 0, true};
    return {0, 1, false};
}

}  // namespace vw::repack
