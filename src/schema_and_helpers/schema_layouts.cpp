#include "schema_layouts.h"

#include "layout_constants.h"

#include <initializer_list>

namespace Vantrel_Module {

namespace {

using vw::db::DataType;
using vw::db::FieldDef;

constexpr DataType T = DataType::Text;
constexpr DataType I = DataType::Integer;
constexpr DataType L = DataType::Long;
constexpr DataType D = DataType::Double;

// A run of columns: one column when the pattern has no %1, else one per number from first
// to last, written with at least `digits` digits.
struct Run {
    const char* pattern;
    DataType type;
    int size = 0;
    int first = 0;
    int last = 0;
    int digits = 1;
};

FieldDef column(const QString& name, DataType type, int size) {
    return type == DataType::Text ? FieldDef::text(name, size) : FieldDef::of(name, type);
}

std::vector<FieldDef> columns(std::initializer_list<Run> runs) {
    std::vector<FieldDef> out;
    for (const Run& r : runs) {
        const QString pattern = QString::fromLatin1(r.pattern);
        if (!pattern.contains(QLatin1String("%1"))) {
            out.push_back(column(pattern, r.type, r.size));
            continue;
        }
        for (int n = r.first; n <= r.last; ++n)
            out.push_back(column(pattern.arg(n, r.digits, 10, QLatin1Char('0')), r.type, r.size));
    }
    return out;
}

TableLayout layout(const char* testName, const char* name, std::vector<FieldDef> cols) {
    return TableLayout{QString::fromLatin1(testName), QString::fromLatin1(name), std::move(cols)};
}

// Both extended repack tables.
std::vector<FieldDef> extRepackColumns() {
    return columns({
        {"dcode", T, 20},
        {"dtime", T, 6},
        {"dname", T, 50},
        {"dunit1", D},
        {"dunit2", D},
        {"dlotno", T, 50},
        {"dvantrel", D},
        {"dvantrelok", D},
        {"dproduce", T, 50},
        {"dpack", T, 50},
        {"dexp", T, 50},
        {"dusername", T, 50},
        {"dexpand%1", T, 20, 1, 5},
        {"date%1", T, 8, 1, 10, 2},
        {"text%1", T, 20, 1, 10, 2},
        {"text%1", T, 50, 11, 19, 2},
        {"text20", T, 20},
        {"num%1", D, 0, 1, 10, 2},
        {"num%1", L, 0, 11, 20, 2},
    });
}

}  // namespace

const TableLayout& RptTableLayout() {
    static const TableLayout l = [] {
        std::vector<FieldDef> cols = columns({{"rptcode", T, 10}});
        for (int n = 1; n <= kStickerItemCount; ++n)
            for (const StickerItemColumn& c : StickerItemColumns())
                cols.push_back(column(StickerItemColumnName(n, c), c.type, c.size));
        return layout("RPTTABLE", "rpttable", std::move(cols));
    }();
    return l;
}

const TableLayout& RptTable1Layout() {
    static const TableLayout l = layout("RPTTABLE1", "RPTTABLE1",
                                        columns({
                                            {"rptcode", T, 10},
                                            {"F%1", T, 20, 1, 10, 2},
                                            {"F%1", T, 50, 11, 20, 2},
                                            {"F%1", L, 0, 21, 30, 2},
                                            {"F%1", D, 0, 31, 40, 2},
                                        }));
    return l;
}

const TableLayout& GeneralTableLayout() {
    static const TableLayout l = layout("GeneralTable", "GeneralTable",
                                        columns({
                                            {"ExpText%1", T, 20, 0, 9},
                                            {"ExpNum%1", L, 0, 0, 9},
                                        }));
    return l;
}

const TableLayout& Constant1Layout() {
    static const TableLayout l = layout("Constant1", "Constant1",
                                        columns({
                                            {"ExpText%1", T, 20, 1, 5},
                                            {"ExpNum%1", L, 0, 1, 5},
                                        }));
    return l;
}

const TableLayout& RptGabTableLayout() {
    static const TableLayout l = layout("RptGabTable", "RptGabTable",
                                        columns({
                                            {"RptCode", T, 10},
                                            {"F%1", L, 0, 0, 29, 2},
                                        }));
    return l;
}

const TableLayout& TextDescriptionLayout() {
    static const TableLayout l = layout("TextDescription", "TextDescription",
                                        columns({
                                            {"code", T, 2},
                                            {"ExpText%1", T, 20, 0, 79, 2},
                                        }));
    return l;
}

const TableLayout& VantrelExtLayout() {
    static const TableLayout l = layout("vantrelext", "vantrelext", extRepackColumns());
    return l;
}

const TableLayout& PrintPackExtLayout() {
    static const TableLayout l = layout("printpackext", "printpackext", extRepackColumns());
    return l;
}

const TableLayout& SetPrinterLayout() {
    static const TableLayout l = layout("setprinter", "setprinter",
                                        columns({
                                            {"printer", T, 20},
                                            {"printer%1", T, 20, 1, 5},
                                            {"data%1", T, 20, 1, 12},
                                            {"dataNum%1", L, 0, 1, 12},
                                        }));
    return l;
}

QString QVantrelExtSql() {
    // Three pieces, joined as they always were: mind the blanks at the joins.
    return QStringLiteral(
               "SELECT dcode, dtime, dname,dunit1, dunit2, dlotno, dvantrel,dvantrelok, "
               "Right([dproduce],2)+' / '+Mid([dproduce],5,2)+' / '+Left([dproduce],4) AS ddproduce,dproduce, "
               "Right([dpack],2)+' / '+Mid([dpack],5,2)+' / '+Left([dpack],4) AS ddpack, dpack, "
               "Right([dexp],2)+' / '+Mid([dexp],5,2)+' / '+Left([dexp],4) AS ddexp, dexp, "
               "dusername,dexpand1,dexpand2,dexpand3,dexpand4,dexpand5, date01") +
           QStringLiteral(
               ", date02, date03, date04, date05, date06, date07, date08, date09, date10, text01, text02, "
               "text03, text04, text05, text06, text07, text08, text09, text10, text11, text12, text13, "
               "text14, text15, text16, ") +
           QStringLiteral(
               " text17 , text18, text19,text20, num01, num02, num03, num04,Num05 ,Num06, Num07, Num08,Num09 "
               ",Num10, Num11, Num12,Num13 , Num14, Num15, Num16,Num17 , Num18, Num19, Num20 FROM vantrelext;");
}

}  // namespace Vantrel_Module
