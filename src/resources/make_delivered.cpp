// Builds the files delivered into a new application folder: the database, the version 2.1
// template, the factory sticker layouts and the supplier's contact text.
#include "delivered_tables.h"
#include "factory_layouts.h"
#include "platform/core/message_sink.h"
#include "schema_and_helpers/schema_layouts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "shell/maintenance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace db = vw::db;

namespace {

QString fresh(const QDir& out, const char* name) {
    const QString path = out.filePath(QString::fromLatin1(name));
    QFile::remove(path);
    return path;
}

void addSettingsRows(const db::Database& d) {
    auto constant = d.openRecordset(QStringLiteral("constant"));
    constant.addNew();
    constant.setValue(QStringLiteral("rptname"), QStringLiteral("sticker0.rpt"));
    constant.setValue(QStringLiteral("exp"), 30);
    constant.setValue(QStringLiteral("produce"), 730);
    constant.setValue(QStringLiteral("pack"), 180);
    constant.setValue(QStringLiteral("autocal"), 1);
    constant.setValue(QStringLiteral("hospitalname"), QStringLiteral("โรงพยาบาล"));
    constant.setValue(QStringLiteral("pharmrpt"), QStringLiteral("pharm01.rpt"));
    constant.setValue(QStringLiteral("vantrelrpt"), QStringLiteral("pack001.rpt"));
    constant.update();

    auto editrpt = d.openRecordset(QStringLiteral("editrpt"));
    editrpt.addNew();
    editrpt.setValue(QStringLiteral("data1"), QStringLiteral(" "));
    editrpt.setValue(QStringLiteral("data2"), QStringLiteral(" "));
    editrpt.setValue(QStringLiteral("data3"), QStringLiteral("วันผลิต"));
    editrpt.setValue(QStringLiteral("data4"), QStringLiteral(" "));
    editrpt.setValue(QStringLiteral("data5"), QStringLiteral("วันหมดอายุ"));
    editrpt.setValue(QStringLiteral("data6"), QStringLiteral("Lot No."));
    editrpt.setValue(QStringLiteral("use"), true);
    editrpt.update();

    // The reserved administrator ships without a password: none matches until one is set.
    auto user = d.openRecordset(QStringLiteral("user"));
    user.addNew();
    user.setValue(QStringLiteral("username"), QString::fromLatin1(Vantrel_Module::kReservedUserName));
    user.setValue(QStringLiteral("level"), 2);
    user.update();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    vw::RecordingSink sink;
    vw::setMessageSink(&sink);
    try {
        // data.mdb: the factory layouts, in a table of the layouts' own shape.
        {
            auto d = db::createDatabase(fresh(out, "data.mdb"));
            const auto& layout = Vantrel_Module::RptTableLayout();
            auto def = d.createTableDef(layout.name);
            for (const auto& f : layout.columns) def.appendField(f);
            d.appendTableDef(def);
            vw::delivered::writeFactoryLayouts(d);
            d.close();
        }
        // newvantrelw.mdb: the version 2.1 table set; its tables start empty, so that the
        // rows a conversion carries over are the first ones readers find.
        {
            auto d = db::createDatabase(fresh(out, "newvantrelw.mdb"));
            vw::delivered::createExpectedTables(d);
            d.close();
        }
        // vantrelw.mdb: the expected tables with their first rows, then everything the
        // start-up maintenance makes, made by that maintenance.
        {
            auto d = db::createDatabase(fresh(out, "vantrelw.mdb"));
            vw::delivered::createExpectedTables(d);
            addSettingsRows(d);
            Vantrel_Module::SharedDatabase = d;
            vw::shell::RunStartupMaintenance(out.filePath(QStringLiteral("data.mdb")), nullptr, nullptr);
            vw::delivered::writeFactorySheets(d);
            Vantrel_Module::ResetModuleState();
        }
        // The supplier's contact lines for the About box, set at installation.
        {
            QFile f(fresh(out, "contact.txt"));
            if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write contact.txt");
            f.write(QStringLiteral("บริษัทผู้จำหน่ายโปรแกรม\nโทร. - แฟกซ์ -\n").toUtf8());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (sink.count() > 0) {
        for (const QString& t : sink.texts()) std::fprintf(stderr, "%s\n", qPrintable(t));
        return 1;
    }
    return 0;
}
