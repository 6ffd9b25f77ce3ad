#include "printer_selection.h"

#include "platform/printing/printers.h"

namespace Vantrel_Module {

void SelectPrinterByName(const QString& name) {
    for (const auto& p : vw::printing::printerSystem().printers()) {
        if (p.deviceName == name) {
            vw::printing::usePrinter(p);
            return;
        }
    }
}

}  // namespace Vantrel_Module
