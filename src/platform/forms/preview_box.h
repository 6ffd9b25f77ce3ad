#pragma once

#include "control_array.h"
#include "scale.h"

#include <QFrame>
#include <QLabel>
#include <memory>

namespace vw::forms {

class PreviewBox;

// A label of the preview pool. Its place and size are kept in twips and read and written
// in the unit of its picture box (twips or millimetres); its font size is in points. It
// keeps whatever it was given, shown or hidden, until it is given something else.
class PreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit PreviewLabel(PreviewBox* box);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    QString fontName() const { return font().family(); }
    void setFontName(const QString& name);
    double fontSize() const { return font().pointSizeF(); }
    void setFontSize(double points);  // 0 or less: error 380, the size stays
    bool fontBold() const { return font().bold(); }
    void setFontBold(bool on);
    bool fontItalic() const { return font().italic(); }
    void setFontItalic(bool on);
    bool fontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    bool fontStrikethru() const { return font().strikeOut(); }
    void setFontStrikethru(bool on);

    // In the picture box's unit.
    double left() const;
    double top() const;
    double labelWidth() const;
    double labelHeight() const;
    void setLeft(double v);
    void setTop(double v);
    void setLabelWidth(double v);
    void setLabelHeight(double v);

    // The same in twips, whatever the unit.
    double leftTwips() const { return left_; }
    double topTwips() const { return top_; }
    double widthTwips() const { return width_; }
    double heightTwips() const { return height_; }

    // Draws the caption condensed across where it would run past `right` (in the picture
    // box's unit, as left is) or past the label's own box, so that every character shows
    // and none reaches beyond `right`, as the printer draws it; a caption that fits, or a
    // label at or past `right` or of no width, keeps its letters' own width. The label's
    // place and size stay as they are.
    void fitCaptionWithin(double right);
    int fontStretch() const;  // percent of the letters' own width

    void relayout();  // pixels from the twips at the box's DPI

private:
    ScaleMode unit() const;
    PreviewBox* box_;
    double left_ = 0, top_ = 0, width_ = 2670, height_ = 450;
};

// The preview picture box with its pool of labels F1(1) .. F1(120): all alike at first,
// 2670 by 450 twips, hidden, transparent, without caption, border or wrapping. Its unit
// (scale mode) is twips or millimetres; a label past the pool is error 340.
class PreviewBox : public QFrame {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent = nullptr, int labelCount = 120, const QString& family = QStringLiteral("F1"));
    ~PreviewBox() override;

    ScaleMode scaleMode() const { return unit_; }
    void setScaleMode(ScaleMode unit) { unit_ = unit; }

    PreviewLabel* label(int index) const { return labels_->at(index); }
    ControlArray<PreviewLabel>& labels() { return *labels_; }
    int labelCount() const { return labels_->count(); }
    // Hides every label and changes nothing else of it.
    void hideLabels();

    // The pixel of the box's inner area where a place in twips falls.
    QPoint pixelOf(double leftTwips, double topTwips) const;

protected:
    bool event(QEvent* e) override;

private:
    ScaleMode unit_ = ScaleMode::Twips;
    std::unique_ptr<ControlArray<PreviewLabel>> labels_;
};

}  // namespace vw::forms
