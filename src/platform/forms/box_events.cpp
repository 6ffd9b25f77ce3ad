#include "box_events.h"

#include "masked_date_box.h"
#include "platform/core/error.h"
#include "platform/core/steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <vector>

namespace vw::forms {

namespace {

// One queue for the focus handlers and queued keystrokes of every window, run in order.
// While a handler of a window runs (and, say, shows a message box with its own event
// loop), the later work of that window waits, so the handlers finish one after the other
// as the forms expect; work of another window (a modal form opened by the handler) runs.
class FocusQueue : public QObject {
public:
    static FocusQueue& instance() {
        static FocusQueue* q = new FocusQueue(qApp);
        return *q;
    }

    void push(QObject* context, QWidget* window, std::function<void()> f) {
        items_.push_back({QPointer<QObject>(context), QPointer<QWidget>(window), window != nullptr, std::move(f)});
        post();
    }

    bool pending() const { return !items_.empty(); }

private:
    struct Item {
        QPointer<QObject> context;
        QPointer<QWidget> window;
        bool hadWindow;
        std::function<void()> work;
    };

    explicit FocusQueue(QObject* parent) : QObject(parent) {}

    void post() {
        if (posted_) return;
        posted_ = true;
        QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
    }

    bool busy(const Item& it) const {
        for (QWidget* w : running_)
            if (w == it.window.data()) return true;
        return false;
    }

    void drain() {
        posted_ = false;
        size_t i = 0;
        while (i < items_.size()) {
            Item& it = items_[i];
            if (!it.context || (it.hadWindow && !it.window)) {
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (busy(it)) {
                ++i;  // waits for its window's handler to return
                continue;
            }
            Item run = std::move(it);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            running_.push_back(run.window.data());
            step(run.work);
            running_.pop_back();
            i = 0;  // work held for that window may run now, in its order
        }
    }

    std::deque<Item> items_;
    std::vector<QWidget*> running_;
    bool posted_ = false;
};

bool leftForAnotherWindow(Qt::FocusReason r) {
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

void emitGuarded(const std::function<void()>& f) { step(f); }

}  // namespace

int shiftOf(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= shift::Shift;
    if (e->modifiers() & Qt::ControlModifier) s |= shift::Ctrl;
    if (e->modifiers() & Qt::AltModifier) s |= shift::Alt;
    return s;
}

int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        if (e->modifiers() & Qt::KeypadModifier) return 96 + (k - Qt::Key_0);
        return '0' + (k - Qt::Key_0);
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Enter;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_Comma: return 188;
    default: return 0;
    }
}

BoxEvents::BoxEvents(QWidget* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    connectChange();
}

BoxEvents* BoxEvents::of(QWidget* box) {
    if (!box) raiseObjectNotSet();
    for (QObject* c : box->children())
        if (auto* e = qobject_cast<BoxEvents*>(c)) return e;
    return new BoxEvents(box);
}

void BoxEvents::connectChange() {
    auto raiseChange = [this] { emitGuarded([this] { emit change(); }); };
    auto raiseClick = [this] { emitGuarded([this] { emit click(); }); };
    if (auto* d = qobject_cast<MaskedDateBox*>(box_)) {
        connect(d, &MaskedDateBox::changed, this, raiseChange);
    } else if (auto* e = qobject_cast<QLineEdit*>(box_)) {
        connect(e, &QLineEdit::textChanged, this, raiseChange);
    } else if (auto* c = qobject_cast<QComboBox*>(box_)) {
        connect(c, &QComboBox::editTextChanged, this, raiseChange);
        connect(c, &QComboBox::activated, this, raiseClick);
    } else if (auto* b = qobject_cast<QAbstractButton*>(box_)) {
        connect(b, &QAbstractButton::clicked, this, raiseClick);
    }
}

bool BoxEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto r = static_cast<QFocusEvent*>(event)->reason();
        if (leftForAnotherWindow(r) && away_) {
            away_ = false;  // back from a message box or popup: no new focus
            return false;
        }
        away_ = false;
        QPointer<BoxEvents> self(this);
        FocusQueue::instance().push(this, box_->window(), [self] {
            if (!self) return;
            if (self->selectOnFocus_) selectAllText(self->box_);
            emit self->gotFocus();
        });
        return false;
    }
    case QEvent::FocusOut: {
        const auto r = static_cast<QFocusEvent*>(event)->reason();
        if (leftForAnotherWindow(r)) {
            away_ = true;
            return false;
        }
        away_ = false;
        // A box the form itself takes away (its frame disabled or hidden by a command such
        // as Cancel or Save) was not left by the user: as on the original screens, where
        // the focus stayed on such a box, nothing runs for it.
        if (!box_->isEnabled() || box_->isHidden() || !box_->isVisibleTo(box_->window())) return false;
        QPointer<BoxEvents> self(this);
        FocusQueue::instance().push(this, box_->window(), [self] {
            if (self) emit self->lostFocus();
        });
        return false;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;
        KeyArgs args{keyCodeOf(ke), shiftOf(ke)};
        if (args.keyCode == 0) return false;
        emitGuarded([&] { emit keyDown(args); });
        if (args.keyCode == 0) return true;
        if (enterMovesOn_ && args.keyCode == key::Enter) {
            sendTabForEnter();
            return true;
        }
        return false;
    }
    default: return false;
    }
}

