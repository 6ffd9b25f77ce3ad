#include "print_command.h"

#include "print_panel.h"

#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/db/jet_errors.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/scale.h"
#include "platform/report/crystal_report.h"
#include "platform/report/formula_text.h"
#include "platform/report/report_template.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/printer_selection.h"
#include "schema_and_helpers/sticker_report_check.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace vw::sticker_print {

using vw::db::Database;
using vw::db::Recordset;
using namespace Vantrel_Module;

namespace {

QString text(const Recordset& rs, const char* column) {
    const QVariant v = rs.value(QString::fromLatin1(column));
    return vw::isNull(v) ? QString() : v.toString();
}

QString blankOr(const QVariant& v) { return NullToBlank(v).toString(); }

double numberOf(const QVariant& v, int decimals) {
    return vw::parseNumberText(FormatNumberText(v, static_cast<qint16>(decimals), 0)).value_or(0.0);
}

bool isBlank(const QVariant& v) { return blankOr(v).trimmed().isEmpty(); }

}  // namespace

PrintSettings ReadPrintSettings(const Database& db) {
    PrintSettings s;
    const Recordset c1 = db.openRecordset(QStringLiteral("Constant1"));
    if (!c1.eof()) {
        s.printMethod = c1.value(QStringLiteral("expnum1"));
        s.previewSetting = text(c1, "exptext1");
        s.defaultCode = text(c1, "exptext2");
        s.ownCodeSetting = text(c1, "exptext3");
    }
    const Recordset c = db.openRecordset(QStringLiteral("constant"));
    if (!c.eof()) s.reportName = text(c, "rptname");
    const Recordset e = db.openRecordset(QStringLiteral("editrpt"));
    if (!e.eof()) {
        s.formulasUsed = vw::numericValue(e.value(QStringLiteral("use"))).value_or(0) != 0;
        s.formulaT1 = text(e, "data3");
        s.formulaT2 = text(e, "data5");
        s.formulaT3 = text(e, "data6");
    }
    return s;
}

QString saveFirstMessage() {
    return QStringLiteral("ข้อมูลที่แก้ไขยังไม่ได้บันทึก กรุณาบันทึกข้อมูลก่อนสั่งพิมพ์สติกเกอร์");
}

QString recordMissingMessage() { return QStringLiteral("ไม่พบรายการแบ่งบรรจุที่เลือก กรุณาเลือกรายการใหม่"); }

QString tooManySheetsMessage() {
    return QStringLiteral("จำนวนที่แบ่งได้มากเกินไป พิมพ์ได้ไม่เกิน 32,767 แผ่นต่อครั้ง กรุณาแก้ไขจำนวนที่แบ่งได้แล้วบันทึกก่อนพิมพ์");
}

QStringList EntriesDifferingFromRecord(const Database& db, qint32 recordId, const EntryValues& typed) {
    const Recordset r = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {recordId});
    if (r.eof()) vw::raiseNumbered(vw::db::jet::NoCurrentRecord, recordMissingMessage());
    QStringList differ;
    auto same = [&](const char* column, bool equal) {
        if (!equal) differ << QString::fromLatin1(column);
    };
    auto stored = [&](const char* column) { return r.value(QString::fromLatin1(column)); };
    // As the save writes each box: texts through NullToBlank, quantities with 2 decimals,
    // dates as yyyymmdd.
    same("dcode", typed.dcode == text(r, "dcode"));
    same("dname", blankOr(typed.dname) == blankOr(stored("dname")));
    for (auto [col, box] : {std::pair{"dunit1", &typed.dunit1}, std::pair{"dunit2", &typed.dunit2},
                            std::pair{"dvantrel", &typed.dvantrel}, std::pair{"dvantrelok", &typed.dvantrelok}})
        same(col, FormatNumberText(*box, 2, 0) == FormatNumberText(stored(col), 2, 0));
    same("dlotno", blankOr(typed.dlotno) == blankOr(stored("dlotno")));
    for (auto [col, box] : {std::pair{"dproduce", &typed.dproduce}, std::pair{"dpack", &typed.dpack},
                            std::pair{"dexp", &typed.dexp}})
        same(col, DmyToYmd(*box) == text(r, col));
    same("dexpand1", blankOr(typed.unit) == blankOr(stored("dexpand1")));
    same("dexpand2", blankOr(typed.shelfLife) == blankOr(stored("dexpand2")));
    static const char* notes[] = {"dexpand4", "dexpand5", "dexpand6", "dexpand7", "dexpand8", "dexpand9"};
    for (int i = 0; i < 6; ++i) same(notes[i], blankOr(typed.notes[i]) == blankOr(stored(notes[i])));
    return differ;
}

