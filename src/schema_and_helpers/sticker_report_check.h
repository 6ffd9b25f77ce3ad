#pragma once

#include <QString>
#include <optional>

// Which print batch a sticker report of print method 1 may print: each repack screen builds
// its own batch table, and a report that reads the other one prints another screen's batch
// (another drug's stickers, or none).
namespace Vantrel_Module {

// The batch the data kind's repack screen builds: printpack for the normal kind (0),
// printpackext for the central dispensing unit's (any other value).
QString PrintBatchTableOf(qint64 repackDataKind);
// The delivered sticker report that reads a batch table: sticker0.rpt for printpack,
// sticker1.rpt for printpackext.
QString DeliveredStickerReportFor(const QString& batchTable);

// The sticker report `reportName`, whose template reads `reportSource`, against the batch just
// built in `batchTable`: the message that names the file to choose when it reads the other
// batch table; nothing when it reads this one, or no batch table at all.
std::optional<QString> StickerReportMismatch(const QString& reportName, const QString& reportSource,
                                             const QString& batchTable);

}  // namespace Vantrel_Module
