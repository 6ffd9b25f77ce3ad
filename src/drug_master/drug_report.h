#pragma once

#include "platform/report/crystal_report.h"

#include <QString>
#include <QVariant>

namespace vw::drug_master {

// The drug list as the report control prints it: the template the settings name, in the
// application folder, shown in a window, with the hospital's name (f1) and the title (f2).
// The template reads and orders the drugs itself.
void SetUpDrugListReport(report::CrystalReport& rpt, const QString& folder, const QVariant& reportFile,
                         const QVariant& hospitalName);

}  // namespace vw::drug_master
