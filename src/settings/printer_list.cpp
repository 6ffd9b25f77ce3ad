#include "printer_list.h"

#include "caption_slots.h"
#include "platform/printing/printers.h"

namespace vw::settings {

QStringList PrinterNames() {
    QStringList out;
    for (const auto& p : vw::printing::printerSystem().printers())
        if (!IsBlankCaption(p.deviceName)) out << p.deviceName;
    return out;
}

}  // namespace vw::settings
