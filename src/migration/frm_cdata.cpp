/*
 * Lets the user choose a DOS table and runs its import into the form's own database connection.
 * The constructor builds the controls, ties their events to the handlers and opens the database.
 * The chosen source is kept as a folder, a table name and possibly one picked file; resolveSource
 * weighs these against what the folder box says at the moment of starting. ImportDosDrugs then
 * finds the file, opens it and imports it, each as a separate step, and goes no further once one
 * fails.
 */
#include "frm_cdata.h"

#include "dbf_table.h"
#include "dos_import.h"
#include "platform/core/app_folder.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"

#include "platform/core/error.h"
#include "platform/db/jet_errors.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace vw::migration {

namespace {
const QString kDefaultHint = QStringLiteral("ค่าปกติอยู่ที่ c:\\vantrel\\dbf\\vantrel2.dbf");

QFont formFont(bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(bold);
    return f;
}
}  // namespace

frmCdata::frmCdata() {
    setObjectName(QStringLiteral("frmCdata"));
    setWindowTitle(QStringLiteral("ดึงข้อมูลจาก Vantrel For Dos"));
    setControlBox(false);
    setWindowModality(Qt::ApplicationModal);
    vw::forms::resizeTwips(this, 6225, 2175);

    Label1 = vw::forms::named(new QLabel(QStringLiteral("แฟ้มที่ต้องการดึงข้อมูล"), this), QStringLiteral("Label1"));
    Label1->setFont(formFont(false));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    // Wider than designed: the Thai substitute font needs the room.
    vw::forms::placeTwips(Label1, 165, 120, 2580, 450);

    QLineEdit* folder = Text.create(0, this);
    folder->setFont(formFont(false));
    folder->setToolTip(kDefaultHint);
    vw::forms::placeTwips(folder, 2760, 60, 1560, 390);

    QPushButton* browse = Command.create(0, this, QStringLiteral("Browse"));
    browse->setFont(formFont(true));
    vw::forms::placeTwips(browse, 4410, 90, 1110, 375);

    Label2 = vw::forms::named(new QLabel(kDefaultHint, this), QStringLiteral("Label2"));
    // Wider than designed, to the progress bar's right edge: the whole path shows in the Thai face.
    vw::forms::placeTwips(Label2, 1800, 510, 4155, 330);
    Label2->hide();

    // Stays hidden. PickFile writes the bare file name here, but the import takes its path from
    // the members and the folder box.
    QLineEdit* file = Text.create(1, this);
    vw::forms::placeTwips(file, 2505, 825, 2760, 315);
    file->hide();

    ProgressBar1 = vw::forms::named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // An empty range would show the busy animation before anything runs.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    vw::forms::placeTwips(ProgressBar1, 240, 780, 5715, 435);

    QPushButton* start = Command.create(1, this, QStringLiteral("เริ่ม"));
    start->setFont(formFont(true));
    vw::forms::placeTwips(start, 3615, 1560, 1125, 450);
    // The folder box starts empty; Text_Change enables this button once there is text in it.
    start->setEnabled(false);
    QPushButton* close = Command.create(2, this, QStringLiteral("ปิด"));
    close->setFont(formFont(true));
    vw::forms::placeTwips(close, 4845, 1560, 1125, 450);

    Command.onClick([this](int i) { Command_Click(i); });
    Text.onChange([this](int i) { Text_Change(i); });
    // The default-path hint shows while the folder box holds the focus.
    Text.onGotFocus([this](int i) { if (i == 0) Label2->show(); });
    Text.onLostFocus([this](int i) { if (i == 0) Label2->hide(); });
    vw::forms::setTabOrder({folder, browse, start, close});

    // The defaults go into the members only and the folder box stays empty. The table name matters
    // as soon as the user types a folder without a file name.
    sourceFolder_ = QString::fromLatin1(kDosFolder);
    sourceTable_ = QString::fromLatin1(kDosTable);
    Form_Load();
}

void frmCdata::Form_Load() {
    // The connection stays with the form, and each import started from it writes through Data2.
    vw::step([this] { Data2 = vw::db::Database::open(vw::mainDatabasePath()); });
}

void frmCdata::Text_Change(int index) {
    // The text is not trimmed here, so blanks alone enable the button too. resolveSource then
    // treats them as an empty box and uses the remembered folder.
    if (index == 0) Command(1)->setEnabled(!Text(0)->text().isEmpty());
}

