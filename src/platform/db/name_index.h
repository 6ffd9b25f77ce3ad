#pragma once

#include <QHash>
#include <QString>

namespace vw::db {

// A name as the layer compares names: every character folded for case, as
// QString::compare(..., Qt::CaseInsensitive) folds it (so "Σ", "σ" and "ς" are one letter).
inline QString foldedName(const QString& name) { return name.toCaseFolded(); }

// Positions by name, the names compared as the layer compares them. A lookup costs one hash
// however many names there are; a spelling looked up once is kept as it was asked for, so
// that asking for it again (a column set on every row) folds nothing.
class NameIndex {
public:
    void clear() {
        folded_.clear();
        spelled_.clear();
    }
    // A later name that folds to the same as an earlier one takes its place.
    void insert(const QString& name, int position) {
        folded_.insert(foldedName(name), position);
        spelled_.clear();
    }
    // -1 when there is no such name.
    int find(const QString& name) const {
        if (const auto it = spelled_.constFind(name); it != spelled_.constEnd()) return it.value();
        const int position = folded_.value(foldedName(name), -1);
        // Bounded, should a caller ask for endless made-up names.
        if (spelled_.size() < 4 * folded_.size() + 64) spelled_.insert(name, position);
        return position;
    }
    int size() const { return static_cast<int>(folded_.size()); }

private:
    QHash<QString, int> folded_;
    mutable QHash<QString, int> spelled_;
};

}  // namespace vw::db
