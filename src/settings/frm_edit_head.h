#pragma once

#include "caption_slots.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vw::settings {

// The caption editor: the 25 entry-item captions, their defaults on request, stored when
// the user leaves by the exit button.
class frmEditHead : public vw::forms::Dialog {
    Q_OBJECT
public:
    explicit frmEditHead(QWidget* parent = nullptr);  // runs the load

    void Form_Load();
    void Form_Activate();
    void formActivate() override { Form_Activate(); }
    void LoadCaptions();
    void ResetPackItemCaptions();
    void ResetDrugItemCaptions();
    // Stores the boxes; false (with the reason shown) when the database refused, and the
    // editor then stays open with what was typed.
    bool StoreCaptions();
    void Command1_Click(int index);

    SlotTexts boxTexts() const;

    vw::forms::ControlArray<QFrame> Frame1{QStringLiteral("Frame1")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
    QGroupBox* datavantrel = nullptr;
    QGroupBox* Frame2 = nullptr;

    vw::db::Recordset rsConstant1;

private:
    void showSlot(int slot, const QString& caption, bool box = true);
    CaptionRows rows_;
    qint64 dataKind_ = 0;
    bool loaded_ = false;
};

// Opens the caption editor maximised and modal over its owner.
frmEditHead* ShowCaptionEditor(QWidget* owner);

}  // namespace vw::settings
