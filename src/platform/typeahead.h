#pragma once
// Combo boxes whose list drops down while the user types (customer names):
// the matches anywhere in the text are offered in the completer's popup.
class QComboBox;

namespace platform {

// A click on another control while the matches are shown closes them and
// also gives that control the focus, as the user meant: Qt's completer
// swallows that click, and the next keys typed would end up in the box.
void setDropDownWhileTyping(QComboBox* box);

}  // namespace platform