qint16 SixPerSheetCount(const QVariant& packs) { return toInt16(numberOf(packs, 0) / 6 + 1); }

QString batchProgressText(int row) {
    return QStringLiteral("กรุณารอสักครู่ กำลังคำนวณรายการที่ ") + QLatin1Char(' ') + QString::number(row);
}

OutputRoad OutputRoadOf(const PrintSettings& s) {
    const double method = vw::numericValue(s.printMethod).value_or(0);
    if (method == 1) return OutputRoad::Report;
    if (method == 2 && s.previewSetting == QLatin1String("N")) return OutputRoad::PanelWithPreview;
    if (method == 2 && s.previewSetting == QLatin1String("Y")) return OutputRoad::PanelWithoutPreview;
    return OutputRoad::None;
}

std::optional<PanelPlan> PlanPanel(const PrintSettings& s, OutputRoad road, qint16 sheetCount, bool twoTicked) {
    const QString own = s.ownCodeSetting.trimmed().toUpper();
    const bool hidden = own == QLatin1String("N") || s.ownCodeSetting.trimmed().isEmpty();
    const bool shown = own == QLatin1String("Y");
    if (!hidden && !shown) return std::nullopt;
    PanelPlan p;
    p.chooserShown = shown;
    p.height = shown ? 1900 : 1230;
    if (road == OutputRoad::PanelWithPreview) {
        if (shown) {
            p.top = 1260;
        } else {
            p.left = 2325;
            p.top = 1890;
        }
    }
    const double count = (!shown && twoTicked) ? sheetCount / 2.0 : sheetCount;
    p.countText = FormatNumberText(count, 0, 0);
    return p;
}

