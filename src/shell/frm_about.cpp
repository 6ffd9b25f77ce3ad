/*
 * Builds and shows the support-contact box, whose two middle lines come from a text file instead
 * of the program. ShowAboutBox makes the form, and its constructor calls ContactLines once, then
 * lays out a framed panel with the labels and a close button. Font sizes and contact texts vary,
 * so the labels are fitted only after their text, font and place are set.
 */
#include "frm_about.h"

#include "platform/core/app_folder.h"
#include "platform/forms/conventions.h"
#include "platform/forms/scale.h"
#include "platform/forms/toolbar.h"
#include "text_fit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStringDecoder>

namespace vw::shell {

namespace {

// The red border inside the frame, drawn as the four lines of the design (in twips).
class BorderLines : public QWidget {
public:
    // Mouse events pass through, since this widget covers the whole frame, button included.
    explicit BorderLines(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Line1"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The pen scales with the screen: 6 pixels at 96 dpi, 9 at 144.
        p.setPen(QPen(Qt::red, 6 * 15.0 / 15.0 * logicalDpiX() / 96.0));
        const double lines[4][4] = {
            {5535, 180, 5535, 2430}, {75, 180, 75, 2415}, {5535, 2445, 75, 2460}, {5520, 180, 90, 180}};
        for (const auto& l : lines)
            p.drawLine(vw::forms::twipsToPixelsX(l[0], this), vw::forms::twipsToPixelsY(l[1], this),
                       vw::forms::twipsToPixelsX(l[2], this), vw::forms::twipsToPixelsY(l[3], this));
    }
};

QLabel* centred(QLabel* l, double points, bool bold = false, bool underline = false) {
    l->setFont(vw::forms::formFont(points, bold, underline));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

}  // namespace

QStringList frmAbout::ContactLines() {
    // The application folder comes first, so its contact.txt hides the delivered one. The first
    // file that opens decides the result, even when it is empty or not text.
    for (const QString& folder : {vw::appFolder(), vw::deliveredFolder()}) {
        QFile f(QDir(folder).filePath(QStringLiteral("contact.txt")));
        // An empty folder name is skipped, because QDir would take it as the current directory.
        if (folder.isEmpty() || !f.open(QIODevice::ReadOnly)) continue;
        // Two short lines are all the box shows: a file of any size is read only so far.
        const QByteArray bytes = f.read(kContactBytes);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Storing the result in a QString runs the decoding, so hasError() has a meaning only
        // after this line.
        const QString text = utf8.decode(bytes);
        // A file that is not text shows nothing rather than its bytes.
        if (utf8.hasError() || bytes.contains('\0')) return {QString(), QString()};
        QStringList lines = text.split(u'\n');
        for (QString& l : lines) {
            QString clean;
            // The carriage return of a Windows line ending becomes a blank here and is trimmed off
            // below. A tab inside a line stays as one blank.
            for (QChar ch : l) clean += (ch.category() == QChar::Other_Control) ? QChar(u' ') : ch;
            l = clean.trimmed().left(kContactLineLength);
        }
        while (lines.size() < 2) lines << QString();
        // The constructor indexes [0] and [1] unchecked, so each return must give exactly two
        // entries. Blank lines count: a blank first line leaves Label2 empty.
        return lines.mid(0, 2);
    }
    return {QString(), QString()};
}

frmAbout::frmAbout() {
    setUp({.name = QStringLiteral("frmAbout"), .widthTwips = 6090, .heightTwips = 2880});
    Frame1 = vw::forms::named(new QGroupBox(this), QStringLiteral("Frame1"));
    vw::forms::placeTwips(Frame1, 255, 165, 5625, 2550);
    auto* border = new BorderLines(Frame1);
    vw::forms::placeTwips(border, 0, 0, 5625, 2550);
    Label1 = vw::forms::named(centred(new QLabel(QStringLiteral("มีปัญหาและรับแจ้ง Error ติดต่อ"), Frame1), 12, true, true),
                              QStringLiteral("Label1"));
    vw::forms::placeTwips(Label1, 405, 255, 4695, 420);
    const QStringList contact = ContactLines();
    vw::forms::placeTwips(centred(Label2.create(0, Frame1, contact[0]), 14.25), 225, 645, 5160, 675);
    vw::forms::placeTwips(centred(Label3.create(0, Frame1, contact[1]), 14.25), 135, 1110, 5235, 570);
    vw::forms::placeTwips(
        centred(Label3.create(1, Frame1, QStringLiteral("ยินดีรับคำแนะนำ ติชม เพื่อปรับปรุงโปรแกรมให้ดียิ่งขึ้น")), 14.25),
        120, 1620, 5235, 780);
    // Wider substitute fonts, and contact lines of any length, stay within their labels.
    for (QLabel* l : {Label1, Label2(0), Label3(0), Label3(1)}) fitLabelText(l);
    Command1 = vw::forms::named(new QPushButton(Frame1), QStringLiteral("Command1"));
    Command1->setIcon(vw::forms::drawPicture(vw::forms::Picture::Close, 16));
    Command1->setToolTip(QStringLiteral("ปิด"));
    vw::forms::placeTwips(Command1, 4890, 1935, 525, 420);
    // Only the button closes the box: no cancel key.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmAbout::Command1_Click() { unload(); }

void ShowAboutBox(QWidget* parent) {
    auto* box = new frmAbout;
    // The flags are passed along because setParent with the parent alone would clear them and
    // embed the box in the parent instead of keeping it a window.
    if (parent) box->setParent(parent, box->windowFlags());
    box->show();
}

}  // namespace vw::shell
