#pragma once

#include <QString>

namespace Vantrel_Module {

// Points the application's printer object at the first installed printer, in the order
// the printers collection lists them, whose device name is exactly the name (letter case
// and blanks count). No match leaves the printer object as it was. Failures go to the caller.
void SelectPrinterByName(const QString& name);

}  // namespace Vantrel_Module
