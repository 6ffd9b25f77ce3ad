/*
 * Builds the main MDI window and its menus, and turns menu clicks into opened screens. Two tables
 * link them: itemScreens() maps an item such as Sub1(1) to a screen name, and screens() maps that
 * name to the function that opens it. An item is enabled only if its screen is registered, and the
 * menu rights for LoginLevel can narrow that further. Both are worked out during construction, so
 * screens must be registered and the login settled before ShowMainWindow first runs.
 */
#include "main_window.h"

#include "application.h"
#include "frm_about.h"
#include "menu_rights.h"
#include "printer_switch.h"
#include "platform/core/app_folder.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/form.h"
#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

namespace vw::shell {

using namespace Vantrel_Module;
using vw::step;

namespace {
// The QPointer turns null when the window is destroyed, so ShowMainWindow then builds a new one
// instead of using a dead pointer.
QPointer<frmMain>& theMainWindow() {
    static QPointer<frmMain> w;
    return w;
}
const QString kTitle = QStringLiteral("rerudidovururi");
}  // namespace

// Handed out by reference so that other code can add its screens. The map is created on first use,
// which lets static initializers of other source files register in any order.
std::map<QString, frmMain::Opener>& frmMain::screens() {
    static std::map<QString, Opener> s = {
        {QStringLiteral("frmAbout"), [](frmMain& w) { ShowAboutBox(&w); }},
    };
    return s;
}

namespace {
// The screen each menu item opens; the Data menu's first item chooses between two.
const std::map<QString, QString>& itemScreens() {
    // Sub1(0) is absent because RepackScreenName picks its screen at each click. Sub1(3) and
    // Sub1(4), the separator and the exit, open no screen.
    static const std::map<QString, QString> m = {
        {QStringLiteral("Sub1(1)"), QStringLiteral("frmPharm")},    {QStringLiteral("Sub1(2)"), QStringLiteral("frmGeneralTable")},
        {QStringLiteral("Sub2(0)"), QStringLiteral("frmReport")},   {QStringLiteral("Sub3(0)"), QStringLiteral("FrmConstant")},
        {QStringLiteral("Sub3(1)"), QStringLiteral("frmUser")},     {QStringLiteral("Sub3(2)"), QStringLiteral("frmCdata")},
        {QStringLiteral("Sub3(3)"), QStringLiteral("frmAbout")},    {QStringLiteral("Sub3(4)"), QStringLiteral("frmTran")},
    };
    return m;
}
}  // namespace

bool frmMain::available(const QString& item) const {
    if (item == QLatin1String("Sub1(3)") || item == QLatin1String("Sub1(4)")) return true;
    // Either screen is enough to enable the item, as which one is needed is known only at the
    // click.
    if (item == QLatin1String("Sub1(0)"))
        return screens().count(QStringLiteral("frmVantrel")) || screens().count(QStringLiteral("frmVantrelExt"));
    auto it = itemScreens().find(item);
    return it != itemScreens().end() && screens().count(it->second) > 0;
}

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    vw::forms::setMainTitle(area_, kTitle);
    area_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(area_);

    struct Menu {
        const char16_t* caption;
        const char* family;
        std::vector<const char16_t*> items;
    };
    // An item's position becomes its index, separator included, so the exit is Sub1(4). Moving a
    // caption means changing itemScreens(), available() and the click handlers with it.
    const Menu menus[] = {
        {u"ข้อมูล", "Sub1", {u"ลงรายการแบ่งบรรจุ", u"ลงข้อมูลยาหรือเวชภัณฑ์", u"ลงข้อมูลอื่นๆ", u"-", u"ออก"}},
        {u"รายงาน", "Sub2", {u"รายงานยาแบ่งบรรจุ"}},
        {u"ตั้งค่า", "Sub3",
         {u"ตั้งค่า", u"ข้อมูลผู้ใช้", u"ดึงข้อมูลจาก Vantrel Dos", u"About", u"แปลงฐานข้อมูลจากเวอร์ชั่นก่อน เป็นเวอร์ชั่น 2.1"}},
    };
    int m = 0;
    for (const Menu& menu : menus) {
        QMenu* q = menuBar()->addMenu(QString::fromUtf16(menu.caption));
        q->setObjectName(QStringLiteral("Main(%1)").arg(m++));
        for (size_t i = 0; i < menu.items.size(); ++i)
            addItem(q, QString::fromLatin1(menu.family), static_cast<int>(i), QString::fromUtf16(menu.items[i]));
    }

    // Comes after the menus, because ApplyMenuRights looks the actions up in items_.
    MDIForm_Load();
}

