#pragma once

#include "platform/core/message_sink.h"

namespace vw::forms {

// Message boxes and file dialogs on screen.
class QtMessageSink : public MessageSink {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString fileDialog(const FileDialogRequest& request) override;
};

// The texts use a line feed then a carriage return (or the reverse) for one line break.
QString normalizeLineBreaks(const QString& text);

}  // namespace vw::forms
