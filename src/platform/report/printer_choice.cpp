#include "printer_choice.h"

#include <QPrinterInfo>

namespace vw::report {

QString destinationPrinterName() { return QPrinterInfo::defaultPrinterName(); }

}  // namespace vw::report
