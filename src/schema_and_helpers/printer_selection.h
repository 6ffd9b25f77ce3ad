#pragma once

#include <QString>

namespace Vantrel_Module {

// Points the application's printer object at the first installed printer, in the order
// the printers collection lists them, whose device name is exactly the name (letter case
// and blanks count). No match leaves the printer object as it was. Failures go to the caller.
void SelectPrinterByName(const QString& name);

// The ordinary printer of the settings (setprinter.printer1), which A4 reports go to while
// the sticker printer is the default; empty when none is set or the row cannot be read, and
// the report then starts on the default printer (the print dialog offers every queue).
QString OrdinaryPrinterName();

// The sticker printer of the settings (setprinter.printer), read when asked, so that a
// change in the settings form counts for the next sticker report. The installed printer's
// own name (the print server matches names without regard to case); empty when none is set,
// the row cannot be read, or no such printer is installed: the report then starts on the
// default printer, which the main window keeps on the sticker printer.
QString StickerPrinterName();

}  // namespace Vantrel_Module
