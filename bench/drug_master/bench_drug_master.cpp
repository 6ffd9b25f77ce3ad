// The drug form's prefix searches over 20,000 drugs: each keystroke re-reads the list by
// its prefix and the grid shows the first rows again. Every keystroke is timed alone.
#include "bench_util.h"
#include "drug_master/frm_pharm.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "resources/delivered_tables.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace db = vw::db;
using vw::drug_master::frmPharm;

namespace {

// One in 26 codes shares a first letter, so even a one-letter code prefix still matches about 770
// drugs.
constexpr int kDrugs = 20000;

// Names as a pharmacy keeps them: Thai and English stems, each in many strengths and forms.
const char* const kStems[] = {
    "พาราเซตามอล", "อะม็อกซีซิลลิน", "ไอบูโพรเฟน", "เมทฟอร์มิน", "โอเมพราโซล", "ยาแก้ไอน้ำดำ", "ขมิ้นชัน", "ฟ้าทะลายโจร",
    "เกลือแร่", "วิตามินบีรวม", "คลอเฟนิรามีน", "ดอกซีไซคลิน", "ซิมวาสแตติน", "แอมโลดิปีน", "โลซาร์แทน", "ยาธาตุน้ำแดง",
    "Paracetamol", "Amoxicillin", "Ibuprofen", "Metformin", "Omeprazole", "Simvastatin", "Amlodipine", "Losartan",
    "Cetirizine", "Diclofenac", "Ranitidine", "Salbutamol", "Prednisolone", "Glipizide", "Atenolol", "Enalapril",
};
// Taken from the array, so stems can be added freely. With 32 stems the 20,000 drugs give each one
// 625 strengths, from 5 to 3125 in steps of 5.
constexpr int kStemCount = static_cast<int>(sizeof(kStems) / sizeof(kStems[0]));

void makeDatabase(const QString& path) {
    auto d = db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    vw::db::Transaction t(d);
    d.execute(QStringLiteral("INSERT INTO constant (pharmrpt, hospitalname) VALUES ('pharm01.rpt', 'โรงพยาบาล')"));
    for (int i = 0; i < kDrugs; ++i) {
        const int stem = i % kStemCount;
        // The strength goes up once all stems have been used: drug 1 is the second stem at 5, and
        // drug 33 the same stem at 10. No name occurs twice.
        const QString name = QStringLiteral("%1 %2 มก.").arg(QString::fromUtf8(kStems[stem])).arg(5 * (i / kStemCount) + 5);
        // Codes by a letter group and a number, as many pharmacies number their items.
        const QString c = QStringLiteral("%1%2").arg(QChar(u'A' + (i * 7) % 26)).arg(i, 6, 10, QLatin1Char('0'));
        d.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                                 "VALUES (?, ?, ?, ?, 'เม็ด', 'รับประทาน', 'หลังอาหาร', '0001', '0')"),
                  {c, name, 1000.0, 10.0});
    }
    t.commit();
    // The module works on this connection only while the file is being built. It is closed and the
    // state reset at the end, and main then opens the finished file anew.
    Vantrel_Module::SharedDatabase = d;
    Vantrel_Module::CreateOwnedObjects(d);
    d.execute(QStringLiteral("INSERT INTO constant1 (expnum1, exptext2) VALUES (1, '0001')"));
    d.close();
    Vantrel_Module::ResetModuleState();
}

// Collects the times of one kind of keystroke. Printing sorts them in place and reads the first
// and the last, so at least one must have been added. For an even count the median is the upper of
// the middle two: entry 10 of 20.
struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("  %-44s min %6.2f  median %6.2f  max %6.2f ms  (%zu keystrokes)\n", what, ms.front(),
                    ms[ms.size() / 2], ms.back(), ms.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Lets the benchmark run without a display, while a platform chosen in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vw::forms::applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);
    QTemporaryDir dir;
    vw::setAppFolder(dir.path());
    makeDatabase(vw::appPath(QStringLiteral("vantrelw.mdb")));
    Vantrel_Module::SharedDatabase = db::Database::open(vw::appPath(QStringLiteral("vantrelw.mdb")));

    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1280, 800);
    main.show();
    frmPharm* form = vw::drug_master::ShowDrugForm(area);
    vw::forms::settleFocus();
    QCoreApplication::processEvents();

    // One keystroke: the box's text changes (its handler re-reads the list), the grid shows it.
    const auto keystroke = [&](QLineEdit* box, const QString& text) {
        // The events are processed and the viewport repainted inside the timed work; repaint draws
        // at once, where update would leave the drawing until after the clock had stopped.
        return bench::timeMs([&] {
            box->setText(text);
            QCoreApplication::processEvents();
            form->DBGrid->viewport()->repaint();
        });
    };
    const auto typeWord = [&](QLineEdit* box, const QString& word, Figures& f) {
        // Types the word one QChar at a time, so Thai vowel and tone signs count as keystrokes of
        // their own: "ยาธาตุ" takes six.
        for (int n = 1; n <= word.size(); ++n) f.add(keystroke(box, word.left(n)));
    };

    std::printf("Drug form over %d drugs, every keystroke timed (5 rounds)\n", kDrugs);
    Figures byCode, byName, emptiedCode, emptiedName;
    int rowsAfterName = 0;
    for (int round = 0; round < 5; ++round) {
        // The words cover both long and empty results. Codes with the letter A have numbers
        // divisible by 26, so none starts with A00012, while P01234 is the start of just one,
        // P012341.
        for (const char* w : {"A000123", "K01", "z0199", "P01234"}) {
            typeWord(form->sText(0), QString::fromLatin1(w), byCode);
            emptiedCode.add(keystroke(form->sText(0), QString()));
        }
        for (const char* w : {"พาราเซตามอล 1", "ยาธาตุ", "Amoxicillin 5", "Lo", "เกลือแร่ 9"}) {
            typeWord(form->sText(1), QString::fromUtf8(w), byName);
            // Read before the box is emptied, which brings back every drug. The last word is the
            // start of 22 names, those with the strengths 90, 95 and 900 to 995.
            rowsAfterName = form->Data1->recordCount();
            emptiedName.add(keystroke(form->sText(1), QString()));
        }
    }
    byCode.print("code prefix, each keystroke");
    byName.print("name prefix, each keystroke");
    emptiedCode.print("code box emptied: every drug, by code");
    emptiedName.print("name box emptied: every drug, in Thai name order");
    std::printf("  rows after the last name typed: %d\n", rowsAfterName);
    for (const QString& m : sink.texts()) std::printf("  message: %s\n", qPrintable(m));
    // Any recorded message makes the exit code 1, so a run in which the form complained does not
    // pass for a good one.
    return sink.count() == 0 ? 0 : 1;
}
