#pragma once

#include "platform/db/database.h"

#include <QString>
#include <vector>

// The sticker layouts delivered in data.mdb, and the sheet each is printed on.
namespace vw::delivered {

struct FactoryItem {
    const char* text;  // a print-batch column (kind 1) or a literal text (kind 2)
    int kind;
    int left, top, width, height;  // millimetres within the sticker
    int fontSize;
    const char* style;  // bold, italic, underline, strikethrough
    int format;         // display format of a column's value
};

struct FactorySheet {
    int type;  // standard sheet 1 to 5, or 11 for a custom grid
    int grid[10];  // F01..F10 of a custom grid, millimetres and counts
};

struct FactoryLayout {
    const char* code;
    const char* description;
    FactorySheet sheet;
    std::vector<FactoryItem> items;
};

const std::vector<FactoryLayout>& factoryLayouts();

// The font the delivered layouts use; mapped to a Thai face where the application starts.
inline constexpr char kFactoryFont[] = "MS Sans Serif";

// Writes the layouts into rpttable of db (which must exist), in one transaction.
void writeFactoryLayouts(const vw::db::Database& db);
// Writes their sheet rows into rptgabtable of db (which must exist).
void writeFactorySheets(const vw::db::Database& db);

}  // namespace vw::delivered
