#pragma once

#include "box_events.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace vw::forms {

// The name a member of a control family carries as objectName: "Text(0)", "F1(120)".
QString memberName(const QString& family, int index);

// Error 340 for an index that has no member.
[[noreturn]] void raiseNoSuchElement(int index);

// A family of controls by one name and an index ("Text(0)" .. "Text(17)"). Indexes need
// not be contiguous. An index without a member raises error 340, which the step rule
// reports; it never reaches past the family. The family's handlers get the index.
template <class W>
class ControlArray {
public:
    explicit ControlArray(QString family) : family_(std::move(family)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const QString& family() const { return family_; }

    // Takes a control as the member at index: names it and connects the family's handlers.
    W* add(int index, W* w) {
        w->setObjectName(memberName(family_, index));
        members_[index] = w;
        hook(index, w);
        return w;
    }
    // Makes a new member inside parent.
    template <class... Args>
    W* create(int index, QWidget* parent, Args&&... args) {
        return add(index, new W(std::forward<Args>(args)..., parent));
    }

    W* operator()(int index) const { return at(index); }
    W* at(int index) const {
        auto it = members_.find(index);
        if (it == members_.end() || !it->second) raiseNoSuchElement(index);
        return it->second.data();
    }
    bool exists(int index) const {
        auto it = members_.find(index);
        return it != members_.end() && it->second;
    }
    // The index of a member, or -1.
    int indexOf(const QObject* w) const {
        for (const auto& [i, m] : members_)
            if (m.data() == w) return i;
        return -1;
    }
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [i, m] : members_)
            if (m) out.push_back(i);
        return out;
    }
    int count() const { return static_cast<int>(indexes().size()); }
    int lowerBound() const { auto v = indexes(); return v.empty() ? 0 : v.front(); }
    int upperBound() const { auto v = indexes(); return v.empty() ? -1 : v.back(); }

    // The family's event handlers, as Text_Change(Index) and the like.
    void onChange(std::function<void(int)> f) { addHandler(&BoxEvents::change, std::move(f)); }
    void onClick(std::function<void(int)> f) { addHandler(&BoxEvents::click, std::move(f)); }
    void onGotFocus(std::function<void(int)> f) { addHandler(&BoxEvents::gotFocus, std::move(f)); }
    void onLostFocus(std::function<void(int)> f) { addHandler(&BoxEvents::lostFocus, std::move(f)); }
    void onKeyDown(std::function<void(int, KeyArgs&)> f) {
        keyHandlers_.push_back(std::move(f));
        for (const auto& [i, m] : members_)
            if (m) hookKey(i, m.data(), keyHandlers_.back());
    }

private:
    using Signal = void (BoxEvents::*)();
    struct Handler {
        Signal signal;
        std::function<void(int)> f;
    };

    void addHandler(Signal s, std::function<void(int)> f) {
        handlers_.push_back({s, std::move(f)});
        for (const auto& [i, m] : members_)
            if (m) hookOne(i, m.data(), handlers_.back());
    }
    void hookOne(int index, W* w, const Handler& h) {
        auto f = h.f;
        QObject::connect(BoxEvents::of(w), h.signal, w, [f, index] { f(index); });
    }
    void hookKey(int index, W* w, const std::function<void(int, KeyArgs&)>& h) {
        auto f = h;
        QObject::connect(BoxEvents::of(w), &BoxEvents::keyDown, w, [f, index](KeyArgs& a) { f(index, a); });
    }
    void hook(int index, W* w) {
        for (const Handler& h : handlers_) hookOne(index, w, h);
        for (const auto& k : keyHandlers_) hookKey(index, w, k);
    }

    QString family_;
    std::map<int, QPointer<W>> members_;
    std::vector<Handler> handlers_;
    std::vector<std::function<void(int, KeyArgs&)>> keyHandlers_;
};

// Names a control by its role ("CountPrint", "Preview1") and returns it.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace vw::forms
