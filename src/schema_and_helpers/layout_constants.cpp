#include "layout_constants.h"

namespace Vantrel_Module {

using vw::db::DataType;

const std::vector<StickerItemColumn>& StickerItemColumns() {
    static const std::vector<StickerItemColumn> c{
        {QString(), DataType::Text, 50, QStringLiteral("ชื่อฟิลด์หรือข้อความ")},
        {QStringLiteral("_TYPE"), DataType::Integer, 0, QStringLiteral("กำหนดให้เป็นข้อมูลหรือข้อความ")},
        {QStringLiteral("_LEFT"), DataType::Long, 0, QStringLiteral("ระยะขอบนับจากซ้าย")},
        {QStringLiteral("_TOP"), DataType::Long, 0, QStringLiteral("ระยะขอบนับจากบน")},
        {QStringLiteral("_WIDTH"), DataType::Long, 0, QStringLiteral("ความกว้างของข้อมูล")},
        {QStringLiteral("_LENGTH"), DataType::Long, 0, QStringLiteral("ความสูงของข้อมูล")},
        {QStringLiteral("_FONT"), DataType::Text, 20, QStringLiteral("รูปแบบตัวอักษร")},
        {QStringLiteral("_FONTSIZE"), DataType::Integer, 0, QStringLiteral("ขนาดตัวอักษร")},
        {QStringLiteral("_FONTTYPE"), DataType::Text, 4, QStringLiteral("ลักษณะตัวอักษร ")},
        {QStringLiteral("_FIELDTYPE"), DataType::Integer, 0, QStringLiteral("เป็นข้อมูลประเภท")},
        {QStringLiteral("_USE"), DataType::Integer, 0, QStringLiteral("แสดงผลหรือไม่")},
    };
    return c;
}

QString StickerItemColumnName(int item, const StickerItemColumn& column) {
    return QLatin1Char('F') + QString::number(item) + column.suffix;
}

const std::vector<CodeCaption>& ItemKinds() {
    static const std::vector<CodeCaption> k{
        {kItemKindColumn, QStringLiteral("ข้อมูล")},
        {kItemKindText, QStringLiteral("ข้อความ")},
    };
    return k;
}

const std::vector<CodeCaption>& ItemFormats() {
    static const std::vector<CodeCaption> f{
        {1, QStringLiteral("ตัวอักษร")},
        {2, QStringLiteral("ตัวเลข")},
        {3, QStringLiteral("วันที่")},
        {4, QStringLiteral("วัน")},
        {5, QStringLiteral("เดือน(ตัวเลข)")},
        {6, QStringLiteral("ปี")},
        {7, QStringLiteral("เดือนอย่างย่อ")},
        {8, QStringLiteral("เดือนอย่างเต็ม")},
        {9, QStringLiteral("วัน เดือนอย่างย่อ ปี")},
        {10, QStringLiteral("วัน เดือนอย่างเต็ม ปี")},
    };
    return f;
}

const std::vector<SheetTypeInfo>& StandardSheetTypes() {
    static const std::vector<SheetTypeInfo> s{
        {1, 1, QStringLiteral("1 ดวง 8.5 x 4.8 ซม.")},
        {2, 4, QStringLiteral("4 ดวง 8.5 x 4.5 ซม.")},
        {3, 6, QStringLiteral("6 ดวง 8.5 x 4.8 ซม.")},
        // Counted as 6 although the caption reads 8.
        {4, 6, QStringLiteral("8.5 x 4.8 ซม.") + QString(17, QLatin1Char(' ')) + QStringLiteral("8 ดวง(ห้ามรับประทาน)")},
        {5, 4, QStringLiteral("4 ดวง 10.2 x 4.8 ซม")},
    };
    return s;
}

const std::vector<CaptionSlot>& CaptionSlots() {
    static const std::vector<CaptionSlot> s = [] {
        std::vector<CaptionSlot> v{
            {0, QStringLiteral("รหัส"), QStringLiteral("DCODE")},
            {1, QStringLiteral("ชื่อยา"), QStringLiteral("DNAME")},
            {2, QStringLiteral("จำนวน"), QString()},
            {3, QStringLiteral("จำนวนแบ่ง"), QStringLiteral("DVANTREL")},
            {4, QStringLiteral("Lot.No."), QStringLiteral("DLOTNO")},
            {5, QStringLiteral("แบ่งได้"), QStringLiteral("DVANTRELOK")},
            {6, QStringLiteral("วันที่ผลิต"), QStringLiteral("DPRODUCE")},
            {7, QStringLiteral("วันที่บรรจุ"), QStringLiteral("DPACK")},
            {8, QStringLiteral("วันที่หมดอายุ"), QStringLiteral("DEXP")},
            {9, QStringLiteral("หมายเหตุ 1"), QStringLiteral("TEXT01")},
            {10, QStringLiteral("หมายเหตุ 2"), QStringLiteral("TEXT02")},
            {11, QStringLiteral("รหัส"), QString()},
            {12, QStringLiteral("ชื่อยา"), QString()},
            {13, QStringLiteral("จำนวนต่อหน่วยใหญ่"), QString()},
            {14, QStringLiteral("จำนวนแบ่งบรรจุ"), QString()},
            {15, QStringLiteral("หน่วยนับ"), QStringLiteral("DEXPAND1")},
            {16, QStringLiteral("คำอธิบาย"), QStringLiteral("DEXPAND2")},
            {17, QStringLiteral("คำแนะนำ"), QStringLiteral("DEXPAND3")},
            {18, QStringLiteral("รหัสสติกเกอร์วานเทรล"), QString()},
        };
        // Notes 3 to 8.
        for (int n = 3; n <= 8; ++n)
            v.push_back({16 + n, QStringLiteral("หมายเหตุ %1").arg(n), QStringLiteral("TEXT%1").arg(n, 2, 10, QLatin1Char('0'))});
        return v;
    }();
    return s;
}

const std::vector<QString>& DefaultUnits() {
    static const std::vector<QString> u{
        QStringLiteral("เม็ด"), QStringLiteral("TAB"), QStringLiteral("ขวด"), QStringLiteral("มล."), QStringLiteral("ซอง"),
    };
    return u;
}

}  // namespace Vantrel_Module