PrintBatch BuildPrintBatch(RendererState& state, qint32 recordId, const PrintSettings& settings,
                           const std::function<void(int)>& progress) {
    const Database db = SharedDatabase;
    PrintBatch out;
    const Recordset record = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {recordId});
    if (record.eof()) vw::raiseNumbered(vw::db::jet::NoCurrentRecord, recordMissingMessage());

    // Past 16 bits the count would fail and leave the batch empty: refused before anything
    // is written, so the previous batch stays whole.
    try {
        out.sheetCount = SixPerSheetCount(record.value(QStringLiteral("dvantrelok")));
    } catch (const vw::Error& e) {
        if (e.number() != vw::err::Overflow) throw;
        vw::raiseNumbered(vw::err::Overflow, tooManySheetsMessage());
    }

    const QString dcode = text(record, "dcode");
    const Recordset drug = db.openRecordset(QStringLiteral("SELECT * FROM pharm WHERE dcode = ?"), {dcode});
    const bool drugFound = !drug.eof();
    // One message for a code the drug list lacks, not two for every row.
    if (!drugFound) vw::msgBox(QStringLiteral("ไม่พบรหัสยา \"%1\" ในรายการยา สติกเกอร์จะไม่มีคำอธิบายและคำแนะนำของยา").arg(dcode));

    if (settings.ownCodeSetting == QLatin1String("Y")) {
        if (drugFound) {
            const QVariant own = drug.value(QStringLiteral("dexpand1"));
            state.stickerCode = isBlank(own) ? settings.defaultCode : blankOr(own);
        }
        qint16 stickers = 0;
        vw::step([&] { stickers = GetStickerAmt(state); });
        vw::step([&] {
            if (stickers == 0) vw::raiseRuntime(vw::err::DivisionByZero);
            out.sheetCount = toInt16(numberOf(record.value(QStringLiteral("dvantrelok")), 2) / stickers + 1);
        });
        if (state.TwoPerPrint == 1) vw::step([&] { out.sheetCount = toInt16(out.sheetCount / 2.0); });
    }
    out.stickerCode = state.stickerCode;

    // The row every sheet gets, in the order the columns are written.
    const QVariantList row = {
        record.value(QStringLiteral("dcode")),
        record.value(QStringLiteral("dtime")),
        NullToBlank(record.value(QStringLiteral("dname"))),
        numberOf(record.value(QStringLiteral("dunit1")), 2),
        numberOf(record.value(QStringLiteral("dunit2")), 2),
        NullToBlank(record.value(QStringLiteral("dlotno"))),
        numberOf(record.value(QStringLiteral("dvantrel")), 2),
        numberOf(record.value(QStringLiteral("dvantrelok")), 2),
        record.value(QStringLiteral("dproduce")),
        record.value(QStringLiteral("dpack")),
        record.value(QStringLiteral("dexp")),
        NullToBlank(record.value(QStringLiteral("dusername"))),
        NullToBlank(record.value(QStringLiteral("dexpand1"))),
        drugFound ? NullToBlank(drug.value(QStringLiteral("ddesc"))) : QVariant(),
        drugFound ? NullToBlank(drug.value(QStringLiteral("dsuggest"))) : QVariant(),
        NullToBlank(record.value(QStringLiteral("dexpand4"))),
        NullToBlank(record.value(QStringLiteral("dexpand5"))),
        NullToBlank(record.value(QStringLiteral("dexpand6"))),
        NullToBlank(record.value(QStringLiteral("dexpand7"))),
        NullToBlank(record.value(QStringLiteral("dexpand8"))),
        NullToBlank(record.value(QStringLiteral("dexpand9"))),
        numberOf(record.value(QStringLiteral("id")), 0),
    };
    static const QStringList columns = {
        QStringLiteral("dcode"),    QStringLiteral("dtime"),    QStringLiteral("dname"),    QStringLiteral("dunit1"),
        QStringLiteral("dunit2"),   QStringLiteral("dlotno"),   QStringLiteral("dvantrel"), QStringLiteral("dvantrelok"),
        QStringLiteral("dproduce"), QStringLiteral("dpack"),    QStringLiteral("dexp"),     QStringLiteral("dusername"),
        QStringLiteral("dexpand1"), QStringLiteral("dexpand2"), QStringLiteral("dexpand3"), QStringLiteral("dexpand4"),
        QStringLiteral("dexpand5"), QStringLiteral("dexpand6"), QStringLiteral("dexpand7"), QStringLiteral("dexpand8"),
        QStringLiteral("dexpand9"), QStringLiteral("id")};

    out.rowsWritten = RefillBatchTable(db, QStringLiteral("printpack"), columns, row, out.sheetCount, false, progress);
    return out;
}

int RefillBatchTable(const vw::db::Database& db, const QString& table, const QStringList& columns,
                     const QVariantList& row, int sheets, bool cutTextsToFields,
                     const std::function<void(int)>& progress) {
    const QString quotedTable = vw::db::quoteIdentifier(table);
    int written = 0;
    vw::db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM %1").arg(quotedTable));
    if (sheets >= 1) {
        Recordset batch = db.openRecordset(table);
        batch.addNew();
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v = row[c];
            if (cutTextsToFields) {
                const auto field = batch.field(columns[c]);
                if (field.type() == vw::db::DataType::Text && v.typeId() == QMetaType::QString && field.size() > 0 &&
                    v.toString().size() > field.size())
                    v = v.toString().left(field.size());
            }
            batch.setValue(columns[c], v);
        }
        batch.update();
        written = 1;
        if (progress) progress(1);
    }
    if (sheets >= 2) {
        QStringList quoted;
        for (const QString& c : columns) quoted << vw::db::quoteIdentifier(c);
        const QString list = quoted.join(QStringLiteral(", "));
        written += db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < ?) INSERT INTO %2 (%1) SELECT %1 FROM %2, n")
                                  .arg(list, quotedTable),
                              {sheets});
        if (progress) progress(written);
    }
    t.commit();
    return written;
}

