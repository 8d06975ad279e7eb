#pragma once
// Plain records shared by the windows: the data hung on a class-tree node and
// the target of a grid export.
#include <QMetaType>
#include <QString>

namespace core {

// One tree node's row. NodeTable names the table the row came from; for a
// knowledge entry it is the entry's content table.
struct TBases {
    int NodeId = 0;
    int NodeParentId = 0;
    QString NodeName;
    QString NodeTable;
    QString NodeText1;
    QString NodeText2;
    QString NodeText3;
};

// Where ExportGridToExcel writes: an empty FileName (after trimming) asks
// with a save dialog.
struct TSAVEGRID {
    QString FileName;
    QString SheetName;
};

}  // namespace core

Q_DECLARE_METATYPE(core::TBases)
