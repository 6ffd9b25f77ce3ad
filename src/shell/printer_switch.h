#pragma once

#include <QString>

namespace vw::shell {

// Makes the printer-name columns of setprinter 100-character text, keeping their values.
void WidenPrinterNameFields();

// While the main window is open the sticker printer is the user's default printer, so that
// everything printed without asking for a printer reaches the label printer; the ordinary
// printer is the default again when the application ends.
class PrinterSwitch {
public:
    // Reads the named column ("printer" at load, "printer1" at the end) of the setprinter
    // row on the shared database; a name that is not blank becomes the default printer and
    // the printer object. A printer that is not installed changes nothing. Failures go to
    // the caller.
    void SwitchTo(const QString& column);

    // The switch at the main window's load.
    void SwitchToStickerPrinter();
    // The ordinary printer again, once per run, however the run ends after the switch at
    // load; nothing when that switch never ran.
    void RestoreOrdinaryPrinter();
    bool switchedAtLoad() const { return atLoad_; }

    QString DefaultPrinterName;

private:
    bool atLoad_ = false;
    bool restored_ = false;
};

// The switch of this run.
PrinterSwitch& printerSwitch();

}  // namespace vw::shell