bool RunStickerReport(vw::report::CrystalReport& report, const PrintSettings& s, const QString& batchTable,
                      int destination) {
    const QString file = vw::appPath(s.reportName.trimmed());
    if (const std::optional<QString> source = vw::report::templateSource(file))
        if (const auto refused = StickerReportMismatch(s.reportName, *source, batchTable)) {
            vw::msgBox(*refused, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    report.ReportFileName = file;
    report.DataFiles(0) = vw::mainDatabasePath();
    if (s.formulasUsed) {
        const std::pair<const char*, const QString*> formulas[] = {
            {"t1", &s.formulaT1}, {"t2", &s.formulaT2}, {"t3", &s.formulaT3}};
        for (int i = 0; i < 3; ++i)
            if (!isBlank(*formulas[i].second))
                report.Formulas(i) = vw::report::formulaAssignment(QString::fromLatin1(formulas[i].first), *formulas[i].second);
    }
    // Stickers go to the sticker printer as the settings name it now, not to whatever is the
    // default (an ordinary printer, or a sticker printer changed since the start).
    report.PrinterName = StickerPrinterName();
    report.Destination = destination;
    report.Action = 1;
    return true;
}

PrintCommandResult RunPrintCommand(RendererState& state, PrintPanel* panel, vw::report::CrystalReport* report,
                                   qint32 recordId, const std::optional<EntryValues>& typed,
                                   const PrintCommandHooks& hooks) {
    PrintCommandResult result;
    const Database db = SharedDatabase;
    PrintSettings settings;
    if (!vw::step([&] { settings = ReadPrintSettings(db); })) {
        result.refused = true;
        return result;
    }
    // A sticker shows only what the records hold.
    if (typed) {
        QStringList differ;
        const bool checked = vw::step([&] { differ = EntriesDifferingFromRecord(db, recordId, *typed); });
        if (!checked || !differ.isEmpty()) {
            if (checked) vw::msgBox(saveFirstMessage(), MsgButtons::Ok, MsgIcon::Exclamation);
            result.refused = true;
            return result;
        }
    }
    if (panel) {
        if (QCheckBox* two = panel->twoPerPrintBox()) two->setChecked(state.TwoPerPrint == 1);
        state.stickerCode = panel->codeList()->currentText();
        // A screen loaded before the settings turned to the panel holds no code, and the
        // panel may not show its chooser: the default code then.
        if (state.stickerCode.trimmed().isEmpty()) state.stickerCode = settings.defaultCode;
    }
    if (!vw::step([&] { result.batch = BuildPrintBatch(state, recordId, settings, hooks.progress); })) {
        result.refused = true;
        return result;
    }
    if (panel) panel->codeList()->setCurrentText(state.stickerCode);
    if (hooks.backToBrowsing) vw::step([&] { hooks.backToBrowsing(); });

    result.road = OutputRoadOf(settings);
    if (result.road == OutputRoad::Report) {
        if (report) vw::step([&] { RunStickerReport(*report, settings, QStringLiteral("printpack")); });
        return result;
    }
    if (result.road == OutputRoad::None || !panel) return result;
    const bool ticked = panel->twoPerPrintBox() && panel->twoPerPrintBox()->isChecked();
    const std::optional<PanelPlan> plan = PlanPanel(settings, result.road, result.batch.sheetCount, ticked);
    if (!plan) return result;

    const QRect g = panel->geometry();
    const double left = plan->left ? *plan->left : vw::forms::pixelsToTwips(g.left(), panel->logicalDpiX());
    const double top = plan->top ? *plan->top : vw::forms::pixelsToTwips(g.top(), panel->logicalDpiY());
    vw::forms::placeTwips(panel, left, top, -1, plan->height);
    if (result.road == OutputRoad::PanelWithPreview) {
        panel->show();
        panel->raise();
        if (state.preview) {
            state.preview->show();
            state.preview->raise();
        }
        panel->raise();
        if (LoadChosenCode(state)) DrawPreview(state);
    } else {
        panel->show();
        panel->raise();
    }
    panel->countBox()->setText(plan->countText);
    panel->countBox()->setFocus();
    result.panelShown = true;
    return result;
}

}  // namespace vw::sticker_print
