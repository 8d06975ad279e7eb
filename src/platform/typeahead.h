#pragma once
// Combo boxes whose list drops down while the user types: the header boxes
// (customer names) offer the matches anywhere in the text; a grid cell's box
// offers the items that start with it and completes the text in place too.
class QComboBox;
class QWidget;

namespace platform {

// A click on another control while the matches are shown closes them and
// also gives that control the focus, as the user meant: Qt's completer
// swallows that click, and the next keys typed would end up in the box.
void setDropDownWhileTyping(QComboBox* box);

// As above, but the matches are the items that start with the text typed
// (letter case aside), and the first of them completes the text, the rest
// selected so that the next key replaces it. Gives the box a line edit of its
// own: call it before anything else touches the box's line edit or completer.
void setDropDownAndCompleteWhileTyping(QComboBox* box);

// While a box's list shows (its matches, or its own drop-down), the window
// system hands the keys to that list, not to the box with the focus. For a
// widget that receives a key, this gives the box (or line edit) whose shown
// list it is or lies in, else nullptr.
QWidget* boxOfShownList(QWidget* receiver);

// Closes the list that boxOfShownList found, leaving the box's text as typed.
void closeShownList(QWidget* receiver);

}  // namespace platform
