#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vwtest {

// A word of a PDF page as pdftotext -bbox reports it, in millimetres from the page corner.
struct PdfWord {
    int page = 0;  // from 0
    QRectF boxMm;
    QString text;
};

// Tools of poppler-utils that these tests read PDFs with; empty when all are there.
QString missingPdfTools();

// The words of every page, in the order pdftotext gives them.
std::vector<PdfWord> pdfWords(const QString& pdf);
// The text of the whole file as pdftotext gives it.
QString pdfText(const QString& pdf);
int pdfPageCount(const QString& pdf);
// One page rendered in grey at the resolution.
QImage renderPdfPage(const QString& pdf, int page, int dpi);
// The box of the dark pixels inside the window (millimetres), in millimetres; empty when none.
QRectF inkBoxMm(const QImage& page, int dpi, const QRectF& windowMm);

}  // namespace vwtest
