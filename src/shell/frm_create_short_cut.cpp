#include "frm_create_short_cut.h"

#include "application.h"
#include "desktop_shortcut.h"
#include "frm_intro.h"
#include "frm_startup.h"
#include "main_window.h"
#include "maintenance.h"
#include "migration/jet_startup.h"
#include "platform/core/app_folder.h"
#include "platform/core/file_errors.h"
#include "platform/core/steps.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "text_fit.h"

#include <QApplication>
#include <QStandardPaths>

namespace vw::shell {

using namespace Vantrel_Module;
using vw::step;

namespace {

// A settings number read as the start-up reads it: whole-number text, then a number.
bool equalsOne(const QVariant& v) { return FormatNumberText(v, 0, 0) == QLatin1String("1"); }

void closeStartupConnection() {
    if (SharedRecordset.isOpen()) step([] { SharedRecordset.close(); });
    if (StartupDatabase.isOpen()) step([] { StartupDatabase.close(); });
}

}  // namespace

frmCreateShortCut::frmCreateShortCut() {
    setUp({.name = QStringLiteral("frmCreateShortCut"), .widthTwips = 6210, .heightTwips = 1485, .modal = false});
    Frame1 = vw::forms::named(new QGroupBox(QStringLiteral(" สร้างช้อตคัทบนเดสก์ท็อบ "), this), QStringLiteral("Frame1"));
    vw::forms::placeTwips(Frame1, 270, 105, 4230, 1110);
    vw::forms::placeTwips(OptionCreateShtCt.create(0, Frame1, QStringLiteral("สร้าง")), 300, 330, 1815, 330);
    vw::forms::placeTwips(OptionCreateShtCt.create(1, Frame1, QStringLiteral("ไม่สร้าง")), 285, 690, 1815, 330);
    OptionCreateShtCt(0)->setChecked(true);
    CmdOk = vw::forms::named(new QPushButton(QStringLiteral("ตกลง"), this), QStringLiteral("CmdOk"));
    QFont bold = CmdOk->font();
    bold.setBold(true);
    CmdOk->setFont(bold);
    vw::forms::placeTwips(CmdOk, 4695, 480, 1230, 465);
    setDefaultButton(CmdOk);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(OptionCreateShtCt(0)),
                               static_cast<QAbstractButton*>(OptionCreateShtCt(1)), static_cast<QAbstractButton*>(CmdOk)})
        fitButtonText(b);
    vw::forms::setTabOrder({CmdOk, OptionCreateShtCt(0), OptionCreateShtCt(1)});
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    DesktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

frmCreateShortCut::Road frmCreateShortCut::Form_Load() {
    // A Jet file of the Windows edition is set aside before anything opens it.
    vw::migration::SetAsideJetDatabaseAtStartup();
    // A database that cannot be opened ends the start-up; its failure has been shown.
    if (!OpenMainDatabase()) return road_ = Road::Failed;

    bool tableRead = false;
    const QString dbPath = vw::mainDatabasePath();
    step([&] {
        try {
            StartupDatabase = vw::db::Database::open(dbPath);
        } catch (const vw::Error& e) {
            throw vw::inThai(e, dbPath);
        }
    });
    if (StartupDatabase.isOpen())
        tableRead = step([] { SharedRecordset = StartupDatabase.openRecordset(kSettingsRowSql); });
    if (!tableRead) {
        // A database from before the settings table: a later run with the login off, whose
        // intro creates the table.
        closeStartupConnection();
        LoginRequired = false;
        return road_ = Road::Intro;
    }
    if (SharedRecordset.bof() || SharedRecordset.eof()) {
        // No settings row: the first-run road with the login off. The default row is stored
        // now, with the question asked, so that later starts find it.
        step([] { AddDefaultConstant1Row(StartupDatabase, true); });
        closeStartupConnection();
        LoginRequired = false;
        return road_ = Road::Question;
    }
    // A login switch that cannot be read asks for the login.
    LoginRequired = true;
    step([this] { LoginRequired = !equalsOne(SharedRecordset.value(kLoginOffColumn)); });
    bool laterRun = true;
    step([&] { laterRun = equalsOne(SharedRecordset.value(kQuestionAskedColumn)); });
    if (laterRun) {
        closeStartupConnection();
        return road_ = LoginRequired ? Road::Login : Road::Intro;
    }
    step([&] {
        try {
            SharedRecordset.edit();
            SharedRecordset.setValue(kQuestionAskedColumn, 1);
            SharedRecordset.update();
        } catch (const vw::Error& e) {
            throw vw::inThai(e, dbPath);  // a read-only database, a full disk
        }
    });
    closeStartupConnection();
    return road_ = Road::Question;
}

void frmCreateShortCut::Start() {
    switch (road_) {
    case Road::Failed: EndApplication(); return;
    case Road::Question:
        show();
        CmdOk->setFocus();
        return;
    case Road::Login:
    case Road::Intro: {
        // The form that follows shows modally; this one unloads when it is gone.
        QWidget* next = road_ == Road::Login ? static_cast<QWidget*>(new frmStartup) : new frmIntro;
        connect(next, &QObject::destroyed, this, [this] { deleteLater(); });
        next->show();
        return;
    }
    }
}

void frmCreateShortCut::CmdOk_Click() {
    if (OptionCreateShtCt(0)->isChecked()) step([this] { CreateDesktopShortcut(); });
    // The next window shows before this one goes, so that the run never stands without one.
    if (LoginRequired) (new frmStartup)->show();
    else ShowMainWindow();
    unload();
}

void frmCreateShortCut::CreateDesktopShortcut() {
    WriteDesktopShortcut(DesktopFolder, QCoreApplication::applicationFilePath(), vw::appFolder(),
                         vw::defaultAppFolder());
}

}  // namespace vw::shell
