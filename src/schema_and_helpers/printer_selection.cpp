#include "printer_selection.h"

#include "vantrel_module.h"
#include "platform/printing/printers.h"

#include <exception>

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

namespace Vantrel_Module {

QString OrdinaryPrinterName() {
    try {
        auto rs = SharedDatabase.openRecordset(QStringLiteral("select printer1 from setprinter"));
        if (rs.bof() || rs.eof()) return {};
        const QVariant v = rs.value(QStringLiteral("printer1"));
        return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace Vantrel_Module
