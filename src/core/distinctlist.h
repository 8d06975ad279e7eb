#pragma once
// Whole-column DISTINCT lists (names used on earlier documents, customers)
// read cheaply on large files.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {

// The values of SELECT DISTINCT column FROM table [WHERE column<>''] as texts
// (NULL as the empty text). Where an index begins with the column, the
// values are read one seek each, in the column's order (cost by the number
// of values, not of rows); otherwise, or when there are very many values,
// by one DISTINCT read. table and column are the program's own names.
QStringList DistinctColumnTexts(const QString& table, const QString& column, bool nonEmpty);

// The first column of every row of a read, as texts, read in bulk.
QStringList ColumnTexts(const QString& sql, const QVariantList& params = {});

}  // namespace core
