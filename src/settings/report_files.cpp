#include "report_files.h"

#include "caption_slots.h"
#include "settings_records.h"
#include "platform/core/app_folder.h"
#include "platform/report/formula_text.h"
#include "platform/report/report_template.h"
#include "schema_and_helpers/sticker_report_check.h"

#include <QDir>
#include <QRegularExpression>

namespace vw::settings {

QString ReportFilePattern(ReportFileTarget target, const QString& dataKindCode) {
    switch (target) {
    case StickerReport: return QStringLiteral("*.rpt");
    case DrugListReport: return QStringLiteral("pharm*.rpt");
    case RepackReport: return dataKindCode == QLatin1String("0") ? QStringLiteral("pack0??.rpt") : QStringLiteral("pack1??.rpt");
    default: return QStringLiteral("*.rpt");
    }
}

QStringList ReportFilesIn(const QString& folder, const QString& pattern) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (re.match(name).hasMatch()) out << name;
    return out;
}

std::optional<QString> StickerReportAgainstDataKind(const QString& appFolder, const QString& reportName,
                                                    const QString& printMethodText, const QString& dataKindCode) {
    const QString name = reportName.trimmed();
    if (NumericText(printMethodText) != 1 || name.isEmpty() || CheckReportFileName(name)) return std::nullopt;
    const std::optional<QString> source = vw::report::templateSource(QDir(appFolder).filePath(name));
    if (!source) return std::nullopt;
    const qint64 kind = qRound64(NumericText(dataKindCode));
    return Vantrel_Module::StickerReportMismatch(name, *source, Vantrel_Module::PrintBatchTableOf(kind));
}

StickerPreviewRequest BuildStickerPreview(const QString& appFolder, const QString& reportName, bool use,
                                          const QString& t1, const QString& t2, const QString& t3) {
    StickerPreviewRequest r;
    const QDir folder(appFolder);
    r.reportFile = folder.filePath(reportName.trimmed());
    r.dataFile = folder.filePath(QString(vw::kMainDatabaseFile));
    if (use) {
        const QString texts[] = {t1, t2, t3};
        for (int i = 0; i < 3; ++i)
            if (!IsBlankCaption(texts[i]))
                r.formulas[i] = vw::report::formulaAssignment(QStringLiteral("t%1").arg(i + 1), texts[i]);
    }
    return r;
}

}  // namespace vw::settings
