#pragma once

#include <QLineEdit>

namespace vw::forms {

// The masked date box: mask "##/##/####", prompt "_". Its text is what it shows, prompts
// and slashes included: "__/__/____" when empty, "05/0_/____" part typed, "05/01/2561" full.
// Typing fills the places one by one over the prompts; other characters are refused.
// Use text() and setText() of this class (QLineEdit's own drop the prompts).
class MaskedDateBox : public QLineEdit {
    Q_OBJECT
public:
    static QString emptyText() { return QStringLiteral("__/__/____"); }
    static QString mask() { return QStringLiteral("##/##/####"); }
    static QChar promptChar() { return u'_'; }

    explicit MaskedDateBox(QWidget* parent = nullptr);

    QString text() const;
    // From code: the empty text clears the box; otherwise the text must fit the mask
    // (ten places, slashes at 3 and 6, digits or prompts elsewhere), or error 380
    // "Invalid property value" is raised and the box keeps its text.
    void setText(const QString& text);
    // The typed characters without prompts and slashes ("0501" for "05/01/____").
    QString clipText() const;
    bool isEmpty() const { return clipText().isEmpty(); }

    // Whether a text fits the mask as setText takes it.
    static bool fitsMask(const QString& text);

    // The first place still open (a prompt), or -1 when every place is typed.
    int firstOpenPlace() const;

signals:
    // The text changed, by typing or from code.
    void changed();

protected:
    // A click into a box not yet full puts the cursor on its first open place, as reaching
    // the box with Tab or Enter does: typing then fills the date from there, wherever the
    // click landed. A full box keeps the cursor where clicked, to correct one digit.
    // A double or triple click, too: it selects no "word" of prompts, nor the whole box,
    // that typing would then fill from the middle or from the start.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void toFirstOpenPlace();
};

}  // namespace vw::forms
