#include "qt_message_sink.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace vw::forms {

QString normalizeLineBreaks(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

std::unique_ptr<QMessageBox> QtMessageSink::makeBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                                    const QString& title, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    // An empty title would let the window system put the program's name there.
    box->setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    box->setTextFormat(Qt::PlainText);
    box->setText(normalizeLineBreaks(text));
    switch (icon) {
    case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        first = QMessageBox::Yes;
        break;
    case MsgButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        first = QMessageBox::Yes;
        break;
    }
    box->setDefaultButton(first);
    return box;
}

MsgAnswer QtMessageSink::answerFor(int clickedButton, MsgButtons buttons) {
    switch (clickedButton) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: break;
    }
    // Closed without a button: what its escape would have answered.
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    }
    return MsgAnswer::Ok;
}

QWidget* dialogParent() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* active = QApplication::activeWindow();
    if (!active) return modal;
    if (!modal) return active;
    // A window of the modal dialog's own (the report window of the repack report dialog)
    // is not blocked by it, and is the one the user works in.
    for (QWidget* w = active; w; w = w->parentWidget())
        if (w == modal) return active;
    return modal;
}

MsgAnswer QtMessageSink::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    auto box = makeBox(text, buttons, icon, title, dialogParent());
    const int result = box->exec();
    QAbstractButton* clicked = box->clickedButton();
    return answerFor(clicked ? static_cast<int>(box->standardButton(clicked)) : result, buttons);
}

std::unique_ptr<QFileDialog> QtMessageSink::makeFileDialog(const FileDialogRequest& r, QWidget* parent) {
    auto d = std::make_unique<QFileDialog>(parent, r.title, r.directory, r.filter);
    d->setOption(QFileDialog::DontUseNativeDialog);
    switch (r.kind) {
    case FileDialogKind::Open:
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // "*.dbf" finds VANTREL2.DBF too, as the DOS edition named its files.
    d->setFilter(d->filter() & ~QDir::CaseSensitive);
    return d;
}

QString QtMessageSink::fileDialog(const FileDialogRequest& r) {
    auto d = makeFileDialog(r, dialogParent());
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
    return d->selectedFiles().constFirst();
}

bool QtMessageSink::printDialog(PrintDialogRequest& r) {
    QWidget* parent = dialogParent();
    QPrinter printer(QPrinter::HighResolution);
    if (!r.printerName.isEmpty() && !QPrinterInfo::printerInfo(r.printerName).isNull())
        printer.setPrinterName(r.printerName);
    QPrintDialog d(&printer, parent);
    d.setOption(QAbstractPrintDialog::PrintToFile);
    d.setOption(QAbstractPrintDialog::PrintPageRange);
    d.setOption(QAbstractPrintDialog::PrintCollateCopies);
    if (r.pageCount > 0) d.setMinMax(1, r.pageCount);
    if (d.exec() != QDialog::Accepted) return false;
    r.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    r.printerName = r.outputFile.isEmpty() ? printer.printerName() : QString();
    r.fromPage = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    r.toPage = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    r.copies = std::max(1, printer.copyCount());
    return true;
}

}  // namespace vw::forms
