#include "printer_list.h"

#include "caption_slots.h"

namespace vw::settings {

QStringList PrinterNames() {
    QStringList out;
    for (const auto& p : vw::printing::printerSystem().printers())
        if (!IsBlankCaption(p.deviceName)) out << p.deviceName;
    return out;
}

QStringList CurrentPrinterFirst(const QList<vw::printing::PrinterInfo>& printers, const QString& current) {
    QStringList out;
    for (const auto& p : printers) {
        if (p.deviceName == current) out.prepend(p.deviceName);
        else out << p.deviceName;
    }
    return out;
}

}  // namespace vw::settings