void frmCdata::Command_Click(int index) {
    switch (index) {
    case 0: {
        vw::FileDialogRequest req;
        req.kind = vw::FileDialogKind::Open;
        req.title = QStringLiteral("แฟ้มที่ต้องการดึงข้อมูล");
        req.directory = vw::appFolder();
        // The file dialog matches names without regard to case: VANTREL2.DBF shows too.
        req.filter = QStringLiteral("แฟ้มข้อมูล DOS (*.dbf)");
        const QString picked = vw::messages().fileDialog(req);
        // An empty answer leaves the earlier source as it was.
        if (!picked.isEmpty()) PickFile(picked);
        break;
    }
    case 1: ImportDosDrugs(); break;
    case 2: unload(); break;
    default: break;
    }
}

void frmCdata::PickFile(const QString& path) {
    const QFileInfo fi(path);
    // The members are set before the box, because setting its text fires Text_Change. Picking
    // C:/old/DRUG.X.dbf gives folder C:/old and table DRUG; the full path is kept as well, since a
    // search for DRUG could find another file such as DRUG.DBF.
    sourceFolder_ = fi.absolutePath();
    sourceTable_ = dbfTableName(fi.fileName());
    sourceFile_ = fi.absoluteFilePath();
    Text(0)->setText(QDir::toNativeSeparators(sourceFolder_));
    Text(1)->setText(fi.fileName());
}

QString frmCdata::resolveSource() const {
    // A whole file name typed into the folder box is taken as it stands; a folder typed
    // there is searched for the source's table.
    const QString typed = Text(0)->text().trimmed();
    if (!typed.isEmpty() && QFileInfo(typed).isFile()) return QFileInfo(typed).absoluteFilePath();
    const QString folder = typed.isEmpty() ? sourceFolder_ : typed;
    // The picked file counts only while the box still names its folder and the file still exists.
    // The box shows native separators, so its text is brought to Qt's form before the comparison.
    // Typing another folder leads to a search there for the same table name.
    if (!sourceFile_.isEmpty() && QFileInfo(folder).absoluteFilePath() == sourceFolder_ && QFileInfo::exists(sourceFile_))
        return sourceFile_;
    const QString found = findDbfFile(folder, sourceTable_);
    if (found.isEmpty())
        vw::raiseNumbered(vw::db::jet::FileNotFound,
                          QStringLiteral("ไม่พบแฟ้ม %1.dbf ในโฟลเดอร์ %2 โปรดเลือกโฟลเดอร์ที่มีแฟ้มนี้ แล้วลองใหม่")
                              .arg(sourceTable_, QDir::toNativeSeparators(folder)));
    return found;
}

void frmCdata::ImportDosDrugs() {
    QString path;
    if (!vw::step([&] { path = resolveSource(); })) return;
    // Filled inside the step below but needed by the later ones, so it is declared out here and
    // stays empty until the file has been opened.
    std::optional<DbfTable> source;
    if (!vw::step([&] { source = DbfTable::open(path); })) return;
    // The maximum is at least 1, because a range of 0 to 0 would start the busy animation.
    ProgressBar1->setRange(0, std::max(1, source->liveRecordCount()));
    ProgressBar1->setValue(0);
    DosImportResult result;
    const bool done = vw::step([&] {
        // The namespace is spelled out because the member function of the same name hides the free
        // one.
        result = vw::migration::ImportDosDrugs(Data2, *source, [this](int added) {
            // The bar is redrawn on every 256th added row to spare time, and directly, since the
            // import runs inside the click handler. With 600 new rows it moves at 256 and 512.
            if (added % 256 == 0) {
                ProgressBar1->setValue(added);
                ProgressBar1->repaint();
            }
        });
    });
    if (!done) return;  // nothing was stored; the failure has been shown
    // Shows the rows added since the last redraw. Duplicates and refused records do not advance
    // the bar, so 500 added out of 600 leaves it short of the end.
    ProgressBar1->setValue(result.added);
    vw::msgBox(ImportSummary(result));
}

void ShowDosImport(QWidget* parent) {
    auto* f = new frmCdata;
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child widget inside the parent.
    if (parent) f->setParent(parent, f->windowFlags());
    f->show();
}

}  // namespace vw::migration
