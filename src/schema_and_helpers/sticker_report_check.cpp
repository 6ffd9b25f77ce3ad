/*
 * Decides, from the table a report template reads, whether that report may print the batch just
 * built, and words the Thai refusal if not. The lookups by table share one test against the
 * central table's name, so a table name that is neither of the two counts as the normal one.
 */
#include "sticker_report_check.h"

namespace Vantrel_Module {

namespace {

const QString kNormalBatch = QStringLiteral("printpack");
const QString kCentralBatch = QStringLiteral("printpackext");

// Trims `a` alone, so the fixed name goes second: " PrintPack " matches "printpack".
bool same(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

// The data kinds as the settings form names them.
QString kindName(const QString& batchTable) {
    return same(batchTable, kCentralBatch) ? QStringLiteral("สำหรับหน่วยจ่ายกลาง") : QStringLiteral("ปกติ");
}

}  // namespace

QString PrintBatchTableOf(qint64 repackDataKind) { return repackDataKind == 0 ? kNormalBatch : kCentralBatch; }

QString DeliveredStickerReportFor(const QString& batchTable) {
    return same(batchTable, kCentralBatch) ? QStringLiteral("sticker1.rpt") : QStringLiteral("sticker0.rpt");
}

std::optional<QString> StickerReportMismatch(const QString& reportName, const QString& reportSource,
                                             const QString& batchTable) {
    const QString other = same(batchTable, kCentralBatch) ? kNormalBatch : kCentralBatch;
    if (!same(reportSource, other)) return std::nullopt;
    // The texts go in through one arg call, which replaces in a single pass, so a "%2" inside the
    // report name stays as it is.
    return QStringLiteral(
               "ไฟล์สติกเกอร์ %1 ใช้พิมพ์ข้อมูลวานเทรลแบบ%2 แต่ข้อมูลวานเทรลที่ใช้อยู่เป็นแบบ%3 "
               "จึงพิมพ์สติกเกอร์ด้วยไฟล์นี้ไม่ได้ กรุณาเลือกไฟล์ %4 ในช่อง \"ชื่อสติกเกอร์วานเทรล\" ที่เมนูตั้งค่า")
        .arg(reportName.trimmed(), kindName(other), kindName(batchTable), DeliveredStickerReportFor(batchTable));
}

}  // namespace Vantrel_Module
