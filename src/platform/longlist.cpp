#include "platform/longlist.h"

#include <QComboBox>
#include <QCompleter>
#include <QListView>

namespace platform {

void setLongListPolicy(QComboBox* box, int minimumChars) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(minimumChars);
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    // The completer's popup lists the matches of a long list too.
    if (QCompleter* c = box->completer())
        if (auto* popup = qobject_cast<QListView*>(c->popup()))
            popup->setUniformItemSizes(true);
}

}  // namespace platform
