/*
 * Opens a repack screen, types into its search boxes and sets each step beside the same list read
 * two other ways. ScreenListRounds owns the live screen and keeps the figures. Its constructor
 * opens a passing screen just to learn how many rows fit; openAndType leaves one open, on which
 * screen() and typeBroadest then work, and print reports the figures of both. So openAndType comes
 * first, then typeBroadest, then print, with the records renamed for the broad prefix before
 * typeBroadest.
 */
#pragma once

// What both repack screens' benchmarks do with their screen: open it, show its list, and time
// opening, each keystroke and the broadest prefix in turns with the same list's reads through
// the data control and through SQLite's C API.
#include "list_reads.h"
#include "rounds.h"

#include "platform/forms/box_events.h"
#include "repack/repack_form.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <cstdio>
#include <functional>
#include <string>

namespace bench {

// Pending events run first so that the grid is up to date. repaint then draws at once instead of
// queueing a paint, so the drawing falls inside the caller's step.
inline void show(vw::repack::RepackForm& f) {
    QCoreApplication::processEvents();
    f.DBGrid1->viewport()->repaint();
}

// The caller owns the screen and has to delete it.
template <class Screen>
Screen* openScreen() {
    auto* f = new Screen;
    f->resize(1280, 900);
    f->show();
    f->formActivate();
    show(*f);
    return f;
}

class ScreenListRounds {
public:
    using Open = std::function<vw::repack::RepackForm*()>;
    using Shown = std::function<ShownList(const vw::db::PagedQuery&)>;

    ScreenListRounds(int rounds, const QString& path, QStringList fields, Open open, Shown shown)
        : rounds_(rounds), path_(path), file_(path.toStdString()), fields_(std::move(fields)), open_(std::move(open)),
          shown_(std::move(shown)) {
        vw::repack::RepackForm* f = open_();
        // The whole rows that fit, plus one for a row cut off at the bottom: a height of 610 with
        // rows of 30 gives 20 + 1 = 21.
        rows_ = f->DBGrid1->viewport()->height() / f->DBGrid1->verticalHeader()->defaultSectionSize() + 1;
        delete f;
    }
    ~ScreenListRounds() { delete f_; }
    ScreenListRounds(const ScreenListRounds&) = delete;
    ScreenListRounds& operator=(const ScreenListRounds&) = delete;

    // Opening, in turns with the whole list's reads; then each keystroke, in turns with the
    // reads of the list it makes. The screen stays open.
    void openAndType(const vw::db::PagedQuery& all, const std::function<vw::db::PagedQuery(const Key&)>& listOf) {
        // The step's first function takes the old screen down and its second opens the new one, so
        // f_ holds the last round's screen afterwards.
        open = inTurns(rounds_, {{[&] {
                                      delete f_;
                                      f_ = nullptr;
                                  },
                                  [&] { f_ = open_(); }},
                                 layerStep(all),
                                 cStep(all)});
        fetched = f_->Data->rowsFetched();
        std::tie(code, name) = typeInTurns(
            rounds_,
            [&](const Key& k) {
                vw::forms::setBoxText(f_->sText(k.box), k.typed);
                show(*f_);
            },
            listOf,
            [this](const vw::db::PagedQuery& q) { return layerStep(q); },
            [this](const vw::db::PagedQuery& q) { return cStep(q); });
    }

    // The keystroke of a name prefix (ย) that the database has made the broadest.
    void typeBroadest(const vw::db::PagedQuery& broad) {
        // Emptying the box first makes ย a change of text in each round.
        most = inTurns(rounds_, {{[&] { vw::forms::setBoxText(f_->sText(3), QString()); },
                                  [&] {
                                      vw::forms::setBoxText(f_->sText(3), QStringLiteral("ย"));
                                      show(*f_);
                                  }},
                                 layerStep(broad),
                                 cStep(broad)});
        matching = f_->Data->recordCount();
    }

    vw::repack::RepackForm& screen() { return *f_; }

    // Needs openAndType and typeBroadest to have run, as open and most are empty until then and
    // are indexed here.
    void print(const char* title, int records, int drugs) const {
        std::printf("%s, %d records and %d drugs (%d rounds; %d rows in view)\n", title, records, drugs, rounds_,
                    rows_);
        printListFigures("open, the list on its last row", {open[0], open[1], open[2]});
        std::printf("  rows fetched to show the opened list: %lld of %d\n", static_cast<long long>(fetched), records);
        printListFigures("code search, each keystroke (5 a round)", code);
        printListFigures("name search, each keystroke (4 a round)", name);
        char broadTitle[96];
        std::snprintf(broadTitle, sizeof broadTitle, "a name prefix %d of the %d records share", matching, records);
        printListFigures(broadTitle, {most[0], most[1], most[2]});
    }

    std::vector<std::vector<double>> open, most;
    ListFigures code, name;
    qint64 fetched = 0;
    int matching = 0;

private:
    // The query is captured by value because the step runs later. The object itself is captured by
    // pointer, so it must outlive its steps.
    Step layerStep(const vw::db::PagedQuery& q) {
        return Step{nullptr, [this, q] { readShownListLayer(path_, q, fields_, rows_); }};
    }
    Step cStep(const vw::db::PagedQuery& q) {
        return Step{nullptr, [this, q] { readShownListC(file_, shown_(q), rows_); }};
    }

    int rounds_;
    QString path_;
    std::string file_;
    QStringList fields_;
    Open open_;
    Shown shown_;
    int rows_ = 0;
    vw::repack::RepackForm* f_ = nullptr;
};

}  // namespace bench
