#include "maintenance.h"

#include "platform/core/file_errors.h"
#include "platform/core/steps.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/schema_layouts.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::shell {

using vw::db::Database;
using vw::db::Recordset;

void AddDefaultUnits(const Database& db) {
    Recordset rs = db.openRecordset(QStringLiteral("select * from generaltable"));
    if (rs.bof() && rs.eof()) {
        // All five or none: a run that ends half-way leaves the table empty, and the next
        // start adds them all.
        vw::db::Transaction t(db);
        for (const QString& unit : Vantrel_Module::DefaultUnits()) {
            rs.addNew();
            rs.setValue(QStringLiteral("exptext0"), unit);
            rs.update();
        }
        t.commit();
    }
    rs.close();
}

void AddDefaultConstant1Row(const Database& db, bool questionAsked) {
    using namespace Vantrel_Module;
    Recordset rs = db.openRecordset(kSettingsRowSql);
    if (!(rs.bof() && rs.eof())) return;
    rs.addNew();
    rs.setValue(QStringLiteral("exptext1"), QStringLiteral("Y"));
    rs.setValue(kDefaultStickerCodeColumn, QStringLiteral("0001"));
    rs.setValue(kDrugStickerCodeColumn, QStringLiteral("N"));
    rs.setValue(kPrintMethodColumn, 1);
    rs.setValue(kRepackDataKindColumn, 0);
    rs.setValue(kLoginOffColumn, 1);
    rs.setValue(kQuestionAskedColumn, questionAsked ? 1 : 0);
    rs.update();
}

void CopyLayoutRecord(Recordset& destination, Recordset& source) {
    const QString code = QStringLiteral("rptcode");
    vw::step([&] { destination.setValue(code, source.value(code)); });
    for (int n = 1; n <= Vantrel_Module::kStickerItemCount; ++n) {
        for (const auto& column : Vantrel_Module::StickerItemColumns()) {
            const QString name = Vantrel_Module::StickerItemColumnName(n, column).toLower();
            vw::step([&] { destination.setValue(name, source.value(name)); });
        }
    }
}

void RunStartupMaintenance(const QString& factoryPath, const std::function<void()>& afterFactoryOpened,
                           const std::function<void()>& showMain) {
    using namespace Vantrel_Module;
    using vw::step;
    // The factory layouts are needed only for a local rpttable that is missing or empty; only
    // then is data.mdb opened, and its absence reported. The test shows nothing.
    bool layoutsNeeded = true;
    try {
        Recordset probe = SharedDatabase.openRecordset(QStringLiteral("rpttable"));
        layoutsNeeded = probe.bof() && probe.eof();
        probe.close();
    } catch (const std::exception&) {
    }
    Database factory;
    Recordset factoryLayouts;
    if (layoutsNeeded)
        step([&] {
            try {
                factory = Database::open(factoryPath, {.exclusive = false, .readOnly = true});
            } catch (const vw::Error& e) {
                throw vw::inThai(e, factoryPath);
            }
        });
    if (factory.isOpen()) step([&] { factoryLayouts = factory.openRecordset(QStringLiteral("rpttable")); });
    if (afterFactoryOpened) step(afterFactoryOpened);

    for (const SchemaCheck& check : SchemaChecks()) {
        check.run();
        // The default rows go in right after their table's check.
        if (check.run == &CreateGeneralTable) step([] { AddDefaultUnits(SharedDatabase); });
        // Without its row a database would start at staff level with the settings withheld.
        if (check.run == &CreateConstant1Table) step([] { AddDefaultConstant1Row(SharedDatabase); });
    }
    CreateSearchIndexes();

    Recordset local;
    step([&] { local = SharedDatabase.openRecordset(QStringLiteral("rpttable")); });
    if (local.isOpen() && factoryLayouts.isOpen() && local.bof() && local.eof()) {
        // One transaction: the copy is quick and a crash leaves all or nothing.
        std::unique_ptr<vw::db::Transaction> t;
        step([&] { t = std::make_unique<vw::db::Transaction>(SharedDatabase); });
        while (!factoryLayouts.eof()) {
            if (!step([&] { local.addNew(); })) break;
            CopyLayoutRecord(local, factoryLayouts);
            step([&] { local.update(); });
            if (!step([&] { factoryLayouts.moveNext(); })) break;
        }
        if (t) step([&] { t->commit(); });
    }
    step([&] {
        if (factoryLayouts.isOpen()) factoryLayouts.close();
        if (factory.isOpen()) factory.close();
        if (local.isOpen()) local.close();
    });
    if (showMain) step(showMain);
}

}  // namespace vw::shell
