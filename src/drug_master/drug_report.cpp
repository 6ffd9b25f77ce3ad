/*
 * Prepares the report control from the settings but starts nothing; the caller picks the printer
 * and sets Action.
 */
#include "drug_report.h"

#include "platform/core/number_text.h"
#include "platform/report/formula_text.h"

#include <QDir>

namespace vw::drug_master {

void SetUpDrugListReport(report::CrystalReport& rpt, const QString& folder, const QVariant& reportFile,
                         const QVariant& hospitalName) {
    // Null becomes empty text, so a missing hospital name still gives f1 a value.
    const auto text = [](const QVariant& v) { return isNull(v) ? QString() : v.toString(); };
    rpt.ReportFileName = QDir(folder).filePath(text(reportFile));
    rpt.Destination = report::crptToWindow;
    // A quote in the name stays inside the value.
    rpt.Formulas(0) = report::formulaAssignment(QStringLiteral("f1"), text(hospitalName));
    rpt.Formulas(1) = QStringLiteral("f2 = 'รายงานรายการยา'");
}

}  // namespace vw::drug_master
