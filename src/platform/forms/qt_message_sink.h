#pragma once

#include "platform/core/message_sink.h"

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

class QWidget;

namespace vw::forms {

// Message boxes and file dialogs on screen: QMessageBox with the empty title the
// application's boxes have, the buttons asked (OK, OK and Cancel, Yes and No, ...), the
// first button as default, centred over the active window.
class QtMessageSink : public MessageSink {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString fileDialog(const FileDialogRequest& request) override;
    // Qt's print dialog (Thai through the translation) over the installed queues, starting on
    // the printer asked for when it is installed.
    bool printDialog(PrintDialogRequest& request) override;

    // The box as it will be shown, not yet shown; for the message and for tests.
    static std::unique_ptr<QMessageBox> makeBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                                const QString& title, QWidget* parent = nullptr);
    // The file dialog as it will be shown: Qt's own dialog, whose texts the application's
    // translation turns Thai (a desktop's native dialog would not follow it), the filter's
    // patterns matched without regard to case.
    static std::unique_ptr<QFileDialog> makeFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);
    // The answer a closed box gives: the button clicked, or the box closed without one.
    static MsgAnswer answerFor(int clickedButton, MsgButtons buttons);
};

// The window a box or dialog opens over, and gives the activation back to when it closes:
// the active window, unless a modal dialog it does not belong to is open, then that dialog.
QWidget* dialogParent();

// The texts break a line with a line feed then a carriage return; that pair, the reverse
// pair and a lone carriage return are each one line break.
QString normalizeLineBreaks(const QString& text);

}  // namespace vw::forms
