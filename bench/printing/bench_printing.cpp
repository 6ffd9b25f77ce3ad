// Pages of positioned texts drawn into one PDF: pages per second, how the time grows with
// the page count, and the peak memory.
#include "bench_util.h"
#include "platform/printing/pdf_printer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace vw::printing;

namespace {

constexpr int kTextsPerPage = 60;  // six stickers of ten items

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One document of `pages` pages, each with six stickers of ten items as a sheet prints them.
void drawPages(const QString& path, int pages) {
    PdfPrinterObject p(path);
    p.setScaleMode(ScaleMode::Millimeters);
    const QString captions[] = {QStringLiteral("โรงพยาบาลทดสอบ"), QStringLiteral("พาราเซตามอล 500 มก."),
                                QStringLiteral("LOT A12345"), QStringLiteral("15/01/2567"),
                                QStringLiteral("15 มกราคม 2567"), QStringLiteral("รับประทานครั้งละ 1 เม็ด"),
                                QStringLiteral("วันละ 3 ครั้ง หลังอาหาร"), QStringLiteral("10 เม็ด"),
                                QStringLiteral("ผู้บรรจุ สมชาย"), QStringLiteral("ยาแก้ไข้ แก้ปวด")};
    for (int page = 0; page < pages; ++page) {
        if (page > 0) p.newPage();
        for (int i = 0; i < kTextsPerPage; ++i) {
            const int sticker = i / 10, item = i % 10;
            PrinterFont f;
            f.size = 8.0f + item % 4;
            f.bold = item == 0;
            f.italic = item == 5;
            f.underline = item == 2;
            p.setFont(f);
            p.setCurrentX(static_cast<float>((sticker % 2) * 43 + 2));
            p.setCurrentY(static_cast<float>((sticker / 2) * 16 + item * 1.5 + page % 3));
            p.print(captions[item]);
        }
    }
    p.endDoc();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));

    drawPages(path, 10);  // fonts loaded and shaped once before timing
    const long rssStart = peakRssKb();
    drawPages(path, 100);
    const long rss100 = peakRssKb();
    drawPages(path, 1000);
    const long rss1000 = peakRssKb();
    const double size1000 = QFileInfo(path).size() / (1024.0 * 1024.0);
    // The two sizes in turns, fastest of each, so that both meet the same machine.
    const bench::Pair t = bench::compareMs(5, nullptr, [&] { drawPages(path, 1000); }, nullptr,
                                           [&] { drawPages(path, 100); });
    const double ms1000 = t.a, ms100 = t.b;

    const double ratio = ms1000 / ms100;
    std::printf("100 pages x %d texts:  %.0f ms (%.0f pages/s)\n", kTextsPerPage, ms100, 100 * 1000.0 / ms100);
    std::printf("1000 pages x %d texts: %.0f ms (%.0f pages/s), PDF %.1f MB\n", kTextsPerPage, ms1000,
                1000 * 1000.0 / ms1000, size1000);
    std::printf("time 1000 / time 100: %.2f (at most 11)\n", ratio);
    std::printf("peak RSS: %.1f MB after warm-up, %.1f MB after 100 pages, %.1f MB after 1000 pages\n",
                rssStart / 1024.0, rss100 / 1024.0, rss1000 / 1024.0);
    return ratio <= 11.0 ? 0 : 1;
}
