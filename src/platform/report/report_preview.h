#pragma once

#include "report_layout.h"

#include <QPrinter>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace vw::report {

// The report on screen: pages one at a time with navigation, zoom, printing on the
// current default printer and saving as PDF (the file is asked for through the message
// sink). A window of its own that deletes itself when closed.
class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(std::shared_ptr<const LaidOutReport> report, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const;  // 1-based
    const LaidOutReport& report() const { return *report_; }
    QPrintPreviewWidget* previewWidget() const { return preview_; }

    void goToPage(int page);
    void printToDefaultPrinter();
    void saveAsPdf();

private:
    void updatePageLabel();

    std::shared_ptr<const LaidOutReport> report_;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace vw::report
