#pragma once

#include "renderer.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace vw::report {
class CrystalReport;
}

// The repack screen's print command (toolbar button 6) as plain code over the database:
// the print batch printpack built from the picked repack record, the sheet count, and the
// output by print method.
namespace vw::sticker_print {

class PrintPanel;

// The settings the command reads: constant1, constant and editrpt.
struct PrintSettings {
    QVariant printMethod;     // constant1.expnum1: 1 report file, 2 own drawing
    QString previewSetting;   // constant1.exptext1: "N" preview first, "Y" no preview
    QString defaultCode;      // constant1.exptext2
    QString ownCodeSetting;   // constant1.exptext3: "Y" the drug's own sticker code
    QString reportName;       // constant.rptname
    bool formulasUsed = false;
    QString formulaT1, formulaT2, formulaT3;  // editrpt.data3, data5, data6
};
// Reads them on the database; a missing row leaves its values empty.
PrintSettings ReadPrintSettings(const vw::db::Database& db);

// The entry boxes of the repack screen as typed, for the check against the saved record.
struct EntryValues {
    QString dcode;       // Text(0)
    QString dname;       // Text(1)
    QString dunit1;      // Text(2)
    QString dunit2;      // Text(3)
    QString dlotno;      // Text(4)
    QString dvantrel;    // Text(5)
    QString dvantrelok;  // Text(6)
    QString dproduce, dpack, dexp;  // Ed(0)..Ed(2), "dd/mm/yyyy" or "__/__/____"
    QString unit;        // Combo(9)
    QString shelfLife;   // Text(9)
    std::array<QString, 6> notes;  // Text(11)..Text(16)
};
// The columns whose typed value differs from the record as saved (as the save would write
// them); empty when they all agree. A record that is not there raises error 3021.
QStringList EntriesDifferingFromRecord(const vw::db::Database& db, qint32 recordId, const EntryValues& typed);
QString saveFirstMessage();
QString recordMissingMessage();
QString tooManySheetsMessage();  // packs past the sheets one batch can count

// Sheets of six stickers for the packs, as the command counts before it knows the code.
qint16 SixPerSheetCount(const QVariant& packs);
// The progress text while batch row i is written.
QString batchProgressText(int row);

enum class OutputRoad { None, Report, PanelWithPreview, PanelWithoutPreview };
OutputRoad OutputRoadOf(const PrintSettings& settings);

// Where the panel goes and what it shows, in twips of the screen.
struct PanelPlan {
    bool chooserShown = false;
    std::optional<int> left, top;  // unchanged when empty
    int height = 0;
    QString countText;
};
// Nothing when exptext3 is neither Y nor N in either case nor blank: no panel opens.
std::optional<PanelPlan> PlanPanel(const PrintSettings& settings, OutputRoad road, qint16 sheetCount, bool twoTicked);

struct PrintBatch {
    qint16 sheetCount = 0;
    QString stickerCode;  // the code in force afterwards
    int rowsWritten = 0;
};
// Empties printpack and writes one row per sheet from the record, in one transaction (all
// or nothing); works out the sheet count on the way. The state's sticker code becomes the
// drug's own code when the settings ask for it. Progress gets each row's number.
// Empties a print batch table and fills it with one row a sheet, in one transaction: a
// failure leaves the previous batch whole. The first row goes through a recordset, which
// checks every value against its field (a text longer than its field is cut to it when asked);
// the others are copies of it made by one statement. Returns the rows written. The table is
// one the application names itself, never typed.
int RefillBatchTable(const vw::db::Database& db, const QString& table, const QStringList& columns,
                     const QVariantList& row, int sheets, bool cutTextsToFields,
                     const std::function<void(int)>& progress);

PrintBatch BuildPrintBatch(RendererState& state, qint32 recordId, const PrintSettings& settings,
                           const std::function<void(int)>& progress = {});

// Method 1: the sticker report file through the report engine, with t1..t3, over the batch
// just built in `batchTable`. A report that reads the other screen's batch table is refused
// before the run with the message naming the file to choose, and nothing prints: false. The
// report is meant for the sticker printer of the settings as they are at the run.
bool RunStickerReport(vw::report::CrystalReport& report, const PrintSettings& settings, const QString& batchTable,
                      int destination = 0);

// The whole command, as toolbar button 6 runs it.
struct PrintCommandHooks {
    std::function<void(int)> progress;    // batch row i written
    std::function<void()> backToBrowsing; // the screen's own browse state, after the batch
};
struct PrintCommandResult {
    bool refused = false;  // nothing was built or printed (unsaved entries, no record)
    PrintBatch batch;
    OutputRoad road = OutputRoad::None;
    bool panelShown = false;
};
// The typed values, when given, must match the saved record: else the user is asked to save
// first and nothing is printed.
PrintCommandResult RunPrintCommand(RendererState& state, PrintPanel* panel, vw::report::CrystalReport* report,
                                   qint32 recordId, const std::optional<EntryValues>& typed,
                                   const PrintCommandHooks& hooks = {});

}  // namespace vw::sticker_print
