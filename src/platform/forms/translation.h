#pragma once

namespace vw::forms {

// Qt's own texts in Thai: the buttons of message boxes, the file and print dialogs, the
// print preview and the text boxes' context menu. Qt ships no Thai translation of its own;
// the application carries one. Returns false when it could not be loaded (Qt's English
// texts then stay). Once per application; part of applyFormConventions.
bool installQtTranslation();

}  // namespace vw::forms
