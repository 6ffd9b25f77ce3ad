#include "recording_printer.h"

namespace vw::printing {

RecordingPrinterObject::RecordingPrinterObject(QString deviceName, QSizeF printableMm)
    : deviceName_(std::move(deviceName)), printable_(printableMm) {}

std::vector<RecordingPrinterObject::Text> RecordingPrinterObject::textsOf(int document) const {
    std::vector<Text> out;
    for (const auto& t : texts_)
        if (t.document == document) out.push_back(t);
    return out;
}

void RecordingPrinterObject::clear() {
    endDoc();
    texts_.clear();
    pages_.clear();
    documentsEnded_ = 0;
}

void RecordingPrinterObject::beginDocument() { page_ = 0; }

void RecordingPrinterObject::drawLine(QPointF topLeftMm, const PrinterFont& font, bool transparent,
                                      const QString& line) {
    texts_.push_back({documentsEnded_, page_, topLeftMm.x(), topLeftMm.y(), font, transparent, line});
}

void RecordingPrinterObject::beginNewPage() { ++page_; }

void RecordingPrinterObject::finishDocument() {
    pages_.push_back(page_ + 1);
    ++documentsEnded_;
}

}  // namespace vw::printing
