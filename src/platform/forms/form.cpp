#include "form.h"

#include "box_events.h"
#include "conventions.h"
#include "platform/core/steps.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vw::forms {

Form::Form(QWidget* parent) : QWidget(parent) {}

namespace {

bool isEnterKey(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// A grid's cell editor keeps Enter for the grid.
bool insideAGrid(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

QAbstractButton* pressedByEnter(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) return nullptr;
    return b->isEnabled() && b->isVisible() ? b : nullptr;
}

bool isEntryBox(QWidget* w) {
    if (insideAGrid(w)) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

}  // namespace

bool enterOnFocusedControl(QWidget* form) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !form || !form->isAncestorOf(focus)) return false;
    if (QAbstractButton* b = pressedByEnter(focus)) {
        b->click();
        return true;
    }
    if (isEntryBox(focus)) {
        sendTabForEnter();
        return true;
    }
    return false;
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (isEnterKey(e) && enterOnFocusedControl(this)) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form::place(QWidget* control, double left, double top, double width, double height) const {
    vw::forms::place(control, unit_, left, top, width, height);
}

void Form::unload() { unloadForm(this); }

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

void Dialog::place(QWidget* control, double left, double top, double width, double height) const {
    vw::forms::place(control, unit_, left, top, width, height);
}

void Dialog::setUp(const DialogSetup& setup) {
    setObjectName(setup.name);
    setWindowTitle(setup.title);
    setControlBox(setup.controlBox);
    if (setup.modal) setWindowModality(Qt::ApplicationModal);
    if (setup.deleteOnClose) setAttribute(Qt::WA_DeleteOnClose);
    resizeTwips(this, setup.widthTwips, setup.heightTwips);
}

void Dialog::setControlBox(bool on) {
    controlBox_ = on;
    vw::forms::setControlBox(this, on);
}

void Dialog::unload() {
    unloading_ = true;
    setAttribute(Qt::WA_DeleteOnClose);
    if (isModal() || testAttribute(Qt::WA_ShowModal)) done(QDialog::Accepted);
    close();
}

void Dialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    fitToScreen(this);
    if (centre_) centreOnScreen(this);
    QMetaObject::invokeMethod(this, [this] { step([this] { formActivate(); }); }, Qt::QueuedConnection);
}

void Dialog::closeEvent(QCloseEvent* e) {
    if (!controlBox_ && !unloading_ && e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void Dialog::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        if (cancel_ && cancel_->isVisible() && cancel_->isEnabled()) cancel_->click();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressedByEnter(QApplication::focusWidget()) && isAncestorOf(QApplication::focusWidget()))
            enterOnFocusedControl(this);
        else if (default_ && default_->isVisible() && default_->isEnabled()) default_->click();
        else enterOnFocusedControl(this);
        e->accept();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

namespace {

// The main window's focus goes into the child window, unless it is there already: the child
// window itself holds it, so that no box's focus handling runs. Qt gives the focus back to
// that place when the main window is active again; left in another child, or in a hidden
// one, it would bring another child to the front and leave this one at its smallest size.
void keepFocusIn(QMdiSubWindow* sw) {
    QWidget* f = sw->window()->focusWidget();
    if (f && sw->isAncestorOf(f) && f->isEnabled() && f->isVisible()) return;
    sw->setFocus(Qt::OtherFocusReason);
}

// Runs formActivate when the active child changes to another form, or to a form shown again
// after it was hidden.
class ActivationWatch : public QObject {
public:
    static ActivationWatch* of(QMdiArea* area) {
        if (auto* w = area->property(kKey).value<QObject*>()) return static_cast<ActivationWatch*>(w);
        auto* w = new ActivationWatch(area);
        area->setProperty(kKey, QVariant::fromValue<QObject*>(w));
        return w;
    }
    // A form hidden by its screen counts as left: showing it again activates it.
    void forget(QWidget* form) {
        if (last_ == form) last_ = nullptr;
    }

    // A box that the form takes away with its frame (disabled or hidden by a command) leaves
    // the main window without a focus; given back to the main window, Qt would put it on the
    // first control of the window, which may be another child's, and bring that child to the
    // front. The focus stays in the child that had it.
    void focusLost(QWidget* old, QWidget* now) {
        if (now || !old || !area_ || !area_->isAncestorOf(old)) return;
        QMdiSubWindow* sw = subWindowOf(old);
        if (!sw) return;
        QPointer<QMdiSubWindow> guarded(sw);
        QMetaObject::invokeMethod(
            this,
            [guarded] {
                if (!guarded || !guarded->isVisible()) return;
                QWidget* f = guarded->window()->focusWidget();
                if (!f || !f->isEnabled() || !f->isVisible()) keepFocusIn(guarded);
            },
            Qt::QueuedConnection);
    }

    // The main window's title: its own, and the caption of the maximised child in front
    // after it. Qt writes the pair itself only while the title stays as the child found it;
    // the hospital name stored meanwhile, or a child shown again before another closes,
    // would leave the pair stale. Queued: after Qt's own writing of the title.
    void titleLater() {
        if (titleQueued_) return;
        titleQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { writeTitle(); }, Qt::QueuedConnection);
    }
    void writeTitle() {
        titleQueued_ = false;
        auto* area = qobject_cast<QMdiArea*>(area_.data());
        if (!area) return;
        QWidget* main = area->window();
        const QVariant own = main->property(kOwnTitle);
        if (!own.isValid()) return;
        QString title = own.toString();
        QMdiSubWindow* sw = area->activeSubWindow();
        if (sw && sw->isVisible() && sw->isMaximized() && sw->widget() && !sw->widget()->windowTitle().isEmpty())
            title = QMdiSubWindow::tr("%1 - [%2]").arg(title, sw->widget()->windowTitle());
        if (main->windowTitle() != title) main->setWindowTitle(title);
    }
    void watch(QMdiSubWindow* sw) {
        connect(sw, &QMdiSubWindow::windowStateChanged, this, &ActivationWatch::titleLater);
        connect(sw, &QObject::destroyed, this, &ActivationWatch::titleLater);
        if (sw->widget()) connect(sw->widget(), &QWidget::windowTitleChanged, this, &ActivationWatch::titleLater);
    }
    static constexpr const char* kOwnTitle = "vw_own_title";

    void activated(QMdiSubWindow* sw) {
        titleLater();
        if (!sw || !sw->widget()) return;
        QWidget* w = sw->widget();
        if (last_ == w) return;
        last_ = w;
        if (auto* f = qobject_cast<Form*>(w)) step([f] { f->formActivate(); });
    }

private:
    static constexpr const char* kKey = "vw_activation_watch";
    explicit ActivationWatch(QMdiArea* area) : QObject(area), area_(area) {
        // A child that closes or hides gives the front to the one used before it, as the
        // original windows did, not to the first one opened.
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        connect(area, &QMdiArea::subWindowActivated, this, &ActivationWatch::activated);
        connect(qApp, &QApplication::focusChanged, this, &ActivationWatch::focusLost);
    }
    QPointer<QWidget> last_;
    // A widget pointer: the focus moves while the area is being destroyed, when it is no
    // longer a QMdiArea.
    QPointer<QWidget> area_;
    bool titleQueued_ = false;
};

}  // namespace

