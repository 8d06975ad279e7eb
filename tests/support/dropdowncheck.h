#pragma once
// Types into a combo box that should offer its matches in a list while the
// user types (not only complete inline), and checks that the list shows with
// exactly one match; the list is hidden again afterwards.
#include <QString>

class QComboBox;

namespace testsupport {

void expectListDropsDownWhileTyping(QComboBox* box, const QString& typed);

}  // namespace testsupport
