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

namespace {
// A printer name column of the settings row, trimmed; empty when there is no row or it
// cannot be read.
QString storedPrinterName(const QString& column) {
    try {
        auto rs = SharedDatabase.openRecordset(QStringLiteral("select %1 from setprinter").arg(column));
        if (rs.bof() || rs.eof()) return {};
        const QVariant v = rs.value(column);
        return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    } catch (const std::exception&) {
        return {};
    }
}
}  // namespace

QString OrdinaryPrinterName() { return storedPrinterName(QStringLiteral("printer1")); }

QString StickerPrinterName() {
    const QString name = storedPrinterName(QStringLiteral("printer"));
    if (name.isEmpty()) return {};
    QString found;
    for (const auto& p : vw::printing::printerSystem().printers()) {
        if (p.deviceName == name) return name;
        if (found.isEmpty() && p.deviceName.compare(name, Qt::CaseInsensitive) == 0) found = p.deviceName;
    }
    return found;
}

}  // namespace Vantrel_Module
