#include "crystal_report.h"

#include "printer_choice.h"
#include "report_data.h"
#include "report_errors.h"
#include "report_preview.h"
#include "report_render.h"
#include "report_template.h"
#include "platform/core/app_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace vw::report {

QString& IndexedTexts::operator()(int index) {
    if (index < 0) vw::raiseRuntime(vw::err::SubscriptOutOfRange, QString::number(index));
    if (index >= static_cast<int>(v_.size())) v_.resize(index + 1);
    return v_[index];
}

QString IndexedTexts::value(int index) const {
    return index >= 0 && index < static_cast<int>(v_.size()) ? v_[index] : QString();
}

CrystalReport::ActionProperty& CrystalReport::ActionProperty::operator=(int value) {
    value_ = value;
    if (value != 1)
        raiseReport(rpterr::OutputFailed, QStringLiteral("คำสั่งรายงานรับได้เฉพาะค่า 1 (พิมพ์รายงาน) แต่ได้ %1").arg(value));
    owner_->run();
    return *this;
}

CrystalReport::CrystalReport(QWidget* owner) : owner_(owner) {}

CrystalReport::~CrystalReport() = default;

int CrystalReport::lastPageCount() const { return last_ ? last_->pageCount() : 0; }

ReportPreviewWindow* CrystalReport::window() const { return window_.data(); }

void CrystalReport::run() {
    if (Destination != crptToWindow && Destination != crptToPrinter && Destination != crptToFile)
        raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่รู้จักปลายทางของรายงาน %1").arg(Destination));

    Template t = loadTemplate(ReportFileName);
    for (int i = 0; i < Formulas.size(); ++i) {
        const QString text = Formulas.value(i);
        if (text.trimmed().isEmpty()) continue;
        const FormulaAssignment a = parseFormulaAssignment(text);
        FormulaDef* f = t.formula(a.name);
        if (!f)
            raiseReport(rpterr::UnknownFormulaName,
                        QStringLiteral("รายงาน %1 ไม่มีสูตรชื่อ %2").arg(QFileInfo(t.path).fileName(), a.name));
        f->value = a.value;
    }

    const QString dataFile = DataFiles.value(0).trimmed().isEmpty()
                                 ? QFileInfo(t.path).dir().filePath(vw::kMainDatabaseFile)
                                 : DataFiles.value(0);
    const ReportData data = fetchReportData(t, dataFile, SelectionFormula);
    // On paper and to a file the pages go out as they are laid out; the window keeps them.
    switch (Destination) {
    case crptToPrinter:
        last_ = std::make_shared<const LaidOutReport>(printReport(
            t, data, QDate::currentDate(), PrinterName.isEmpty() ? destinationPrinterName() : PrinterName));
        break;
    case crptToFile:
        last_ = std::make_shared<const LaidOutReport>(writePdf(t, data, QDate::currentDate(), PrintFileName));
        break;
    default: {
        auto laid = std::make_shared<const LaidOutReport>(layoutReport(t, data, QDate::currentDate()));
        last_ = laid;
        // A window of the form that owns the control, or of the dialog in front, so that a
        // modal dialog does not block it.
        QWidget* parent = owner_ ? owner_->window() : QApplication::activeModalWidget();
        auto* w = new ReportPreviewWindow(laid, parent);
        w->setPrinterName(PrinterName);
        window_ = w;
        w->show();
        w->raise();
        w->activateWindow();
    }
    }
}

}  // namespace vw::report
