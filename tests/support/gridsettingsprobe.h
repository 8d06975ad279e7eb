#pragma once
// What a double click on a grid's header opens: the caption and table of
// the grid-settings dialog, closed again at once (empty when none opened).
#include <QString>

namespace platform {
class GridView;
}

namespace testsupport {

struct GridSettingsOpened {
    QString caption;
    QString table;
};

GridSettingsOpened gridSettingsOnHeaderDoubleClick(platform::GridView& grid, int column = 5);

}  // namespace testsupport
