#include "settings_records.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "schema_and_helpers/typed_numbers.h"
#include "schema_and_helpers/value_texts.h"

#include <QRegularExpression>

namespace vw::settings {

using Vantrel_Module::FormatNumberText;
using Vantrel_Module::NullToBlank;

namespace {
FieldBinding bind(const char* table, const char* field, const char* control, FieldKind kind) {
    return {QString::fromLatin1(table), QString::fromLatin1(field), QString::fromLatin1(control), kind};
}
}  // namespace

const std::vector<FieldBinding>& SettingsBindings() {
    using K = FieldKind;
    static const std::vector<FieldBinding> b = {
        bind("constant", "hospitalname", "Text(6)", K::Text),
        bind("constant", "pharmrpt", "Text(5)", K::Text),
        bind("constant", "vantrelrpt", "Text(4)", K::Text),
        bind("constant", "rptname", "Text(0)", K::Text),
        bind("constant", "exp", "Text(1)", K::WholeNumber),
        bind("constant", "produce", "Text(2)", K::WholeNumber),
        bind("constant", "pack", "Text(3)", K::WholeNumber),
        bind("constant", "autocal", "Option1(1)", K::ExpiryBase),
        bind("editrpt", "data1", "txt(0)", K::Text),
        bind("editrpt", "data2", "txt(1)", K::Text),
        bind("editrpt", "data3", "txt(2)", K::Text),
        bind("editrpt", "data4", "txt(3)", K::Text),
        bind("editrpt", "data5", "txt(4)", K::Text),
        bind("editrpt", "data6", "txt(6)", K::Text),
        bind("editrpt", "use", "Check1", K::YesNo),
        bind("constant1", "exptext1", "Combo(1)", K::Text),
        bind("constant1", "exptext2", "Combo(2)", K::Text),
        bind("constant1", "expnum1", "Combo(0)", K::WholeNumber),
        bind("constant1", "exptext3", "Combo(3)", K::Text),
        bind("constant1", "expnum2", "Text(9)", K::WholeNumber),
        bind("constant1", "expnum4", "Text(7)", K::WholeNumber),
        bind("constant1", "expnum5", "Text(8)", K::WholeNumber),
        bind("setprinter", "printer", "cmbPrinterDefault", K::Text),
        bind("setprinter", "printer1", "cmbPrinterWindows", K::Text),
    };
    return b;
}

const QStringList& SettingsTables() {
    static const QStringList t = {QStringLiteral("constant"), QStringLiteral("editrpt"), QStringLiteral("constant1"),
                                  QStringLiteral("setprinter")};
    return t;
}

QVariant ShownValue(const QVariant& stored, FieldKind kind) {
    switch (kind) {
    case FieldKind::Text: return NullToBlank(stored).toString();
    case FieldKind::WholeNumber: return FormatNumberText(stored, 0, 0);
    case FieldKind::ExpiryBase: {
        const auto n = vw::numericValue(stored);
        return !(n && *n == 0);  // Null and every value but 0 count from the packing date
    }
    case FieldKind::YesNo: {
        const auto n = vw::numericValue(stored);
        return n && *n == -1;
    }
    }
    return {};
}

QVariant StoredValue(const QVariant& shown, FieldKind kind) {
    switch (kind) {
    case FieldKind::Text: return NullToBlank(shown).toString();
    case FieldKind::WholeNumber: return FormatNumberText(shown, 0, 0).toDouble();
    case FieldKind::ExpiryBase: return shown.toBool() ? 1 : 0;
    case FieldKind::YesNo: return shown.toBool();
    }
    return {};
}

LoadedSettings LoadSettings(const vw::db::Database& db) {
    LoadedSettings out;
    for (const QString& table : SettingsTables()) {
        vw::db::Recordset rs;
        if (!vw::step([&] { rs = db.openRecordset(QStringLiteral("select * from %1").arg(table)); })) continue;
        if (rs.recordCount() <= 0) continue;
        out.tablesWithRow << table;
        for (const FieldBinding& b : SettingsBindings()) {
            if (b.table != table) continue;
            vw::step([&] { out.values[b.control] = ShownValue(rs.value(b.field), b.kind); });
        }
    }
    return out;
}

double NumericText(const QString& text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const auto m = lead.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

bool NeedsPrintMethodDefaults(const QString& printMethodText) { return NumericText(printMethodText) == 0; }

void ApplyPrintMethodDefaults(FormValues& values) {
    values[QStringLiteral("Combo(1)")] = QStringLiteral("Y");
    values[QStringLiteral("Combo(0)")] = QStringLiteral("1");
    values[QStringLiteral("Combo(2)")] = QStringLiteral("0001");
}

const std::vector<CodeCombo>& CodeCombos() {
    static const std::vector<CodeCombo> c = {
        {QStringLiteral("Combo(4)"), QStringLiteral("Text(7)"), {QStringLiteral("ใช่"), QStringLiteral("ไม่ใช่")}},
        {QStringLiteral("Combo(5)"), QStringLiteral("Text(8)"), {QStringLiteral("แสดง"), QStringLiteral("ไม่แสดง")}},
        {QStringLiteral("Combo(6)"), QStringLiteral("Text(9)"), {QStringLiteral("ปกติ"), QStringLiteral("สำหรับหน่วยจ่ายกลาง")}},
    };
    return c;
}

std::optional<QString> EntryForCode(const CodeCombo& c, const QString& codeText) {
    const auto n = vw::parseNumberText(codeText);
    if (!n) return std::nullopt;
    const double whole = vw::roundHalfEven(*n);
    if (whole < 0 || whole >= c.entries.size()) return QString();
    return c.entries.at(static_cast<int>(whole));
}

std::optional<QString> CheckReportFileName(const QString& text) {
    const QString name = text.trimmed();
    if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") || name == QLatin1String(".") ||
        name.contains(QChar(0)))
        return QStringLiteral("ชื่อรายงาน \"%1\" ใช้ไม่ได้\nกรุณาใส่ชื่อไฟล์อย่างเดียว (ไฟล์ต้องอยู่ในโฟลเดอร์ของโปรแกรม)")
            .arg(name);
    return std::nullopt;
}

bool AdministratorCanLogIn(const vw::db::Database& db) {
    // A Null, empty or blank password never matches what can be typed at the login.
    const QVariant n = db.scalar(QStringLiteral(
        "select count(*) from \"user\" where level = 2 and password is not null and trim(password) <> ''"));
    return n.toLongLong() > 0;
}

QString LoginWithoutAdministratorMessage() {
    return QStringLiteral("ยังเปิดการป้อนชื่อและรหัสผ่านไม่ได้ เพราะยังไม่มีผู้ดูแลระบบ (ระดับ 2) ที่มีรหัสผ่าน\n"
                          "กรุณากำหนดรหัสผ่านให้ผู้ดูแลระบบก่อน");
}

QString SaveFailedMessage(const QString& description) {
    return QStringLiteral("บันทึกค่าไม่สำเร็จ ไม่มีค่าใดถูกเปลี่ยน\n%1").arg(description);
}

namespace {
QVariant valueOf(const FormValues& values, const QString& control) {
    auto it = values.find(control);
    return it == values.end() ? QVariant() : it->second;
}
}  // namespace

std::optional<QString> SaveSettings(const vw::db::Database& db, const FormValues& values, SaveScope scope,
                                    QString* refusedControl) {
    QString atFault;
    const auto refuse = [&](std::optional<QString> message) {
        if (refusedControl) *refusedControl = atFault;
        return message;
    };
    for (const char* box : {"Text(0)", "Text(5)", "Text(4)"}) {
        atFault = QString::fromLatin1(box);
        if (auto bad = CheckReportFileName(valueOf(values, atFault).toString())) return refuse(bad);
    }
    // Letters would be stored as 0 days, an expiry on the day itself; days counted back an
    // expiry before the drug was made or packed.
    const std::pair<const char*, QString> dayBoxes[] = {
        {"Text(1)", QStringLiteral("จำนวนวันก่อนหมดอายุที่ยังให้แบ่งบรรจุได้")},
        {"Text(2)", Vantrel_Module::kProduceDaysItem},
        {"Text(3)", Vantrel_Module::kPackDaysItem},
    };
    for (const auto& [box, item] : dayBoxes) {
        atFault = QString::fromLatin1(box);
        if (auto refused = Vantrel_Module::RefusedDayCount(item, valueOf(values, atFault))) return refuse(refused);
    }
    atFault.clear();
    try {
        // Login on is any stored code but 1; the user switches it with the combo.
        const double login = StoredValue(valueOf(values, QStringLiteral("Text(7)")), FieldKind::WholeNumber).toDouble();
        if (login != 1 && !AdministratorCanLogIn(db)) {
            atFault = QStringLiteral("Combo(4)");
            return refuse(LoginWithoutAdministratorMessage());
        }

        vw::db::Transaction t(db);
        for (const QString& table : SettingsTables()) {
            if (scope == SaveScope::WithoutPrinters && table == QLatin1String("setprinter")) continue;
            auto rs = db.openRecordset(QStringLiteral("select * from %1").arg(table));
            if (!rs.bof() && !rs.eof()) rs.edit();
            else rs.addNew();
            // A value its field cannot take (a printer name longer than its column) is the
            // fault of its control.
            for (const FieldBinding& b : SettingsBindings())
                if (b.table == table) {
                    atFault = b.control;
                    rs.setValue(b.field, StoredValue(valueOf(values, b.control), b.kind));
                }
            atFault.clear();
            rs.update();
        }
        t.commit();
    } catch (const vw::Error& e) {
        return refuse(SaveFailedMessage(e.description()));
    } catch (const std::exception& e) {
        return refuse(SaveFailedMessage(QString::fromUtf8(e.what())));
    }
    if (refusedControl) refusedControl->clear();
    return std::nullopt;
}

}  // namespace vw::settings
