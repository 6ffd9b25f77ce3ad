#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

namespace vw::forms {

// Key codes as the handlers compare them.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112;  // F1 to F12 follow in order
}  // namespace key

// Shift state bits of a key event.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

// A key going down. A handler that sets keyCode to 0 keeps the key from the box.
struct KeyArgs {
    int keyCode = 0;
    int shift = 0;
};

int keyCodeOf(const QKeyEvent* e);  // 0 for keys without a code
int shiftOf(const QKeyEvent* e);

// The events of one box (text, date, list or combo box, grid), raised as the handlers
// expect them:
// - keyDown at once, before the box sees the key (not for Tab, which moves the focus);
// - gotFocus and lostFocus queued, in the order the focus moved, after the move is done,
//   one handler after the other: a handler that shows a message box finishes before the
//   next focus handler of its window runs. A box that loses the focus only because a
//   message box, a popup or another application took it does not raise lostFocus, nor
//   gotFocus when the focus comes back;
// - change at once whenever the text changes, typed or set from code;
// - click when a button is clicked or a list entry is picked.
// A handler's failure is reported by the step rule, never passed on.
class BoxEvents : public QObject {
    Q_OBJECT
public:
    // The events of a box; made on first use, owned by the box.
    static BoxEvents* of(QWidget* box);

    QWidget* box() const { return box_; }

    // Enter in this box queues a Tab keystroke, as the entry boxes' handlers do.
    void setEnterMovesOn(bool on) { enterMovesOn_ = on; }
    bool enterMovesOn() const { return enterMovesOn_; }
    // Select the whole text when the box gets the focus (queued like gotFocus).
    void setSelectOnFocus(bool on) { selectOnFocus_ = on; }

signals:
    void gotFocus();
    void lostFocus();
    void keyDown(vw::forms::KeyArgs& args);
    void change();
    void click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BoxEvents(QWidget* box);
    void connectChange();

    QWidget* box_;
    bool away_ = false;  // focus taken by another window or a popup, not yet back
    bool enterMovesOn_ = false;
    bool selectOnFocus_ = false;
};

// Queues one Tab keystroke for the control that has the focus when it is handled, as
// sending "{TAB}" to the active window does: the focus moves to the next enabled, visible
// control of the tab order, and the focus handlers run.
void sendTab();
// The Tab that Enter sends: as sendTab, but a mouse press before it runs drops it, so that
// a box clicked just after Enter keeps the focus the click gave it.
void sendTabForEnter();

// Runs f in the focus queue: after the focus handlers queued so far.
void queueFocusWork(QObject* context, std::function<void()> f);
// True while queued focus work waits; for tests that wait for the handlers.
bool focusWorkPending();
// Processes events until the focus queue is empty (at most a few hundred rounds).
void settleFocus();

// Puts the focus into a control. A control that is disabled, hidden or inside a hidden
// or disabled container cannot take it: error 5, as the screens' failure rule expects.
void setFocusTo(QWidget* w);

// The text of a text box, combo box or masked date box, and writing it from code
// (which raises the box's change handling, as typing does).
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);
// Selects part of a box's text by start and length; the whole text with selectAllText.
void selectText(QWidget* box, int start, int length);
void selectAllText(QWidget* box);

// Tab order in the order given.
void setTabOrder(std::initializer_list<QWidget*> widgets);

// Shorthands for the common box settings.
void enterMovesOn(std::initializer_list<QWidget*> boxes);
void selectAllOnFocus(std::initializer_list<QWidget*> boxes);

}  // namespace vw::forms
