#pragma once

#include <QString>

namespace vwtest::report {

// What poppler's tools read from a PDF file.
int pdfPageCount(const QString& pdf);               // -1 when it is no PDF
QString pdfText(const QString& pdf, int page = 0);  // 0: every page; with the layout kept
// The page as a PNG at the given resolution; returns the PNG's path.
QString pdfPagePng(const QString& pdf, int page, const QString& outBase, int dpi = 100);

}  // namespace vwtest::report
