#pragma once

#include "platform/printing/printers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vw::settings {

// The names the two printer boxes offer: the installed printers as the printing layer lists
// them, in its order, each name exactly as given; a name of blanks only is left out.
QStringList PrinterNames();

// The sticker-printer list of FillPrinterCombo: the printers in their order, with each one
// whose name is exactly `current` (letter case and blanks count) moved to the top.
QStringList CurrentPrinterFirst(const QList<vw::printing::PrinterInfo>& printers, const QString& current);

// Adds the printer as a queue on the CUPS server `sServer` (a socket path or host[:port];
// empty: the server this process prints on), or modifies the queue of that name, as CUPS
// does. `sDriver` is a driver the server lists (lpinfo -m), `sPort` the device URI, `sComment`
// the queue's description. True once the server has the queue, enabled and accepting jobs;
// false on a name CUPS refuses (nothing is sent), a driver the server lacks or any other
// refusal, with the server's queues as they were. sServer and sComment come back unchanged.
// Shows nothing; nothing in the screens calls it.
bool InstallPrinter(const QString& sPrinterName, const QString& sDriver, const QString& sPort, const QString& sServer,
                    const QString& sComment);

}  // namespace vw::settings
