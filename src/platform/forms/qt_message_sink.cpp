#include "qt_message_sink.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace vw::forms {

QString normalizeLineBreaks(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

MsgAnswer QtMessageSink::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    box.setText(normalizeLineBreaks(text));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}

QString QtMessageSink::fileDialog(const FileDialogRequest& r) {
    QWidget* parent = QApplication::activeWindow();
    switch (r.kind) {
    case FileDialogKind::Open: return QFileDialog::getOpenFileName(parent, r.title, r.directory, r.filter);
    case FileDialogKind::Save: return QFileDialog::getSaveFileName(parent, r.title, r.directory, r.filter);
    case FileDialogKind::Folder: return QFileDialog::getExistingDirectory(parent, r.title, r.directory);
    }
    return {};
}

}  // namespace vw::forms