namespace {

// The Tabs that Enter queued and that have not run yet. A mouse press before one runs puts
// the focus where the user clicked and drops the Tab: the text typed next belongs in the
// box clicked, not in the one after it.
class EnterTabs : public QObject {
public:
    static EnterTabs& instance() {
        static EnterTabs* t = new EnterTabs(qApp);
        return *t;
    }
    int queue() {
        if (pending_.empty()) qApp->installEventFilter(this);
        pending_.push_back(++last_);
        return last_;
    }
    // Whether the Tab of that number is still to run; it is done with either way.
    bool take(int id) {
        const auto it = std::find(pending_.begin(), pending_.end(), id);
        if (it == pending_.end()) return false;
        pending_.erase(it);
        if (pending_.empty()) qApp->removeEventFilter(this);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType()) {
            pending_.clear();
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    using QObject::QObject;
    std::vector<int> pending_;
    int last_ = 0;
};

void queueTab(std::function<bool()> stillWanted) {
    QWidget* fw = QApplication::focusWidget();
    QWidget* window = fw ? fw->window() : QApplication::activeWindow();
    FocusQueue::instance().push(qApp, window, [stillWanted = std::move(stillWanted)] {
        if (!stillWanted()) return;
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        if (QWidget* now = QApplication::focusWidget()) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(now, &release);
        }
    });
}

}  // namespace

void sendTab() {
    queueTab([] { return true; });
}

void sendTabForEnter() {
    const int id = EnterTabs::instance().queue();
    queueTab([id] { return EnterTabs::instance().take(id); });
}

void queueFocusWork(QObject* context, std::function<void()> f) {
    QWidget* fw = QApplication::focusWidget();
    FocusQueue::instance().push(context ? context : qApp, fw ? fw->window() : nullptr, std::move(f));
}

bool focusWorkPending() { return FocusQueue::instance().pending(); }

void settleFocus() {
    for (int i = 0; i < 400; ++i) {
        QCoreApplication::processEvents();
        if (!focusWorkPending()) {
            QCoreApplication::processEvents();
            if (!focusWorkPending()) return;
        }
    }
}

void setFocusTo(QWidget* w) {
    if (!w) raiseObjectNotSet();
    if (!w->isEnabled() || !w->isVisibleTo(w->window()) || w->focusPolicy() == Qt::NoFocus) raiseInvalidArgument();
    if (!w->window()->isVisible()) raiseInvalidArgument();
    w->setFocus(Qt::OtherFocusReason);
}

QString boxText(const QWidget* box) {
    if (auto* d = qobject_cast<const MaskedDateBox*>(box)) return d->text();
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(box)) return b->text();
    raiseInvalidArgument();
}

void setBoxText(QWidget* box, const QString& text) {
    if (auto* d = qobject_cast<MaskedDateBox*>(box)) return d->setText(text);
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->setText(text);
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        if (c->isEditable()) return c->setEditText(text);
        const int i = c->findText(text);
        // A list without typing takes only a text of its list.
        if (i < 0 && !text.isEmpty()) raiseRuntime(err::PropertyReadOnly, text);
        return c->setCurrentIndex(i);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(box)) return b->setText(text);
    raiseInvalidArgument();
}

void selectText(QWidget* box, int start, int length) {
    QLineEdit* e = qobject_cast<QLineEdit*>(box);
    if (!e)
        if (auto* c = qobject_cast<QComboBox*>(box)) e = c->lineEdit();
    if (!e) raiseInvalidArgument();
    if (start < 0 || length < 0) raiseInvalidArgument();
    const int n = e->displayText().size();
    start = std::min(start, n);
    length = std::min(length, n - start);
    if (length == 0) e->setCursorPosition(start);
    else e->setSelection(start, length);
}

void selectAllText(QWidget* box) {
    QLineEdit* e = qobject_cast<QLineEdit*>(box);
    if (!e)
        if (auto* c = qobject_cast<QComboBox*>(box)) e = c->lineEdit();
    if (e) e->selectAll();
}

void setTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* prev = nullptr;
    for (QWidget* w : widgets) {
        if (prev && w) QWidget::setTabOrder(prev, w);
        if (w) prev = w;
    }
}

void enterMovesOn(std::initializer_list<QWidget*> boxes) {
    for (QWidget* b : boxes) BoxEvents::of(b)->setEnterMovesOn(true);
}

void selectAllOnFocus(std::initializer_list<QWidget*> boxes) {
    for (QWidget* b : boxes) BoxEvents::of(b)->setSelectOnFocus(true);
}

}  // namespace vw::forms
