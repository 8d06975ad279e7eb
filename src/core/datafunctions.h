#pragma once
// Single values, counts and next keys; text splitting; grid-setting columns;
// the status-bar tip. Conditions are SQL conditions written by the caller with
// "?" placeholders (an optional leading "where" is accepted) plus the values to
// bind: no value is ever pasted into a statement.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QRandomGenerator;

namespace core {

// Largest value of field plus one, as a whole number; "1" when there is no row
// or no value. A stored value that is not a whole number raises an error.
// Example: GetNextId("cqproduct", "FIndex", "FClassID=?", {classId}).
QString GetNextId(const QString& table, const QString& field, const QString& condition = {},
                  const QVariantList& params = {});

// The field of the first selected row as text (see VariantText); empty when no row.
QString GetFieldValue(const QString& table, const QString& field, const QString& condition = {},
                      const QVariantList& params = {});

// count(field) over the selected rows ("*" counts rows).
int GetRecordCount(const QString& table, const QString& field, const QString& condition = {},
                   const QVariantList& params = {});

// A stored value as the grids show it: empty for NULL, whole numbers without
// decimals, other doubles with 15 significant digits, texts unchanged.
QString VariantText(const QVariant& value);

// Parts between commas, not trimmed; a trailing comma adds no empty part; an
// empty text gives an empty list.  'a,,b,' -> 'a', '', 'b'.
QStringList SplitByComma(const QString& text);

// Parts between blanks, trimmed: 'a  b c' -> 'a','b','c'; a leading blank
// gives an empty first part; an empty text gives one empty part.
QStringList SplitBySpace(const QString& text);

// A customer name or contract number as the documents key it: the characters
// up to the blank (U+0000 to U+0020: blanks, tabs, line breaks) go from both
// ends; every other character stays, the full-width blank U+3000 included,
// since a stored key may end in one. Every road that stores, compares or
// searches such a typed text (the document and customer saves, the document
// search, the statistics, the statements, the payment look-ups, the listing
// tool) trims it here, so that what one finds the others find too.
// "\tHT-004 " -> "HT-004";  "HT-004\u3000" stays.
QString TrimKey(const QString& text);
// The same characters for SQLite's TRIM(x, ?), for keys trimmed in a
// statement. U+0000 is left out: TRIM reads its set only up to a U+0000, and
// no key holds one.
QString TrimKeySqlCharacters();

// The query's field names in order, joined by ",".
QString GetQueryFieldNames(const QSqlQuery& query);

// The values of one picxGridsetting column ("ffieldname", "fshowname",
// "fwidth", "falign", ...) of a grid key's shown rows (fhide=0) in findex
// order, joined by ","; empty when there is none.
QString GetGridSettingColumn(const QString& gridKey, const QString& column);

// The shown columns of a grid key as a select list, each checked against the
// table and quoted: "FModelID","FBianma",...  Refuses (SqlError) a field the
// table does not have.
QString GridSelectList(const QString& gridKey, const QString& table);
// "SELECT <GridSelectList> FROM <table>"; the caller appends its condition and
// order (with bound values).
QString GridSelectSql(const QString& gridKey, const QString& table);

// A random tip of cqfriendhint: a key drawn from 0..count (count+1 values),
// the tip with that key trimmed, empty when there is none (always for 0).
QString GetRandomHint(QRandomGenerator* generator = nullptr);

}  // namespace core
