#include "printer_choice.h"

#include "platform/printing/printers.h"

namespace vw::report {

// The user's default printer, which the main window keeps on the sticker printer.
QString destinationPrinterName() { return vw::printing::printerSystem().defaultPrinter(); }

}  // namespace vw::report
