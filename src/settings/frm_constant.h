#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/report/crystal_report.h"
#include "method_layout.h"
#include "report_files.h"
#include "settings_records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

class QMdiArea;

namespace vw::settings {

// The settings form: the four settings rows, the printers, the report files with the
// sticker-report preview, and the way into the caption editor and the layout editor.
class FrmConstant : public vw::forms::Form {
    Q_OBJECT
public:
    FrmConstant();  // runs the load

    void Form_Load();
    void Form_Activate();
    void formActivate() override { Form_Activate(); }

    void CMD_Click(int index);
    void Combo_Click(int index);
    void Command1_Click(int index);
    void Command2_Click(int index);
    void Text_Change(int index);
    void txt_GotFocus(int index);
    void File1_DblClick();
    void Dir1_Change(const QString& path);
    void LockSettingsFrames();
    void UnlockSettingsFrames();
    void ShowStickerPreview();
    // Refills the sticker-printer box from the printers collection, the printer object's
    // printer first; the ordinary printer's box is left as it is. Nothing on the form calls
    // it: the load fills both boxes. Failures go to the caller.
    void FillPrinterCombo();

    // What the controls hold, by control name, and putting values into them.
    FormValues values() const;
    void setValues(const FormValues& v);
    // The control of that name on this form; null when there is none.
    QWidget* control(const QString& name) const;

    // Opens the layout editor once the form has saved and hidden itself. Unset: the button
    // that leads there stays disabled.
    static std::function<void(FrmConstant&)>& layoutEditorOpener();
    // Opens the caption editor over this form (modal); tests replace it.
    static std::function<void(FrmConstant&)>& captionEditorOpener();

    vw::forms::ControlArray<QFrame> Frame{QStringLiteral("Frame")};
    vw::forms::ControlArray<QFrame> Frame1{QStringLiteral("Frame1")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QLabel> Label{QStringLiteral("Label")};
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<QLineEdit> txt{QStringLiteral("txt")};
    vw::forms::ControlArray<QComboBox> Combo{QStringLiteral("Combo")};
    vw::forms::ControlArray<QPushButton> CMD{QStringLiteral("CMD")};
    vw::forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
    vw::forms::ControlArray<QPushButton> Command2{QStringLiteral("Command2")};
    vw::forms::ControlArray<QRadioButton> Option1{QStringLiteral("Option1")};
    QCheckBox* Check1 = nullptr;
    QComboBox* cmbPrinterDefault = nullptr;
    QComboBox* cmbPrinterWindows = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* ListFile = nullptr;
    QListWidget* File1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QLabel* DirPath = nullptr;
    vw::report::CrystalReport Rpt{this};

    ReportFileTarget reportFileTarget = NoTarget;
    QString dirPath;  // the folder the chooser lists

signals:
    // The settings rows were written: what shows them elsewhere (the main window's title)
    // reads them again.
    void settingsStored();

private:
    void buildMainPage();
    void buildLabelPage();
    void buildButtonBar();
    void buildChooser();
    void applyStates(const std::vector<ControlState>& states);
    void fillStickerCodes();  // Combo(2)'s list, at each activation
    bool save(SaveScope scope);
    // Puts the focus on the control whose value was refused, so that it can be typed again.
    void focusRefused(const QString& name);
};

// Shows the settings form in the main window's area (loading it when it is not loaded).
FrmConstant* ShowSettingsForm(QMdiArea* area);

}  // namespace vw::settings
