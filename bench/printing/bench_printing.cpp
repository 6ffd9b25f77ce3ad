// Pages of positioned texts drawn into one PDF: pages per second, how the time grows with
// the page count, and the peak memory.
#include "rounds.h"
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
    // The two sizes in turns, so that each pair meets the same machine; the ratio pair by pair.
    const auto t = bench::inTurns(15, {{nullptr, [&] { drawPages(path, 1000); }}, {nullptr, [&] { drawPages(path, 100); }}}, 0);
    const auto ratio = bench::ratios(t[0], t[1]);
    auto pagesPerSecond = [](const std::vector<double>& ms, int pages) {
        std::vector<double> out;
        for (double m : ms) out.push_back(pages * 1000.0 / m);
        return out;
    };
    std::printf("Pages of %d positioned texts into one PDF (%.1f MB for 1000 pages)\n", kTextsPerPage, size1000);
    bench::print("100 pages", t[1], "ms", "%.0f");
    bench::print("1000 pages", t[0], "ms", "%.0f");
    bench::print("1000 pages, pages per second", pagesPerSecond(t[0], 1000), "pages/s", "%.0f");
    bench::print("time 1000 / time 100, pair by pair (at most 11)", ratio, "", "%.2f");
    std::printf("  peak RSS: %.1f MB after warm-up, %.1f MB after 100 pages, %.1f MB after 1000 pages, %.1f MB at the end\n",
                rssStart / 1024.0, rss100 / 1024.0, rss1000 / 1024.0, peakRssKb() / 1024.0);
    return bench::spreadOf(ratio).median <= 11.0 ? 0 : 1;
}
