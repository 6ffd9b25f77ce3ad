#pragma once

#include <QString>

namespace vw::report {

// The printer that destination 1 prints on: the current default printer. An empty name
// means there is none.
QString destinationPrinterName();

}  // namespace vw::report
