/*
 * Shows one whole table for editing in an MDI child window. The data control opens the table and
 * the grid, bound to it, does the adding, changing and deleting, so the form itself holds no write
 * code. The constructor builds and binds the controls before Form_Load opens the table; after that
 * the form handles just its exit button and its layout.
 */
#include "frm_general_table.h"

#include "platform/core/app_folder.h"
#include "platform/core/steps.h"
#include "platform/forms/control_array.h"
#include "platform/forms/scale.h"
#include "platform/forms/toolbar.h"

#include <QMdiArea>
#include <QResizeEvent>

namespace vw::drug_master {

using namespace vw::forms;

std::vector<GridColumn> UnitListColumns() {
    std::vector<GridColumn> c;
    for (const char* kind : {"ExpText", "ExpNum"})
        for (int i = 0; i <= 9; ++i) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i);
            // The same name serves as caption and bound field.
            c.push_back({name, name, {}, 1400});
        }
    return c;
}

frmGeneralTable::frmGeneralTable() {
    setObjectName(QStringLiteral("frmGeneralTable"));
    setWindowTitle(QStringLiteral("ข้อมูลอื่นๆ"));
    resizeTwips(this, 12000, 7200);

    Data1 = named(new DataControl(this), QStringLiteral("Data1"));
    Data1->setCaption(QStringLiteral("Data1"));
    Data1->setVisible(true);
    placeTwips(Data1, 120, 120, 4200, 420);

    Command1 = named(new QToolButton(this), QStringLiteral("Command1"));
    Command1->setIcon(drawPicture(Picture::Exit, 32));
    Command1->setIconSize(QSize(32, 32));
    Command1->setToolTip(QStringLiteral("ออก"));
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });

    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(UnitListColumns());
    DBGrid1->setRecordSelectors(true);
    DBGrid1->setAllowAddNew(true);
    DBGrid1->setAllowDelete(true);
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setDataSource(Data1);

    // Comes last, because loading needs the data control and fills the grid through the binding
    // made above.
    Form_Load();
}

void frmGeneralTable::Form_Load() {
    Data1->setDatabaseName(vw::mainDatabasePath());
    Data1->setRecordSource(QStringLiteral("GeneralTable"));
    // The data control reports its own failure; the form stays open.
    step([&] { Data1->refresh(); });
}

void frmGeneralTable::Command1_Click() { unload(); }

// Uses all three controls, so it must not run before the constructor has made them. Qt holds back
// the resize event of a widget that is still hidden until it is shown.
void frmGeneralTable::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    // The exit button at the top right; the grid fills the rest below the navigator.
    const int margin = twipsToPixelsX(120, this);
    const QSize b = Command1->sizeHint();
    Command1->setGeometry(width() - margin - b.width(), margin / 2, b.width(), b.height());
    // The grid starts below whichever of navigator and button reaches lower. With a margin of 8
    // pixels the gap is 4.
    const int top = std::max(Data1->geometry().bottom(), Command1->geometry().bottom()) + margin / 2;
    DBGrid1->setGeometry(margin, top, width() - 2 * margin, height() - top - margin);
}

frmGeneralTable* ShowUnitList(QMdiArea* area) {
    return showMdiChild<frmGeneralTable>(area, QStringLiteral("frmGeneralTable"));
}

}  // namespace vw::drug_master
