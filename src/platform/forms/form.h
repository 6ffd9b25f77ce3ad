#pragma once

#include "scale.h"

#include <QDialog>
#include <QPushButton>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiArea;
class QMdiSubWindow;


namespace vw::forms {

// A screen: placement in its own unit (twips or millimetres), the activation handler,
// and unloading. Screens shown in the main window derive from it.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    ScaleMode scaleMode() const { return unit_; }
    void setScaleMode(ScaleMode unit) { unit_ = unit; }
    // Places a control in the form's unit: left, top, width, height (negative: kept).
    void place(QWidget* control, double left, double top, double width = -1, double height = -1) const;

    // Runs when the form becomes the active child window (Form_Activate).
    virtual void formActivate() {}

    // Closes the form, and its child window, and deletes it.
    void unload();

protected:
    // Enter that no box took for itself presses a focused button and moves on from an entry
    // box (a text, date, list or number box), as Tab does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    ScaleMode unit_ = ScaleMode::Twips;
};

// What Enter does in a form when the focused control let it pass: a focused push or tool
// button is pressed; an entry box moves the focus on (queued, as Tab). True when it was used.
bool enterOnFocusedControl(QWidget* form);

// What every dialog states when it is built: its name (objectName), caption, client size in
// twips, whether it has a control box, whether it is modal to the application, and whether
// it is deleted once closed.
struct DialogSetup {
    QString name{};
    QString title{};
    double widthTwips = 0;
    double heightTwips = 0;
    bool controlBox = false;
    bool modal = true;
    bool deleteOnClose = false;
};

// A dialog as the forms show them: centred on the screen each time it loads, with or
// without a control box (without one, only its own commands close it: the window manager's
// close and Esc do nothing unless a cancel button is set). Enter on a focused button
// presses it; in a box it clicks the button set as default, or else moves on as Tab does.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    ScaleMode scaleMode() const { return unit_; }
    void setScaleMode(ScaleMode unit) { unit_ = unit; }
    void place(QWidget* control, double left, double top, double width = -1, double height = -1) const;

    // The opening lines of every dialog, from one description.
    void setUp(const DialogSetup& setup);

    void setControlBox(bool on);
    bool controlBox() const { return controlBox_; }
    void setCentreOnLoad(bool on) { centre_ = on; }
    void setDefaultButton(QPushButton* b) { default_ = b; }
    void setCancelButton(QPushButton* b) { cancel_ = b; }

    // Closes the dialog from its own command and deletes it once closed.
    void unload();

    // Runs each time the dialog is shown, after it shows (Form_Activate of a modal form).
    virtual void formActivate() {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ScaleMode unit_ = ScaleMode::Twips;
    bool controlBox_ = true;
    bool centre_ = true;
    bool unloading_ = false;
    QPointer<QPushButton> default_;
    QPointer<QPushButton> cancel_;
};

// How a form is shown in the main window.
struct MdiChildOptions {
    bool maximised = true;
    bool controlBox = false;  // no close, minimise or maximise buttons, no system menu
};

// Shows the form named formName as a child window of the area: when it is open already, the
// same form is shown and activated again; else make() builds it (its load) and it is shown.
// Form::formActivate runs when the form becomes the active child: after its load, when the
// user comes back to it from another child, and when it is shown again after hideForm;
// not when a message box or another application took the activation away and gave it back.
QWidget* showMdiChild(QMdiArea* area, const QString& formName, const std::function<QWidget*()>& make,
                      MdiChildOptions options = {});
template <class F>
F* showMdiChild(QMdiArea* area, const QString& formName, MdiChildOptions options = {}) {
    return static_cast<F*>(showMdiChild(area, formName, [] { return new F; }, options));
}
// The open child form of that name, or null.
QWidget* findMdiChild(QMdiArea* area, const QString& formName);
QMdiSubWindow* subWindowOf(QWidget* form);

// The main window's own title. While a maximised child is in front the title names it as a
// multiple-document window does, "<title> - [<child's caption>]", whichever child comes to
// the front, is shown again or closes, and whenever the title itself changes.
void setMainTitle(QMdiArea* area, const QString& title);

// Hides a form and keeps it loaded; showMdiChild shows it again and runs its activation.
void hideForm(QWidget* form);

// Unloads any form: an MDI child with its child window, a dialog or a plain window.
void unloadForm(QWidget* form);

}  // namespace vw::forms
