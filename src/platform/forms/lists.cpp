#include "lists.h"

#include <QCollator>
#include <QComboBox>
#include <QListWidget>

namespace vw::forms {

namespace {

// Sorted lists order their entries as text is ordered in Thai, letters without regard to
// case: a word with a leading vowel sorts under its consonant (มล. before เม็ด).
const QCollator& listOrder() {
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::Thai, QLocale::Thailand));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

template <class Count, class TextAt>
int sortedPlace(const QString& text, Count count, TextAt textAt) {
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (listOrder().compare(textAt(mid), text) <= 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

}  // namespace

void setupComboBox(QComboBox* combo, bool editable) {
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    combo->setDuplicatesEnabled(true);
}

int addItemSorted(QComboBox* combo, const QString& text) {
    const int at = sortedPlace(text, [&] { return combo->count(); }, [&](int i) { return combo->itemText(i); });
    // Inserting must not change what the box shows.
    const QString shown = combo->currentText();
    const int before = combo->currentIndex();
    combo->insertItem(at, text);
    if (combo->isEditable()) {
        combo->setEditText(shown);
    } else {
        combo->setCurrentIndex(before < 0 ? -1 : (before >= at ? before + 1 : before));
    }
    return at;
}

int addItemSorted(QListWidget* list, const QString& text) {
    const int at = sortedPlace(text, [&] { return list->count(); }, [&](int i) { return list->item(i)->text(); });
    list->insertItem(at, text);
    return at;
}

}  // namespace vw::forms
