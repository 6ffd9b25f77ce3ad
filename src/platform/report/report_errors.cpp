#include "report_errors.h"

namespace vw::report {

void raiseReport(int number, const QString& description) { vw::raise(number, description); }

}  // namespace vw::report