void frmMain::addItem(QMenu* menu, const QString& family, int index, const QString& caption) {
    const QString name = QStringLiteral("%1(%2)").arg(family).arg(index);
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    // An item whose screen this build lacks shows, but cannot be chosen.
    items_[name] = a;
    a->setEnabled(available(name));
    // Family and index are captured by value, since the caller's strings are gone by the time an
    // item is clicked.
    connect(a, &QAction::triggered, this, [this, family, index] {
        if (family == QLatin1String("Sub1")) Sub1_Click(index);
        else if (family == QLatin1String("Sub2")) Sub2_Click(index);
        else Sub3_Click(index);
    });
}

QAction* frmMain::item(const QString& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

// Each task is a step of its own, so a failure in one does not keep the next from running.
// rsConstant1 stays open until MDIForm_Unload, for RepackScreenName to requery.
void frmMain::MDIForm_Load() {
    step([this] { ApplyMenuRights(); });
    step([] { WidenPrinterNameFields(); });
    step([] { Vantrel_Module::WidenPrintBatchExtFields(vw::mainDatabasePath()); });
    step([this] { rsConstant1 = SharedDatabase.openRecordset(kSettingsRowSql); });
    ShowHospitalName();
    step([] { printerSwitch().SwitchToStickerPrinter(); });
}

void frmMain::ShowHospitalName() {
    vw::db::Recordset rsConstant;
    step([&] { rsConstant = SharedDatabase.openRecordset(QStringLiteral("select * from constant")); });
    step([&] {
        const QVariant name = rsConstant.value(QStringLiteral("hospitalname"));
        // A NULL name leaves the plain title that the constructor set.
        if (vw::isNull(name)) vw::raiseInvalidUseOfNull();
        vw::forms::setMainTitle(area_, kTitle + u' ' + name.toString());
    });
    step([&] { rsConstant.close(); });
}

void frmMain::ApplyMenuRights() {
    step([] {
        auto rs = SharedDatabase.openRecordset(kSettingsRowSql);
        if (!rs.bof() && !rs.eof()) {
            const auto login = vw::numericValue(rs.value(kLoginOffColumn));
            // With the login switched off nobody has set a level, so 2 is used. This must precede
            // the loop below, which reads LoginLevel.
            if (login && *login == 1) LoginLevel = 2;
        }
    });
    for (const MenuRight& r : MenuRightsFor(LoginLevel)) {
        QAction* a = item(QString::fromLatin1(r.item));
        // A right without a value leaves the item as addItem set it. A granted right still needs
        // the screen, so it cannot enable an item that opens nothing.
        if (a && r.enabled) a->setEnabled(*r.enabled && available(a->objectName()));
    }
}

// Gives frmVantrel for a data kind of 0 and frmVantrelExt for another number such as 1. If the
// settings row cannot be read, the answer stays frmVantrel.
QString frmMain::RepackScreenName() {
    QString screen = QStringLiteral("frmVantrel");
    step([&] {
        // The row anew: the settings form may have changed the data kind since the load.
        rsConstant1.requery();
        const QString kind = FormatNumberText(rsConstant1.value(kRepackDataKindColumn), 0, 0);
        if (kind.toDouble() != 0) screen = QStringLiteral("frmVantrelExt");
    });
    return screen;
}

void frmMain::open(const QString& screen) {
    auto it = screens().find(screen);
    // A name nobody registered is passed over silently. This covers Sub1(0) when only the other of
    // its two screens exists.
    if (it == screens().end()) return;
    step([&] { it->second(*this); });
}

void frmMain::Sub1_Click(int index) {
    switch (index) {
    case 0: open(RepackScreenName()); break;
    case 1:
    case 2: open(itemScreens().at(QStringLiteral("Sub1(%1)").arg(index))); break;
    case 4: EndApplication(); break;  // at once, without the windows' own endings
    default: break;
    }
}

void frmMain::Sub2_Click(int index) {
    if (index == 0) open(itemScreens().at(QStringLiteral("Sub2(0)")));
}

void frmMain::Sub3_Click(int index) {
    // The range check protects at(), which throws for a key the table lacks, such as Sub3(5).
    if (index >= 0 && index <= 4) open(itemScreens().at(QStringLiteral("Sub3(%1)").arg(index)));
}

void frmMain::MDIForm_Unload() {
    // The flag makes a second call do nothing, so the printer is restored only once.
    if (unloaded_) return;
    unloaded_ = true;
    // The first failing step ends the unload; the run ends all the same.
    step([] { printerSwitch().RestoreOrdinaryPrinter(); });
    rsConstant1 = vw::db::Recordset();
}

void frmMain::closeEvent(QCloseEvent* e) {
    // The child windows close first, while the settings recordset is still open. The event is
    // accepted whatever they answer, and the run ends.
    area_->closeAllSubWindows();
    MDIForm_Unload();
    e->accept();
    EndApplication();
}

frmMain* ShowMainWindow() {
    if (!theMainWindow()) theMainWindow() = new frmMain;
    theMainWindow()->showMaximized();
    return theMainWindow();
}

// Null until ShowMainWindow has run, and again once the window is destroyed.
frmMain* MainWindow() { return theMainWindow(); }

}  // namespace vw::shell
