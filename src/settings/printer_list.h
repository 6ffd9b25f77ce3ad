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

}  // namespace vw::settings
