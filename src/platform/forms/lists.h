#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace vw::forms {

// A combo box as the forms have them: a list with typing allowed (editable) or a pick-only
// list. Typing neither completes from the list nor adds to it; a text stays as typed.
void setupComboBox(QComboBox* combo, bool editable);

// Adds an entry where a sorted list puts it: in Thai text order, without regard to case;
// equal texts after the ones already there. The box's shown text does not change.
// Returns the entry's place.
int addItemSorted(QComboBox* combo, const QString& text);
int addItemSorted(QListWidget* list, const QString& text);

}  // namespace vw::forms
