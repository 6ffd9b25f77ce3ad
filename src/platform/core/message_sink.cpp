/*
 * Holds one process-wide pointer to the sink that answers boxes and dialogs, and falls back on a
 * sink that writes to standard error when the pointer is null. msgBox looks the sink up on each
 * call, so a swap takes effect from the next box. The scoped classes swap that pointer and put the
 * former one back, so they must end in the reverse order of their making. RecordingSink logs each
 * request first and then serves it from its queues.
 */
#include "message_sink.h"

#include <cstdio>

namespace vw {

namespace {

// Never waits for input: a question gets the answer that agrees to nothing, and dialogs count as
// cancelled.
class StderrSink : public MessageSink {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon, const QString& title) override {
        std::fprintf(stderr, "%s%s%s\n", qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(text));
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::No;
        }
        return MsgAnswer::Ok;
    }
    QString fileDialog(const FileDialogRequest&) override { return {}; }
    bool printDialog(PrintDialogRequest&) override { return false; }
};

// Built on first use, so a message sent while other statics are still being set up finds a
// finished sink.
StderrSink& fallbackSink() {
    static StderrSink sink;
    return sink;
}

MessageSink* current = nullptr;

MsgAnswer cautiousAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::No;
    }
    return MsgAnswer::Ok;
}

}  // namespace

MessageSink& messages() { return current ? *current : fallbackSink(); }

void setMessageSink(MessageSink* sink) { current = sink; }

MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return messages().message(text, buttons, icon, title);
}

MsgAnswer RecordingSink::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    entries_.push_back({text, buttons, icon, title});
    if (buttons == MsgButtons::Ok) {
        // An OK box only takes a scripted Ok; anything else stays for the next question.
        if (!answers_.empty() && answers_.front() == MsgAnswer::Ok) answers_.pop_front();
        return MsgAnswer::Ok;
    }
    if (answers_.empty()) return cautiousAnswer(buttons);
    // Not checked against the buttons: with {Ok, Yes} scripted, a YesNo box that comes before any
    // OK box receives Ok.
    MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

QString RecordingSink::fileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (files_.empty()) return {};
    QString f = files_.front();
    files_.pop_front();
    return f;
}

bool RecordingSink::printDialog(PrintDialogRequest& request) {
    printRequests.push_back(request);
    if (prints_.empty()) return false;
    const auto [printer, file] = prints_.front();
    prints_.pop_front();
    // An empty printer name keeps the printer offered, while the output file is always
    // overwritten; pages and copies stay as they came in.
    if (!printer.isEmpty()) request.printerName = printer;
    request.outputFile = file;
    return true;
}

void RecordingSink::scriptPrint(const QString& printerName, const QString& outputFile) {
    prints_.emplace_back(printerName, outputFile);
}

void RecordingSink::script(std::initializer_list<MsgAnswer> answers) {
    for (auto a : answers) answers_.push_back(a);
}

void RecordingSink::scriptFile(const QString& path) { files_.push_back(path); }

QStringList RecordingSink::texts() const {
    QStringList out;
    for (const auto& e : entries_) out << e.text;
    return out;
}

void RecordingSink::clear() {
    entries_.clear();
    answers_.clear();
    files_.clear();
    prints_.clear();
    fileRequests.clear();
    printRequests.clear();
}

ScopedMessageSink::ScopedMessageSink(MessageSink& sink) : previous_(current) { current = &sink; }
ScopedMessageSink::~ScopedMessageSink() { current = previous_; }

// outer_ is declared before scope_, so it is bound before this object becomes the current sink. In
// the other order outer_ would refer to this object and message() would call itself without end.
ScopedOnceEachMessage::ScopedOnceEachMessage() : outer_(messages()), scope_(*this) {}
ScopedOnceEachMessage::~ScopedOnceEachMessage() = default;

MsgAnswer ScopedOnceEachMessage::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    if (buttons == MsgButtons::Ok) {
        // Only the text is compared, so a repeat with another title or icon is also held back.
        if (shown_.contains(text)) return MsgAnswer::Ok;
        shown_ << text;
    }
    return outer_.message(text, buttons, icon, title);
}

QString ScopedOnceEachMessage::fileDialog(const FileDialogRequest& request) { return outer_.fileDialog(request); }

bool ScopedOnceEachMessage::printDialog(PrintDialogRequest& request) { return outer_.printDialog(request); }

}  // namespace vw
