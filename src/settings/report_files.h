#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// The report-file chooser's rules and what the sticker-report preview hands the report engine.
namespace vw::settings {

// The box a chooser fills: 1 the sticker report Text(0), 2 the drug list Text(5),
// 3 the repack report Text(4).
enum ReportFileTarget { NoTarget = 0, StickerReport = 1, DrugListReport = 2, RepackReport = 3 };

// The pattern of the files offered for a box; the repack report's follows the data kind
// box Text(9): "pack0??.rpt" when it holds exactly "0", else "pack1??.rpt".
QString ReportFilePattern(ReportFileTarget target, const QString& dataKindCode);

// The files of the folder whose names fit the pattern ("*" any run, "?" one character),
// without regard to case, by name.
QStringList ReportFilesIn(const QString& folder, const QString& pattern);

// What the sticker-report preview hands over: the report file in the application folder,
// the database as data file 0, and, when the use box is ticked, t1 to t3 from the texts
// that are not blank (by Formulas entry 0 to 2).
// Under print method 1 (the method box's text) the sticker report must read the batch of the
// data kind chosen (the code box Text(9): 0 the normal kind, else the central dispensing
// unit's): the message naming the file to choose when it reads the other kind's batch;
// nothing otherwise, and nothing for a name or file that does not read as a template.
std::optional<QString> StickerReportAgainstDataKind(const QString& appFolder, const QString& reportName,
                                                    const QString& printMethodText, const QString& dataKindCode);

struct StickerPreviewRequest {
    QString reportFile;
    QString dataFile;
    std::map<int, QString> formulas;
};
StickerPreviewRequest BuildStickerPreview(const QString& appFolder, const QString& reportName, bool use,
                                          const QString& t1, const QString& t2, const QString& t3);

}  // namespace vw::settings
