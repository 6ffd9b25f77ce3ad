#include "form.h"

#include "conventions.h"
#include "platform/core/steps.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vw::forms {

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::place(QWidget* control, double left, double top, double width, double height) const {
    vw::forms::place(control, unit_, left, top, width, height);
}

void Form::unload() { unloadForm(this); }

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

void Dialog::place(QWidget* control, double left, double top, double width, double height) const {
    vw::forms::place(control, unit_, left, top, width, height);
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
    if (centre_ && !e->spontaneous()) centreOnScreen(this);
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
        if (default_ && default_->isVisible() && default_->isEnabled()) default_->click();
        e->accept();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

namespace {

// Runs formActivate when the active child changes to another form; a message box or
// another application taking the main window's activation away and back is no change.
void watchActivation(QMdiArea* area) {
    if (area->property("vw_watch").toBool()) return;
    area->setProperty("vw_watch", true);
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [last](QMdiSubWindow* sw) {
        if (!sw || !sw->widget()) return;
        QWidget* w = sw->widget();
        if (last->data() == w) return;
        *last = w;
        if (auto* f = qobject_cast<Form*>(w)) step([f] { f->formActivate(); });
    });
}

}  // namespace

QWidget* findMdiChild(QMdiArea* area, const QString& formName) {
    for (QMdiSubWindow* sw : area->subWindowList())
        if (sw->widget() && sw->widget()->objectName() == formName) return sw->widget();
    return nullptr;
}

QMdiSubWindow* subWindowOf(QWidget* form) {
    for (QWidget* p = form ? form->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* sw = qobject_cast<QMdiSubWindow*>(p)) return sw;
    return nullptr;
}

QWidget* showMdiChild(QMdiArea* area, const QString& formName, const std::function<QWidget*()>& make,
                      MdiChildOptions options) {
    watchActivation(area);
    if (QWidget* open = findMdiChild(area, formName)) {
        QMdiSubWindow* sw = subWindowOf(open);
        if (options.maximised) sw->showMaximized();
        else sw->show();
        area->setActiveSubWindow(sw);
        return open;
    }
    QWidget* form = make();
    if (form->objectName().isEmpty()) form->setObjectName(formName);
    Qt::WindowFlags flags = Qt::SubWindow;
    if (!options.controlBox) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QMdiSubWindow* sw = area->addSubWindow(form, flags);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    if (!options.controlBox) sw->setSystemMenu(nullptr);
    sw->setWindowTitle(form->windowTitle());
    QObject::connect(form, &QWidget::windowTitleChanged, sw, &QWidget::setWindowTitle);
    if (options.maximised) sw->showMaximized();
    else sw->show();
    area->setActiveSubWindow(sw);
    return form;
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
