/*
 * Double-clicks a grid's header and looks at the modal dialog this opens: its caption and table
 * are noted and the dialog is rejected at once.
 */
#include "support/gridsettingsprobe.h"

#include "core/gridsettingdialog.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QTimer>

namespace testsupport {

GridSettingsOpened gridSettingsOnHeaderDoubleClick(platform::GridView& grid, int column) {
    GridSettingsOpened opened;
    // The timer is queued before the click, so a modal dialog the click opens is inspected from
    // inside its own loop, before the emit returns.
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<core::Tfrmgridsetting*>(QApplication::activeModalWidget())) {
            opened.caption = dlg->windowTitle();
            opened.table = dlg->TableName;
            dlg->reject();
        }
    });
    emit grid.cellDoubleClicked(column, 0);
    return opened;
}

}  // namespace testsupport
