#pragma once
// The column settings a user may edit for one grid key: caption and width of
// the picxGridsetting rows offered in the settings dialog (fsethide = 0).
#include <QList>
#include <QString>

namespace core {

// One row as the dialog's grid holds it (texts as typed).
struct GridSettingRow {
    QString id;       // fitemid
    QString caption;  // fshowname
    QString width;    // fwidth
};

// The offered rows of a grid key in findex order, hidden columns included.
QList<GridSettingRow> LoadColumnSettings(const QString& tableName);

// Empty when the rows can be saved, else the message for the user: a caption
// with a comma (the grids split their captions at commas) or a width that is
// not a whole number of pixels >= 0. Rows without id are not checked.
QString CheckColumnSettings(const QList<GridSettingRow>& rows);

// Writes every row with an id, all in one transaction: the width (0 when
// empty) and, when not empty, the caption. Throws std::invalid_argument with
// the message of CheckColumnSettings (nothing written), or platform::SqlError.
void SaveColumnSettings(const QList<GridSettingRow>& rows);

}  // namespace core
