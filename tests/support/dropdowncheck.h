#pragma once
// Typing into boxes whose matches drop down in a list, as the keyboard does.
#include <QString>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace testsupport {

// Types into a combo box that should offer its matches in a list while the
// user types (not only complete inline), and checks that the list shows with
// exactly one match; the list is hidden again afterwards.

void expectListDropsDownWhileTyping(QComboBox* box, const QString& typed);

// Where the window system sends a key: to the list while one shows, else to
// the control with the focus.
QWidget* keyTarget();

// Types each character where keyTarget() says. Chinese characters come as the
// text of a key without a key code, as an input method hands them over.
void typeKeys(const QString& text);

// The list of matches of a box (its completer's), or nullptr.
QAbstractItemView* listOf(const QComboBox* box);

}  // namespace testsupport
