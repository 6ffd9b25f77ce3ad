#include "factory_layouts.h"

#include "schema_and_helpers/layout_constants.h"

namespace vw::delivered {

const std::vector<FactoryLayout>& factoryLayouts() {
    // 0001 is the six-sticker sheet (type 3), whose stickers lie 43 mm across and 16 mm
    // down; 0002 is one 85 x 48 mm sticker; the custom grid has 70 x 37 mm stickers.
    // A line's text takes the Thai face's full height below its top (a 9-point line 5.05 mm,
    // 7 points 3.94 mm, 6 points 3.36 mm), Thai vowels below the letters included: each line
    // starts below the one above it ends, and the last ends within its sticker. The drug's
    // name reaches across to the sticker's edge, where a long name is condensed to end.
    static const std::vector<FactoryLayout> layouts = {
        {"0001",
         "6 stickers of 4.3 x 1.6 cm",
         {3, {}},
         {
             {"DNAME", 1, 1, 0, 42, 4, 7, "1000", 1},
             {"Lot.", 2, 1, 4, 6, 4, 6, "0000", 1},
             {"DLOTNO", 1, 7, 4, 20, 4, 6, "0000", 1},
             {"DVANTREL", 1, 28, 4, 6, 4, 6, "0000", 2},
             {"DEXPAND1", 1, 34, 4, 8, 4, 6, "0000", 1},
             {"ผลิต", 2, 1, 8, 6, 4, 6, "0000", 1},
             {"DPRODUCE", 1, 7, 8, 14, 4, 6, "0000", 3},
             {"บรรจุ", 2, 21, 8, 7, 4, 6, "0000", 1},
             {"DPACK", 1, 28, 8, 15, 4, 6, "0000", 3},
             {"หมดอายุ", 2, 1, 12, 10, 4, 7, "1000", 1},
             {"DEXP", 1, 12, 12, 18, 4, 7, "1000", 3},
         }},
        {"0002",
         "1 sticker 8.5 x 4.8 cm",
         {1, {}},
         {
             {"DNAME", 1, 3, 3, 82, 8, 14, "1000", 1},
             {"DEXPAND2", 1, 3, 12, 79, 6, 10, "0000", 1},
             {"Lot.No.", 2, 3, 20, 15, 6, 10, "0000", 1},
             {"DLOTNO", 1, 18, 20, 30, 6, 10, "0000", 1},
             {"หมดอายุ", 2, 3, 28, 18, 6, 11, "1000", 1},
             {"DEXP", 1, 21, 28, 50, 6, 11, "1000", 10},
             {"DEXPAND3", 1, 3, 37, 79, 6, 10, "0010", 1},
         }},
        {"0003",
         "custom grid 3 x 8 on A4",
         {11, {210, 297, 3, 8, 70, 37, 4, 0, 0, 0}},
         {
             {"DNAME", 1, 3, 2, 67, 5, 10, "1000", 1},
             {"Lot.No.", 2, 3, 9, 14, 5, 8, "0000", 1},
             {"DLOTNO", 1, 17, 9, 30, 5, 8, "0000", 1},
             {"Exp.", 2, 3, 15, 10, 5, 9, "1000", 1},
             {"DEXP", 1, 13, 15, 30, 5, 9, "1000", 3},
             {"DEXPAND3", 1, 3, 22, 64, 5, 8, "0000", 1},
         }},
    };
    return layouts;
}

void writeFactoryLayouts(const vw::db::Database& db) {
    using namespace Vantrel_Module;
    vw::db::Transaction t(db);
    auto rs = db.openRecordset(QStringLiteral("rpttable"));
    for (const FactoryLayout& layout : factoryLayouts()) {
        rs.addNew();
        rs.setValue(QStringLiteral("rptcode"), QString::fromLatin1(layout.code));
        for (int n = 1; n <= kStickerItemCount; ++n) {
            const bool used = n <= static_cast<int>(layout.items.size());
            const FactoryItem item = used ? layout.items[n - 1] : FactoryItem{" ", 2, 0, 0, 0, 0, 10, "0000", 1};
            auto put = [&](const char* suffix, const QVariant& v) {
                rs.setValue(QStringLiteral("F%1%2").arg(n).arg(QString::fromLatin1(suffix)), v);
            };
            put("", QString::fromUtf8(item.text));
            put("_TYPE", item.kind);
            put("_LEFT", item.left);
            put("_TOP", item.top);
            put("_WIDTH", item.width);
            put("_LENGTH", item.height);
            put("_FONT", QString::fromLatin1(kFactoryFont));
            put("_FONTSIZE", item.fontSize);
            put("_FONTTYPE", QString::fromLatin1(item.style));
            put("_FIELDTYPE", item.format);
            put("_USE", used ? 1 : 0);
        }
        rs.update();
    }
    t.commit();
}

void writeFactorySheets(const vw::db::Database& db) {
    vw::db::Transaction t(db);
    auto rs = db.openRecordset(QStringLiteral("rptgabtable"));
    for (const FactoryLayout& layout : factoryLayouts()) {
        rs.addNew();
        rs.setValue(QStringLiteral("RptCode"), QString::fromLatin1(layout.code));
        rs.setValue(QStringLiteral("F00"), layout.sheet.type);
        for (int i = 1; i <= 29; ++i)
            rs.setValue(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), i <= 10 ? layout.sheet.grid[i - 1] : 0);
        rs.update();
    }
    t.commit();
}

}  // namespace vw::delivered
