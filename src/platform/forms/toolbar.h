#pragma once

#include <QIcon>
#include <QPointer>
#include <QToolBar>
#include <initializer_list>
#include <utility>
#include <vector>

class QToolButton;

namespace vw::forms {

// Pictures for the screens' buttons, drawn here so that no image files are needed.
enum class Picture { Add, Delete, Save, Cancel, Exit, Print, Report, Search, Close };
QIcon drawPicture(Picture picture, int size = 24);

// Pictures by index from 1, as a toolbar takes them. Index out of range: error 35600.
class ImageList {
public:
    int add(const QIcon& icon);  // returns the new picture's index
    int add(Picture picture) { return add(drawPicture(picture)); }
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }

private:
    std::vector<QIcon> icons_;
};

// A toolbar of picture buttons numbered from 1 in the order they were added, each with a
// tool tip; ButtonClick gives the button's index. Named "Toolbar"; its buttons are
// "Buttons(1)", "Buttons(2)", ... An index without a button raises error 35600.
class NumberedToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit NumberedToolbar(QWidget* parent = nullptr);

    void setImageList(const ImageList* images) { images_ = images; }
    // A button with the picture of that index of the image list; returns its index.
    int addButton(int imageIndex, const QString& toolTip);
    int addButton(const QIcon& icon, const QString& toolTip);
    int buttonCount() const { return static_cast<int>(actions_.size()); }

    QAction* button(int index) const;
    QToolButton* buttonWidget(int index) const;
    bool isButtonEnabled(int index) const;
    void setButtonEnabled(int index, bool on);
    void setButtonsEnabled(std::initializer_list<int> on, std::initializer_list<int> off);
    // These buttons on, every other button off.
    void enableOnly(std::initializer_list<int> on);
    void enableOnly(const std::vector<int>& on);
    std::vector<int> enabledButtons() const;
    QString toolTipOf(int index) const;

signals:
    void buttonClick(int index);

private:
    const ImageList* images_ = nullptr;
    std::vector<QAction*> actions_;
};

// The browse, add and edit states of an entry screen: which numbered buttons are on in
// each (every other button off), and which controls are enabled.
enum class EntryState { Browse, Add, Edit };

class EntryStates {
public:
    explicit EntryStates(NumberedToolbar* toolbar) : toolbar_(toolbar) {}

    void define(EntryState state, std::initializer_list<int> buttonsOn,
                std::initializer_list<std::pair<QWidget*, bool>> controlsEnabled = {});
    // Switches the buttons and controls to the state.
    void enter(EntryState state);
    EntryState current() const { return current_; }

private:
    struct StateSetup {
        bool defined = false;
        std::vector<int> buttons;
        std::vector<std::pair<QPointer<QWidget>, bool>> controls;
    };
    NumberedToolbar* toolbar_;
    StateSetup setups_[3];
    EntryState current_ = EntryState::Browse;
};

}  // namespace vw::forms
