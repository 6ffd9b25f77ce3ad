#include "preview_box.h"

#include "platform/core/error.h"
#include "platform/printing/printer_object.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

namespace vw::forms {

PreviewLabel::PreviewLabel(PreviewBox* box) : QLabel(box), box_(box) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setVisible(false);
    relayout();
}

ScaleMode PreviewLabel::unit() const { return box_->scaleMode(); }

void PreviewLabel::setFontName(const QString& name) {
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void PreviewLabel::setFontSize(double points) {
    if (!(points > 0)) vw::raiseRuntime(vw::err::InvalidPropertyValue, QStringLiteral("ขนาดตัวอักษร %1 จุด").arg(points));
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void PreviewLabel::setFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void PreviewLabel::setFontItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void PreviewLabel::setFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void PreviewLabel::setFontStrikethru(bool on) {
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

double PreviewLabel::left() const { return fromTwips(left_, unit()); }
double PreviewLabel::top() const { return fromTwips(top_, unit()); }
double PreviewLabel::labelWidth() const { return fromTwips(width_, unit()); }
double PreviewLabel::labelHeight() const { return fromTwips(height_, unit()); }

void PreviewLabel::setLeft(double v) {
    left_ = toTwips(v, unit());
    relayout();
}

void PreviewLabel::setTop(double v) {
    top_ = toTwips(v, unit());
    relayout();
}

void PreviewLabel::setLabelWidth(double v) {
    if (v < 0) vw::raiseRuntime(vw::err::InvalidPropertyValue, QString::number(v));
    width_ = toTwips(v, unit());
    relayout();
}

void PreviewLabel::setLabelHeight(double v) {
    if (v < 0) vw::raiseRuntime(vw::err::InvalidPropertyValue, QString::number(v));
    height_ = toTwips(v, unit());
    relayout();
}

void PreviewLabel::fitCaptionWithin(double right) {
    QFont f = font();
    f.setStretch(QFont::AnyStretch);
    // Pixels as the label is placed: from its own left to the one `right` falls on, and no
    // further than the label's own box, which shows nothing past it.
    const int start = box_->pixelOf(left_, top_).x();
    const double room = std::min(box_->pixelOf(toTwips(right, unit()), top_).x(), start + geometry().width()) - start;
    const QStringList lines = text().split(QLatin1Char('\n'));
    const int stretch = vw::printing::fittingStretch(room, [&](int s) {
        QFont at = f;
        if (s != 100) at.setStretch(s);
        const QFontMetricsF m(at, this);
        double widest = 0;
        for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
        return widest;
    });
    if (stretch != 100) f.setStretch(stretch);
    setFont(f);
}

int PreviewLabel::fontStretch() const {
    const int s = font().stretch();
    return s == QFont::AnyStretch ? 100 : s;
}

void PreviewLabel::relayout() {
    const QPoint at = box_->pixelOf(left_, top_);
    setGeometry(at.x(), at.y(), twipsToPixelsX(width_, box_), twipsToPixelsY(height_, box_));
}

PreviewBox::PreviewBox(QWidget* parent, int labelCount, const QString& family)
    : QFrame(parent), labels_(std::make_unique<ControlArray<PreviewLabel>>(family)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    for (int i = 1; i <= labelCount; ++i) labels_->add(i, new PreviewLabel(this));
}

PreviewBox::~PreviewBox() = default;

void PreviewBox::hideLabels() {
    for (int i : labels_->indexes()) labels_->at(i)->setVisible(false);
}

QPoint PreviewBox::pixelOf(double leftTwips, double topTwips) const {
    const QPoint origin = contentsRect().topLeft();
    return origin + QPoint(twipsToPixelsX(leftTwips, this), twipsToPixelsY(topTwips, this));
}

bool PreviewBox::event(QEvent* e) {
    const bool done = QFrame::event(e);
    // A new border moves the inner area, and the labels with it.
    if (e->type() == QEvent::ContentsRectChange || e->type() == QEvent::ScreenChangeInternal)
        for (int i : labels_->indexes()) labels_->at(i)->relayout();
    return done;
}

}  // namespace vw::forms
