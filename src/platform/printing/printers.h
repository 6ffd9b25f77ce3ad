#pragma once

#include "printer_object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vw::printing {

// One installed printer as the printers collection lists it.
struct PrinterInfo {
    QString deviceName;
    friend bool operator==(const PrinterInfo&, const PrinterInfo&) = default;
};

// The installed printers and the user's default printer.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    // Installed printers in a stable order (CUPS: by name); none when no print server answers.
    virtual QList<PrinterInfo> printers() = 0;
    // The user's default printer; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Makes the printer the user's default. The name is looked up without regard to case, as
    // the print server does. Returns false, changing nothing, when no such printer is
    // installed; a default that cannot be stored raises error 482.
    virtual bool setDefaultPrinter(const QString& name) = 0;
    // A printer object that prints on the named printer.
    virtual std::unique_ptr<PrinterObject> openPrinter(const QString& deviceName) = 0;
};

// CUPS destinations; the default is the user's default as lpoptions -d sets it
// (cupsGetDests/cupsSetDests: ~/.cups/lpoptions).
class CupsPrinterSystem : public PrinterSystem {
public:
    QList<PrinterInfo> printers() override;
    QString defaultPrinter() override;
    bool setDefaultPrinter(const QString& name) override;
    std::unique_ptr<PrinterObject> openPrinter(const QString& deviceName) override;
};

// A printer system for tests: a list of names, a default and a log of default changes.
// Its printer objects are recording ones.
class FakePrinterSystem : public PrinterSystem {
public:
    explicit FakePrinterSystem(QStringList installed = {}, QString defaultName = {});

    QList<PrinterInfo> printers() override;
    QString defaultPrinter() override { return defaultName; }
    bool setDefaultPrinter(const QString& name) override;
    std::unique_ptr<PrinterObject> openPrinter(const QString& deviceName) override;

    QStringList installed;
    QString defaultName;
    bool failSetDefault = false;  // setDefaultPrinter raises error 482
    QStringList defaultChanges;   // every default set, as stored
    QStringList opened;           // device names of the printer objects made
};

// The printer system in use; CUPS unless one is set.
PrinterSystem& printerSystem();
// Installs a printer system (not owned); nullptr restores CUPS.
void setPrinterSystem(PrinterSystem* system);

class ScopedPrinterSystem {
public:
    explicit ScopedPrinterSystem(PrinterSystem& system);
    ~ScopedPrinterSystem();
    ScopedPrinterSystem(const ScopedPrinterSystem&) = delete;
    ScopedPrinterSystem& operator=(const ScopedPrinterSystem&) = delete;

private:
    PrinterSystem* previous_;
};

// The installed printer whose device name is exactly the name: letter case and blanks count.
std::optional<PrinterInfo> findPrinter(const QString& name);

// The application's printer object. Until one is chosen it prints on the default printer
// as it was at the first use.
PrinterObject& printer();
// Points the printer object at an installed printer.
void usePrinter(const PrinterInfo& info);
// Replaces the printer object; an open document of the old one is ended first.
void setPrinter(std::unique_ptr<PrinterObject> object);

// Installs a printer object (not owned) for the life of the object, then puts back the one
// before; for tests.
class ScopedPrinter {
public:
    explicit ScopedPrinter(PrinterObject& object);
    ~ScopedPrinter();
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

private:
    std::unique_ptr<PrinterObject> previousOwned_;
    PrinterObject* previous_;
};

}  // namespace vw::printing
