#include "printers.h"

#include "pdf_printer.h"
#include "platform/core/error.h"
#include "recording_printer.h"

#include <cups/cups.h>

namespace vw::printing {

// ---- CUPS ----

namespace {

// The destinations as CUPS lists them (sorted by name), freed on scope exit.
class Dests {
public:
    Dests() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
    ~Dests() { cupsFreeDests(count_, dests_); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;

    int count() const { return count_; }
    cups_dest_t* begin() const { return dests_; }
    cups_dest_t* end() const { return dests_ + count_; }
    cups_dest_t* data() const { return dests_; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

}  // namespace

QList<PrinterInfo> CupsPrinterSystem::printers() {
    QList<PrinterInfo> out;
    Dests dests;
    for (const cups_dest_t& d : dests)
        if (!d.instance) out.push_back({QString::fromUtf8(d.name)});  // instances are option sets
    return out;
}

QString CupsPrinterSystem::defaultPrinter() {
    Dests dests;
    for (const cups_dest_t& d : dests)
        if (d.is_default) return QString::fromUtf8(d.name);
    return {};
}

bool CupsPrinterSystem::setDefaultPrinter(const QString& name) {
    const QByteArray wanted = name.toUtf8();
    Dests dests;
    cups_dest_t* chosen = cupsGetDest(wanted.constData(), nullptr, dests.count(), dests.data());
    if (!chosen) return false;
    for (cups_dest_t& d : dests) d.is_default = 0;
    chosen->is_default = 1;
    if (cupsSetDests2(CUPS_HTTP_DEFAULT, dests.count(), dests.data()) != 0)
        raisePrinterError(QStringLiteral("ตั้งเครื่องพิมพ์ %1 เป็นเครื่องพิมพ์หลักไม่สำเร็จ").arg(name),
                          QString::fromUtf8(cupsLastErrorString()));
    return true;
}

std::unique_ptr<PrinterObject> CupsPrinterSystem::openPrinter(const QString& deviceName) {
    return std::make_unique<CupsPrinterObject>(deviceName);
}

// ---- Fake ----

FakePrinterSystem::FakePrinterSystem(QStringList installedNames, QString defaultPrinterName)
    : installed(std::move(installedNames)), defaultName(std::move(defaultPrinterName)) {}

QList<PrinterInfo> FakePrinterSystem::printers() {
    QList<PrinterInfo> out;
    for (const QString& n : installed) out.push_back({n});
    return out;
}

bool FakePrinterSystem::setDefaultPrinter(const QString& name) {
    for (const QString& n : installed) {
        if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (failSetDefault) raisePrinterError(QStringLiteral("ตั้งเครื่องพิมพ์ %1 เป็นเครื่องพิมพ์หลักไม่สำเร็จ").arg(name));
        defaultName = n;
        defaultChanges << n;
        return true;
    }
    return false;
}

std::unique_ptr<PrinterObject> FakePrinterSystem::openPrinter(const QString& deviceName) {
    opened << deviceName;
    return std::make_unique<RecordingPrinterObject>(deviceName);
}

// ---- The application's printer system and printer object ----

namespace {

PrinterSystem* currentSystem = nullptr;
std::unique_ptr<PrinterObject> ownedPrinter;
PrinterObject* currentPrinter = nullptr;

}  // namespace

PrinterSystem& printerSystem() {
    static CupsPrinterSystem cups;
    return currentSystem ? *currentSystem : cups;
}

void setPrinterSystem(PrinterSystem* system) { currentSystem = system; }

ScopedPrinterSystem::ScopedPrinterSystem(PrinterSystem& system) : previous_(currentSystem) {
    currentSystem = &system;
}

ScopedPrinterSystem::~ScopedPrinterSystem() { currentSystem = previous_; }

std::optional<PrinterInfo> findPrinter(const QString& name) {
    for (const PrinterInfo& p : printerSystem().printers())
        if (p.deviceName == name) return p;
    return std::nullopt;
}

PrinterObject& printer() {
    if (!currentPrinter) setPrinter(printerSystem().openPrinter(printerSystem().defaultPrinter()));
    return *currentPrinter;
}

void usePrinter(const PrinterInfo& info) { setPrinter(printerSystem().openPrinter(info.deviceName)); }

void setPrinter(std::unique_ptr<PrinterObject> object) {
    ownedPrinter = std::move(object);  // the old one ends its document as it goes
    currentPrinter = ownedPrinter.get();
}

ScopedPrinter::ScopedPrinter(PrinterObject& object)
    : previousOwned_(std::move(ownedPrinter)), previous_(currentPrinter) {
    currentPrinter = &object;
}

ScopedPrinter::~ScopedPrinter() {
    ownedPrinter = std::move(previousOwned_);
    currentPrinter = previous_;
}

}  // namespace vw::printing
