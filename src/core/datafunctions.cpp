/*
 * Small helpers over the application database: the largest value, one value or a count from a
 * table under an optional condition, query values as text, string splitting and trimming, and
 * column lists from the grid settings table picxGridsetting. Table and column names pass
 * CheckedTable and CheckedColumn, or are matched against the table's real columns, before they
 * enter SQL text; values travel as bound params. VariantText is the one conversion used for every
 * value read.
 */
#include "core/datafunctions.h"

#include "core/sqlnames.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlRecord>

#include <cmath>
#include <cstdio>

namespace core {

namespace {

// " WHERE <condition>" or nothing; a leading "where" written by the caller is
// taken as part of the form.
QString whereClause(const QString& condition) {
    // Strips one leading "where" followed by whitespace, in any case, so "  WHERE a = ?" becomes "
    // WHERE a = ?", and a blank condition gives no clause.
    static const QRegularExpression leadingWhere(QStringLiteral("^\\s*where\\s+"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString c = condition.trimmed();
    c.remove(leadingWhere);
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c;
}

platform::Database& db() {
    return platform::Database::instance();
}

}  // namespace

QString VariantText(const QVariant& value) {
    // Null and invalid values give empty text; doubles and floats go through StoredNumberText,
    // everything else through toString.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::StoredNumberText(value.toDouble());
    default:
        return value.toString();
    }
}

// Returns MAX(field) + 1 as text: a MAX of 41 gives "42", and an empty table or an all-null column
// gives "1".
QString GetNextId(const QString& table, const QString& field, const QString& condition,
                  const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2%3")
                            .arg(CheckedColumn(table, field), CheckedTable(table), whereClause(condition));
    const QVariant v = db().scalar(sql, params);
    const QString text = VariantText(v).trimmed();
    if (text.isEmpty())
        return QStringLiteral("1");
    bool ok = false;
    qlonglong n = text.toLongLong(&ok);
    if (!ok) {
        // A REAL column may hold a whole number as 5.0.
        const double d = v.toDouble(&ok);
        // A non-integer text is retried as a double and accepted only when finite, whole and below
        // 9e15 in size, within the range where doubles hold integers exactly; anything else throws
        // SqlError.
        if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            n = static_cast<qlonglong>(d);
        else
            throw platform::SqlError(
                QStringLiteral("“%1”不是有效的整数（%2.%3）").arg(text, table, field));
    }
    return QString::number(n + 1);
}

QString GetFieldValue(const QString& table, const QString& field, const QString& condition,
                      const QVariantList& params) {
    // LIMIT 1 without ORDER BY takes whichever matching row comes first; a null value gives empty
    // text.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 LIMIT 1")
                            .arg(CheckedColumn(table, field), CheckedTable(table), whereClause(condition));
    return VariantText(db().scalar(sql, params));
}

int GetRecordCount(const QString& table, const QString& field, const QString& condition,
                   const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT COUNT(%1) FROM %2%3")
                            .arg(CheckedColumn(table, field), CheckedTable(table), whereClause(condition));
    // COUNT(field) counts only the rows where field is not null.
    return db().scalar(sql, params).toInt();
}

// "a,b," gives a and b, an empty text gives no parts, and "a,,b" keeps the empty middle part.
QStringList SplitByComma(const QString& text) {
    QStringList parts = text.split(QLatin1Char(','));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();  // a trailing comma (or an empty text) adds no part
    return parts;
}

// Splits at each blank and trims the rest, so runs of blanks collapse: "a  b" gives a and b, while
// an empty text gives one empty part and "a " gives a and an empty part.
QStringList SplitBySpace(const QString& text) {
    QStringList parts;
    QString rest = text;
    for (;;) {
        const int blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            parts << rest;
            return parts;
        }
        parts << rest.left(blank + 1).trimmed();
        rest = rest.mid(blank + 1).trimmed();
    }
}

namespace {
// Every code unit up to and including the space counts, controls among them; unlike
// QString::trimmed, non-ASCII spaces such as U+3000 are kept.
bool trimmedFromKey(QChar c) {
    return c.unicode() <= u' ';
}
}  // namespace

QString TrimKey(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmedFromKey(text.at(begin)))
        ++begin;
    while (end > begin && trimmedFromKey(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The characters TrimKey removes, except U+0000, as one string of the 32 code units U+0001 to
// U+0020.
QString TrimKeySqlCharacters() {
    QString chars;
    for (char16_t c = 1; trimmedFromKey(QChar(c)); ++c)
        chars += QChar(c);
    return chars;
}

// The field names of the query's record in column order, comma-joined.
QString GetQueryFieldNames(const QSqlQuery& query) {
    const QSqlRecord rec = query.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names.join(QLatin1Char(','));
}

// One column's values from the grid's unhidden setting rows, in findex order and comma-joined; an
// unknown gridKey gives empty text.
QString GetGridSettingColumn(const QString& gridKey, const QString& column) {
    const QString table = QStringLiteral("picxGridsetting");
    QSqlQuery q = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE ftablename = ? AND fhide = 0 "
                                            "ORDER BY findex")
                                 .arg(CheckedColumn(table, column), CheckedTable(table)),
                             {gridKey});
    QStringList values;
    while (q.next())
        values << VariantText(q.value(0));
    return values.join(QLatin1Char(','));
}

// Each configured field name is matched case-insensitively against the table's real columns and
// written in the column's own spelling, quoted; a name with no match throws SqlError, and when
// several columns match, the last one wins.
QString GridSelectList(const QString& gridKey, const QString& table) {
    const QStringList real = db().columns(table.trimmed());
    QSqlQuery q = db().query(QStringLiteral("SELECT ffieldname FROM picxGridsetting "
                                            "WHERE ftablename = ? AND fhide = 0 ORDER BY findex"),
                             {gridKey});
    QStringList quoted;
    while (q.next()) {
        const QString field = q.value(0).toString().trimmed();
        QString found;
        for (const QString& c : real)
            if (c.compare(field, Qt::CaseInsensitive) == 0)
                found = c;
        if (found.isEmpty())
            throw platform::SqlError(
                QStringLiteral("表格设置中的列“%1”不在表“%2”中").arg(field, table));
        quoted << platform::quoteIdentifier(found);
    }
    return quoted.join(QLatin1Char(','));
}

QString GridSelectSql(const QString& gridKey, const QString& table) {
    return QStringLiteral("SELECT %1 FROM %2").arg(GridSelectList(gridKey, table), CheckedTable(table));
}

// n counts the rows with a non-null finterid; k is drawn from 0 to n inclusive and the hint is
// read by finterid = k, so an id with no row gives empty text. A null generator uses the global
// one.
QString GetRandomHint(QRandomGenerator* generator) {
    QRandomGenerator* gen = generator ? generator : QRandomGenerator::global();
    const int n = GetRecordCount(QStringLiteral("cqfriendhint"), QStringLiteral("finterid"));
    const int k = static_cast<int>(gen->bounded(static_cast<quint32>(n) + 1));
    return VariantText(db().scalar(QStringLiteral("SELECT fhint FROM cqfriendhint WHERE finterid = ?"), {k}))
        .trimmed();
}

}  // namespace core