QWidget* findMdiChild(QMdiArea* area, const QString& formName) {
    for (QMdiSubWindow* sw : area->subWindowList())
        if (sw->widget() && sw->widget()->objectName() == formName) return sw->widget();
    return nullptr;
}

QMdiSubWindow* subWindowOf(QWidget* form) {
    // A window of its own (a dialog over a child form) is no child window.
    if (form && form->isWindow()) return nullptr;
    for (QWidget* p = form ? form->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* sw = qobject_cast<QMdiSubWindow*>(p)) return sw;
    return nullptr;
}

QWidget* showMdiChild(QMdiArea* area, const QString& formName, const std::function<QWidget*()>& make,
                      MdiChildOptions options) {
    ActivationWatch* watch = ActivationWatch::of(area);
    if (QWidget* open = findMdiChild(area, formName)) {
        QMdiSubWindow* sw = subWindowOf(open);
        if (options.maximised) {
            if (!sw->isVisible() || !sw->isMaximized()) sw->showMaximized();
        } else if (!sw->isVisible()) {
            sw->show();
        }
        area->setActiveSubWindow(sw);
        keepFocusIn(sw);
        // Shown again after being hidden while it stayed the active child.
        if (area->activeSubWindow() == sw) watch->activated(sw);
        return open;
    }
    QWidget* form = make();
    if (form->objectName().isEmpty()) form->setObjectName(formName);
    Qt::WindowFlags flags = Qt::SubWindow;
    if (!options.controlBox) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QMdiSubWindow* sw = area->addSubWindow(form, flags);
    // A click on what takes no focus (a toolbar button, a label, the form's background)
    // leaves the focus in its box, as on the original screens; Qt would give it to the
    // child window, and the box's lost-focus check would run for a click on Cancel.
    sw->setFocusPolicy(Qt::NoFocus);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    if (!options.controlBox) sw->setSystemMenu(nullptr);
    sw->setWindowTitle(form->windowTitle());
    QObject::connect(form, &QWidget::windowTitleChanged, sw, &QWidget::setWindowTitle);
    watch->watch(sw);
    if (options.maximised) sw->showMaximized();
    else sw->show();
    area->setActiveSubWindow(sw);
    keepFocusIn(sw);
    return form;
}

void setMainTitle(QMdiArea* area, const QString& title) {
    QWidget* main = area->window();
    main->setProperty(ActivationWatch::kOwnTitle, title);
    main->setWindowTitle(title);
    ActivationWatch::of(area)->writeTitle();
}

void hideForm(QWidget* form) {
    if (!form) return;
    if (QMdiSubWindow* sw = subWindowOf(form)) {
        if (QMdiArea* area = sw->mdiArea()) {
            ActivationWatch::of(area)->forget(form);
            ActivationWatch::of(area)->titleLater();
        }
        sw->hide();
        return;
    }
    form->hide();
}

void unloadForm(QWidget* form) {
    if (!form) return;
    if (QMdiSubWindow* sw = subWindowOf(form)) {
        sw->setAttribute(Qt::WA_DeleteOnClose);
        sw->close();
        return;
    }
    if (auto* d = qobject_cast<Dialog*>(form)) return d->unload();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->close();
}

}  // namespace vw::forms
