/*
 * Reads and writes the caption and width of the grid columns kept in picxGridsetting. Rows travel
 * as plain texts: LoadColumnSettings turns each stored value into text for the dialog.
 * SaveColumnSettings checks them with CheckColumnSettings first, then writes them back by item id.
 */
#include "core/gridsettings.h"

#include "core/datafunctions.h"
#include "platform/database.h"

#include <QSqlQuery>

#include <stdexcept>

namespace core {

namespace {

// Trims the text, then parses it as a 64-bit integer. `out` gets the parsed value even when
// parsing fails, and that value is 0 then: " 42 " gives true and 42, "4.5" gives false and 0.
bool wholeNumber(const QString& text, qlonglong* out = nullptr) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (out)
        *out = v;
    return ok;
}

}  // namespace

QList<GridSettingRow> LoadColumnSettings(const QString& tableName) {
    // The table name is bound as a parameter, so any characters it holds reach the WHERE clause as
    // data.
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT fitemid, fshowname, fwidth FROM picxGridsetting "
                       "WHERE ftablename = ? AND fsethide = 0 ORDER BY findex"),
        {tableName});
    QList<GridSettingRow> rows;
    while (q.next())
        rows << GridSettingRow{VariantText(q.value(0)), VariantText(q.value(1)), VariantText(q.value(2))};
    return rows;
}

QString CheckColumnSettings(const QList<GridSettingRow>& rows) {
    for (const GridSettingRow& r : rows) {
        // Rows with a blank id are skipped here as in SaveColumnSettings, so blank grid rows never
        // stop a save.
        if (r.id.trimmed().isEmpty())
            continue;
        if (!wholeNumber(r.id))
            return QStringLiteral("无效的列编号“%1”。").arg(r.id);
        const QString caption = r.caption.trimmed();
        if (caption.contains(QLatin1Char(',')))
            return QStringLiteral("列名称“%1”中不能有逗号“,”，请修改后再保存。").arg(caption);
        qlonglong width = 0;
        const QString w = r.width.trimmed();
        // "-5" parses but fails width < 0, "abc" fails to parse, and an empty width passes.
        if (!w.isEmpty() && (!wholeNumber(w, &width) || width < 0))
            return QStringLiteral("列“%1”的宽度“%2”不是有效的数字，请输入不小于0的整数。")
                .arg(caption, r.width);
    }
    return {};
}

void SaveColumnSettings(const QList<GridSettingRow>& rows) {
    const QString problem = CheckColumnSettings(rows);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
    platform::Database& db = platform::Database::instance();
    // The commit is reached only after every update has run without throwing.
    platform::Transaction t(db);
    for (const GridSettingRow& r : rows) {
        if (r.id.trimmed().isEmpty())
            continue;
        qlonglong id = 0;
        // The id was already checked by CheckColumnSettings, so the result is ignored.
        wholeNumber(r.id, &id);
        qlonglong width = 0;
        wholeNumber(r.width, &width);  // empty width saves 0
        db.execute(QStringLiteral("UPDATE picxGridsetting SET fwidth = ? WHERE fitemid = ?"), {width, id});
        const QString caption = r.caption.trimmed();
        if (!caption.isEmpty())  // an emptied caption keeps the old one
            db.execute(QStringLiteral("UPDATE picxGridsetting SET fshowname = ? WHERE fitemid = ?"),
                       {caption, id});
    }
    t.commit();
}

}  // namespace core
