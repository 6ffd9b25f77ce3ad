#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace vw {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No };

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString directory;
    QString filter;  // Qt filter text, e.g. "Report files (*.rpt)"
};

// The print dialog: the printer offered first and the pages there are; what the user chose.
struct PrintDialogRequest {
    QString printerName;  // in: the printer offered first (empty: the default); out: the chosen one
    int pageCount = 0;
    int fromPage = 0, toPage = 0;  // out: the pages to print, 1-based; 0 and 0 for every page
    int copies = 1;
    QString outputFile;  // out: a PDF file chosen in place of a printer
};

// Every message box, question and file dialog of the application goes through here,
// so tests can answer them without a window.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title) = 0;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // Asks where and what to print; false when the user cancelled.
    virtual bool printDialog(PrintDialogRequest& request) = 0;
};

// The sink in use. Without one set, messages go to standard error and get their default answer.
MessageSink& messages();
// Installs a sink (not owned); nullptr restores the default.
void setMessageSink(MessageSink* sink);

// Shorthand for a message box; the application's boxes have an empty title unless told.
MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString& title = QString());

// Records every message and answers from a script; for tests.
class RecordingSink : public MessageSink {
public:
    struct Entry {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
    };

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString fileDialog(const FileDialogRequest& request) override;
    bool printDialog(PrintDialogRequest& request) override;

    // Answers given in order to the questions that follow; unscripted boxes get
    // Ok for an OK box and the cautious answer (No, Cancel) for a question.
    void script(std::initializer_list<MsgAnswer> answers);
    void scriptFile(const QString& path);  // next file dialog returns this ("" = cancel)
    // The next print dialog is accepted: on the printer it offered, or the one named, or into
    // that PDF file. An unscripted print dialog is cancelled.
    void scriptPrint(const QString& printerName = QString(), const QString& outputFile = QString());

    const std::vector<Entry>& entries() const { return entries_; }
    QStringList texts() const;
    int count() const { return static_cast<int>(entries_.size()); }
    std::vector<FileDialogRequest> fileRequests;
    std::vector<PrintDialogRequest> printRequests;  // as the dialogs were asked
    void clear();

private:
    std::vector<Entry> entries_;
    std::deque<MsgAnswer> answers_;
    std::deque<QString> files_;
    std::deque<std::pair<QString, QString>> prints_;
};

// Installs a sink for the life of the object and restores the previous one after.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// For its life, an OK message whose text was already shown in that time is not shown
// again: a drawing that fails the same way for every label says so once. Questions pass.
class ScopedOnceEachMessage : private MessageSink {
public:
    ScopedOnceEachMessage();
    ~ScopedOnceEachMessage() override;
    ScopedOnceEachMessage(const ScopedOnceEachMessage&) = delete;
    ScopedOnceEachMessage& operator=(const ScopedOnceEachMessage&) = delete;

private:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString fileDialog(const FileDialogRequest& request) override;
    bool printDialog(PrintDialogRequest& request) override;
    MessageSink& outer_;
    QStringList shown_;
    ScopedMessageSink scope_;
};

}  // namespace vw
