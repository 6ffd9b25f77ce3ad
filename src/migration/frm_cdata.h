#pragma once

#include "platform/db/database.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace vw::migration {

// The DOS drug import: picks the DOS edition's .dbf table and adds its new drugs to pharm.
class frmCdata : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmCdata();

    void Form_Load();
    void Command_Click(int index);
    void Text_Change(int index);
    // Takes a picked file as the source (the file list's double click).
    void PickFile(const QString& path);
    void ImportDosDrugs();

    // The source as it stands: the folder and the table name.
    QString SourceFolder() const { return sourceFolder_; }
    QString SourceTable() const { return sourceTable_; }

    QLabel* Label1;
    QLabel* Label2;
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<QPushButton> Command{QStringLiteral("Command")};
    QProgressBar* ProgressBar1;

    vw::db::Database Data2;  // the form's own connection to vantrelw.mdb

private:
    QString resolveSource() const;
    QString sourceFolder_;
    QString sourceTable_;
    QString sourceFile_;  // the file picked, while the folder box still shows its folder
};

void ShowDosImport(QWidget* parent);

}  // namespace vw::migration
