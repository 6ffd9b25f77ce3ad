#include "printer_switch.h"

#include "platform/core/app_folder.h"
#include "platform/printing/printers.h"
#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/printer_selection.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::shell {

void WidenPrinterNameFields() {
    const QString path = vw::mainDatabasePath();
    for (const char* field : {"Printer", "Printer1", "Printer2", "Printer3", "Printer4", "Printer5"})
        Vantrel_Module::ChangeFieldSize(path, QStringLiteral("SetPrinter"), QString::fromLatin1(field), 100);
}

void PrinterSwitch::SwitchTo(const QString& column) {
    auto rsSetPrinter = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("select * from setprinter"));
    if (!rsSetPrinter.bof() && !rsSetPrinter.eof()) {
        const QVariant value = rsSetPrinter.value(column);
        const QString name = value.isNull() || !value.isValid() ? QString() : value.toString();
        if (!name.trimmed().isEmpty()) {
            DefaultPrinterName = name;
            // The print server finds the name without regard to case; the printer object
            // only moves to a printer of exactly that name.
            if (vw::printing::printerSystem().setDefaultPrinter(DefaultPrinterName) &&
                vw::printing::printer().deviceName() != DefaultPrinterName)
                Vantrel_Module::SelectPrinterByName(DefaultPrinterName);
        }
    }
    rsSetPrinter.close();
}

void PrinterSwitch::SwitchToStickerPrinter() {
    atLoad_ = true;
    SwitchTo(QStringLiteral("printer"));
}

void PrinterSwitch::RestoreOrdinaryPrinter() {
    if (!atLoad_ || restored_) return;
    restored_ = true;
    SwitchTo(QStringLiteral("printer1"));
}

PrinterSwitch& printerSwitch() {
    static PrinterSwitch s;
    return s;
}

}  // namespace vw::shell
