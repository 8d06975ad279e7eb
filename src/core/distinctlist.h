#pragma once
// Whole-column DISTINCT lists (names used on earlier documents, customers)
// read cheaply on large files.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform {
class PackedRows;
}

namespace core {

// The values of SELECT DISTINCT column FROM table [WHERE column<>''] as texts
// (NULL as the empty text). Where an index begins with the column, the
// values are read one seek each, in the column's order (cost by the number
// of values, not of rows); otherwise, or when there are very many values,
// by one DISTINCT read. table and column are the program's own names.
QStringList DistinctColumnTexts(const QString& table, const QString& column, bool nonEmpty);
// The same values as packed rows of one column, for long lists; `ordered`
// asks for the column's order also where no index gives it.
std::shared_ptr<platform::PackedRows> DistinctColumnRows(const QString& table, const QString& column,
                                                         bool nonEmpty, bool ordered = false);

// The first column of every row of a read, as texts, read in bulk.
QStringList ColumnTexts(const QString& sql, const QVariantList& params = {});
// The same as packed rows of one column.
std::shared_ptr<platform::PackedRows> ColumnRows(const QString& sql, const QVariantList& params = {});
// The texts of packed rows' first column.
QStringList FirstColumnTexts(const platform::PackedRows& rows);

}  // namespace core
