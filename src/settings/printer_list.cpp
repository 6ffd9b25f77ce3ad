#include "printer_list.h"

#include "caption_slots.h"
#include "platform/printing/cups_queue.h"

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

// What the Windows spooler's level-2 printer record carried, on CUPS:
//   server name          the server connected to (sServer)
//   printer name         the queue's name, in its printer-uri
//   port name            device-uri: CUPS has no ports, a URI names the backend and device
//   driver name          ppd-name, a driver the server has and copies itself
//   comment              printer-info
//   print processor      no CUPS field: the driver's filters convert the jobs ("WinPrint")
//   data type "RAW"      no queue field: CUPS types each job by its document format
//   priority 1           no CUPS field: a queue has no priority over other queues
//   default priority 1   job-priority-default, not sent: it only ranks a queue's own jobs,
//                        and jobs of one priority print in order of arrival, as they do with
//                        CUPS's default of 50
//   share name, attributes 0   printer-is-shared false: not shared
//   status               set by the spooler; the queue is left idle and accepting jobs
//   location, device mode, separator file, security descriptor: not sent, so CUPS's own
//                        defaults hold (no location, the driver's defaults, no banner page,
//                        the default policy)
//   parameters, start and until time: no CUPS field (a queue is always open)
//   job count, average pages per minute: kept by CUPS, not set
// Texts go as UTF-8, which IPP carries, where the spooler took ANSI texts.
bool InstallPrinter(const QString& sPrinterName, const QString& sDriver, const QString& sPort, const QString& sServer,
                    const QString& sComment) {
    return vw::printing::addCupsQueue(sServer,
                                      {.name = sPrinterName, .deviceUri = sPort, .ppdName = sDriver, .info = sComment});
}

}  // namespace vw::settings
