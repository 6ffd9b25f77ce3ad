#pragma once

#include "platform/db/recordset.h"

#include <QMainWindow>
#include <QMdiArea>
#include <functional>
#include <map>

class QAction;
class QMenu;

namespace vw::shell {

// The application's main window: the menus that open every screen, with the rights of the
// user's level, the hospital's name in the title, and the sticker printer as the default
// printer while it is open.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();  // runs the load

    void MDIForm_Load();
    void MDIForm_Unload();
    void Sub1_Click(int index);
    void Sub2_Click(int index);
    void Sub3_Click(int index);
    void ApplyMenuRights();
    // The title: the design title, a blank and the hospital name of the constant row; a
    // name that cannot be read is reported and leaves the title as it was.
    void ShowHospitalName();
    // The repack screen the Data menu opens: "frmVantrel" or, for the central dispensing
    // unit, "frmVantrelExt".
    QString RepackScreenName();

    QAction* item(const QString& name) const;  // "Sub1(0)"; null when there is none
    QMdiArea* area() const { return area_; }

    vw::db::Recordset rsConstant1;

    // The screens this build has, by form name, each with how it opens from the menus.
    // A menu item whose screen is missing stays visible and disabled.
    using Opener = std::function<void(frmMain&)>;
    static std::map<QString, Opener>& screens();
    bool available(const QString& item) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void addItem(QMenu* menu, const QString& family, int index, const QString& caption);
    void open(const QString& screen);
    QMdiArea* area_;
    std::map<QString, QAction*> items_;
    bool unloaded_ = false;
};

// Creates and shows the one main window of the run (its load runs first).
frmMain* ShowMainWindow();
// The main window of the run, or null before it is shown.
frmMain* MainWindow();

}  // namespace vw::shell
