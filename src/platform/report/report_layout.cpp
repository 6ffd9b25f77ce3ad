#include "report_layout.h"

#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace vw::report {

QString formatValue(const QVariant& v, Format format, int decimals, bool grouping) {
    switch (format) {
    case Format::Number: return vw::numberText(v, decimals, grouping);
    case Format::Dmy: return vw::ymdToDmy(vw::isNull(v) ? QString() : v.toString());
    case Format::ThaiShort: return vw::ymdToThaiShortDate(vw::isNull(v) ? QString() : v.toString());
    case Format::ThaiLong: return vw::ymdToThaiLongDate(vw::isNull(v) ? QString() : v.toString());
    case Format::Text:
    default:
        if (vw::isNull(v)) return QString();
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return QString::number(v.toDouble(), 'g', 15);
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.toString();
    }
}

namespace {

// Stands for the page count until the last page is known.
const QString kPageCountMark = QStringLiteral("\uE000");

bool sameGroupValue(const QVariant& a, const QVariant& b) {
    if (vw::isNull(a) || vw::isNull(b)) return vw::isNull(a) && vw::isNull(b);
    const bool at = a.typeId() == QMetaType::QString, bt = b.typeId() == QMetaType::QString;
    if (at && bt) return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    auto na = vw::numericValue(a), nb = vw::numericValue(b);
    if (na && nb && !at && !bt) return *na == *nb;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

class Layout {
public:
    Layout(const Template& t, const ReportData& d, const QDate& printDate, const PageSink* sink = nullptr)
        : t_(t), d_(d), sink_(sink) {
        out_.title = t.title;
        out_.page = t.page;
        const QSizeF size = t.page.sizeMM();
        pageHeight_ = size.height();
        left_ = t.page.margins.left();
        top_ = t.page.margins.top();
        bottom_ = pageHeight_ - t.page.margins.bottom() - (t.pageFooter.present ? t.pageFooter.height : 0);
        const QDate pd = printDate.isValid() ? printDate : QDate::currentDate();
        printYmd_ = vw::dmyToYmd(vw::dateToDmyText(pd));
        // Fonts and columns are found once per item, not once per record.
        std::vector<int> summed;
        for (const Band* b : {&t.reportHeader, &t.pageHeader, &t.groupHeader, static_cast<const Band*>(&t.detail),
                              &t.groupFooter, &t.pageFooter, &t.reportFooter})
            for (const Item& it : b->items) {
                if (it.kind == Item::Text) itemFont_.emplace(&it, fontIndex(it.font));
                for (const Run& r : it.runs)
                    if (r.kind == Run::Field || r.kind == Run::Sum) {
                        runColumn_.emplace(&r, d.column(r.text));
                        if (r.kind == Run::Sum &&
                            std::find(summed.begin(), summed.end(), d.column(r.text)) == summed.end())
                            summed.push_back(d.column(r.text));
                    }
            }
        findGroupsAndSums(summed);
    }

    LaidOutReport run() {
        const int n = d_.rowCount();
        row_ = n > 0 ? 0 : -1;
        startPage(true);
        if (t_.detail.isGrid()) grid();
        else bands();
        row_ = n > 0 ? n - 1 : -1;
        if (t_.reportFooter.present) place(t_.reportFooter, 0);
        finishPage();
        const QString total = QString::number(out_.pages.size());
        for (int i : pageCountOps_.keys())
            for (int op : pageCountOps_.value(i)) out_.pages[i][op].text.replace(kPageCountMark, total);
        if (sink_ && !streaming())
            for (int i = 0; i < out_.pageCount(); ++i) {
                (*sink_)(out_, i, out_.pages[i]);
                std::vector<DrawOp>().swap(out_.pages[i]);
            }
        return std::move(out_);
    }

private:
    // Runs of records with the same group value (without a group, one run of all), and the
    // totals of the summed columns for each run and for the report: one pass over the records
    // before the layout, so that the records are read twice in all, a page at a time, however
    // many totals the template shows and wherever it shows them.
    void findGroupsAndSums(const std::vector<int>& summed) {
        const int n = d_.rowCount();
        if (n == 0) return;
        if (!t_.hasGroup && summed.empty()) {
            groups_.push_back({0, n});
            return;
        }
        const int gc = t_.hasGroup ? d_.column(t_.groupField) : -1;
        std::vector<double> group(summed.size(), 0.0), report(summed.size(), 0.0);
        int start = 0;
        QVariant first = gc >= 0 ? d_.value(0, gc) : QVariant();  // kept: a long group reads no page twice
        for (int i = 0; i <= n; ++i) {
            const QVariant v = i < n && gc >= 0 ? d_.value(i, gc) : QVariant();
            if (i == n || (i > start && gc >= 0 && !sameGroupValue(v, first))) {
                groups_.push_back({start, i});
                for (size_t k = 0; k < summed.size(); ++k) {
                    sums_.emplace(std::make_tuple(summed[k], start, i), group[k]);
                    group[k] = 0.0;
                }
                start = i;
                first = v;
            }
            if (i == n) break;
            for (size_t k = 0; k < summed.size(); ++k)
                if (auto x = vw::numericValue(d_.value(i, summed[k]))) {
                    group[k] += *x;
                    report[k] += *x;
                }
        }
        for (size_t k = 0; k < summed.size(); ++k) sums_.emplace(std::make_tuple(summed[k], 0, n), report[k]);
    }

    void bands() {
        for (size_t g = 0; g < groups_.size(); ++g) {
            group_ = static_cast<int>(g);
            const auto [from, to] = groups_[g];
            row_ = from;
            if (t_.hasGroup && t_.groupHeader.present) place(t_.groupHeader, t_.detail.height);
            inGroup_ = t_.hasGroup;
            for (int r = from; r < to; ++r) {
                row_ = r;
                place(t_.detail, 0);
            }
            row_ = to - 1;
            if (t_.hasGroup && t_.groupFooter.present) place(t_.groupFooter, 0);
            inGroup_ = false;
        }
        group_ = -1;
    }

    void grid() {
        const DetailBand& d = t_.detail;
        const int perPage = d.across * d.down;
        int k = 0;
        double gridTop = y_;
        const int n = d_.rowCount();
        group_ = groups_.empty() ? -1 : 0;
        for (int r = 0; r < n; ++r) {
            row_ = r;
            for (int c = 0; c < d.copies; ++c) {
                const int col = k % d.across, line = k / d.across;
                const double yy = gridTop + line * d.pitchY;
                if (k == perPage || (col == 0 && k > 0 && yy + d.height > bottom_ + 1e-6)) {
                    finishPage();
                    startPage(false);
                    k = 0;
                    gridTop = y_;
                    --c;
                    continue;
                }
                drawBand(d, left_ + col * d.pitchX, yy);
                ++k;
                used_ = true;
            }
        }
        if (k > 0) y_ = gridTop + ((k + d.across - 1) / d.across) * d.pitchY;
        group_ = -1;
    }

    void startPage(bool first) {
        out_.pages.emplace_back();
        ++pageNo_;
        y_ = top_;
        used_ = false;
        if (first && t_.reportHeader.present) {
            drawBand(t_.reportHeader, left_, y_);
            y_ += t_.reportHeader.height;
            used_ = true;
        }
        if (t_.pageHeader.present) {
            drawBand(t_.pageHeader, left_, y_);
            y_ += t_.pageHeader.height;
        }
    }

    void finishPage() {
        if (t_.pageFooter.present) {
            const int keep = row_;
            row_ = lastRow_;
            drawBand(t_.pageFooter, left_, pageHeight_ - t_.page.margins.bottom() - t_.pageFooter.height);
            row_ = keep;
        }
        if (streaming()) {
            const int page = out_.pageCount() - 1;
            (*sink_)(out_, page, out_.pages[page]);
            std::vector<DrawOp>().swap(out_.pages[page]);
        }
    }

    // Pages go out as they are laid out unless a text shows the page count.
    bool streaming() const { return sink_ && !usesPageCount_; }
    bool templateUsesPageCount() const {
        for (const Band* b : {&t_.reportHeader, &t_.pageHeader, &t_.groupHeader, static_cast<const Band*>(&t_.detail),
                              &t_.groupFooter, &t_.pageFooter, &t_.reportFooter})
            for (const Item& it : b->items)
                for (const Run& r : it.runs)
                    if (r.kind == Run::PageCount) return true;
        return false;
    }

    // A band below the last one, on the next page when it does not fit (with room for
    // `keepWith` more below it); a page holding nothing yet takes it whatever its size.
    void place(const Band& b, double keepWith) {
        if (used_ && y_ + b.height + keepWith > bottom_ + 1e-6) {
            finishPage();
            startPage(false);
            if (inGroup_ && t_.groupHeader.present && t_.groupHeader.repeat) {
                drawBand(t_.groupHeader, left_, y_);
                y_ += t_.groupHeader.height;
            }
        }
        drawBand(b, left_, y_);
        y_ += b.height;
        used_ = true;
    }

    int fontIndex(const FontStyle& f) {
        const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                                .arg(f.family)
                                .arg(f.size)
                                .arg(f.bold)
                                .arg(f.italic)
                                .arg(f.underline)
                                .arg(f.strikeout);
        auto it = fontIds_.constFind(key);
        if (it != fontIds_.constEnd()) return it.value();
        out_.fonts.push_back(f);
        const int id = static_cast<int>(out_.fonts.size()) - 1;
        fontIds_.insert(key, id);
        return id;
    }

    QVariant fieldValue(const Run& r) const {
        if (row_ < 0) return QVariant();
        const int c = runColumn_.at(&r);
        return c < 0 ? QVariant() : d_.value(row_, c);
    }

    std::pair<int, int> scopeRange(Scope s) const {
        if (s == Scope::Group && group_ >= 0) return groups_[group_];
        return {0, d_.rowCount()};
    }

    double sum(const Run& run) {
        const auto range = scopeRange(run.scope);
        const int c = runColumn_.at(&run);
        const auto key = std::make_tuple(c, range.first, range.second);
        if (auto it = sums_.find(key); it != sums_.end()) return it->second;
        double total = 0;
        for (int r = range.first; r < range.second; ++r)
            if (auto v = vw::numericValue(d_.value(r, c))) total += *v;
        sums_.emplace(key, total);
        return total;
    }

    QString runText(const Run& r, bool* pageCount) {
        switch (r.kind) {
        case Run::Literal: return r.text;
        case Run::Field: return formatValue(fieldValue(r), r.format, r.decimals, r.grouping);
        case Run::Formula: {
            const FormulaDef* f = t_.formula(r.text);
            return formatValue(f ? f->value : QVariant(), r.format, r.decimals, r.grouping);
        }
        case Run::PageNumber: return formatValue(pageNo_, r.format, r.decimals, r.grouping);
        case Run::PageCount: *pageCount = true; return kPageCountMark;
        case Run::PrintDate: return formatValue(printYmd_, r.format, r.decimals, r.grouping);
        case Run::Count: {
            const auto range = scopeRange(r.scope);
            return formatValue(range.second - range.first, r.format, r.decimals, r.grouping);
        }
        case Run::Sum: return formatValue(sum(r), r.format, r.decimals, r.grouping);
        }
        return QString();
    }

    void drawBand(const Band& b, double x, double y) {
        auto& page = out_.pages.back();
        for (const Item& it : b.items) {
            DrawOp op;
            switch (it.kind) {
            case Item::Line:
                op.kind = DrawOp::Line;
                op.line = it.line.translated(x, y);
                op.penWidth = it.penWidth;
                break;
            case Item::Box:
                op.kind = DrawOp::Box;
                op.rect = it.rect.translated(x, y);
                op.penWidth = it.penWidth;
                break;
            case Item::Text: {
                op.kind = DrawOp::Text;
                op.rect = it.rect.translated(x, y);
                op.align = it.align;
                // A label's text never reaches into the label beside it.
                if (&b == &t_.detail && t_.detail.isGrid()) {
                    op.condense = true;
                    if (t_.detail.pitchX > 0) op.rect.setRight(std::min(op.rect.right(), x + t_.detail.pitchX));
                }
                op.font = itemFont_.at(&it);
                bool pc = false;
                for (const Run& r : it.runs) op.text += runText(r, &pc);
                if (op.text.isEmpty()) continue;
                if (pc) pageCountOps_[static_cast<int>(out_.pages.size()) - 1].push_back(static_cast<int>(page.size()));
                break;
            }
            }
            page.push_back(std::move(op));
        }
        if (&b == &t_.detail) lastRow_ = row_;
    }

    const Template& t_;
    const ReportData& d_;
    const PageSink* sink_ = nullptr;
    bool usesPageCount_ = templateUsesPageCount();
    LaidOutReport out_;
    std::vector<std::pair<int, int>> groups_;
    QHash<QString, int> fontIds_;
    std::map<std::tuple<int, int, int>, double> sums_;
    std::unordered_map<const Item*, int> itemFont_;
    std::unordered_map<const Run*, int> runColumn_;
    QHash<int, std::vector<int>> pageCountOps_;
    QString printYmd_;
    double pageHeight_ = 0, left_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    int pageNo_ = 0;
    int row_ = -1;
    int lastRow_ = -1;
    int group_ = -1;
    bool used_ = false;
    bool inGroup_ = false;  // between a group's header and its footer
};

}  // namespace

LaidOutReport layoutReport(const Template& t, const ReportData& d, const QDate& printDate) {
    return Layout(t, d, printDate).run();
}

LaidOutReport layoutReport(const Template& t, const ReportData& d, const QDate& printDate, const PageSink& sink) {
    return Layout(t, d, printDate, &sink).run();
}

}  // namespace vw::report
