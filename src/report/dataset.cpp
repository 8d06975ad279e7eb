/*
 * Keeps the record cursor shared by every dataset and builds in-memory datasets from rows, a
 * database query or CSV text. Subclasses supply counts and values; the base keeps the current
 * record and the bof and eof flags. Each loader that fills rows calls resetCursor afterwards, so
 * the cursor moves off -1. Display text is chosen by each value's runtime type.
 */
#include "report/dataset.h"

#include "platform/database.h"
#include "platform/numfmt.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace report {

ReportError::ReportError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

Dataset::~Dataset() = default;

void Dataset::resetCursor() {
    const int n = recordCount();
    // bof is set even when records exist, so a freshly reset cursor reads as at the start; eof is
    // set only when there are none.
    m_current = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
}

void Dataset::first() {
    resetCursor();
}

void Dataset::last() {
    const int n = recordCount();
    // On an empty dataset this leaves the cursor at -1 with both flags set; otherwise eof is
    // already true at the last record.
    m_current = n - 1;
    m_eof = true;
    m_bof = n == 0;
}

void Dataset::next() {
    if (m_eof)
        return;
    m_bof = false;
    // Moving past the last record keeps it current and only raises eof; e.g. with 3 records,
    // next() from record 2 sets eof and recNo stays 2.
    if (m_current + 1 < recordCount())
        ++m_current;
    else
        m_eof = true;
}

void Dataset::prior() {
    if (m_bof)
        return;
    m_eof = false;
    if (m_current > 0)
        --m_current;
    else
        m_bof = true;
}

int Dataset::fieldIndex(const QString& name) const {
    const QStringList names = fieldNames();
    // The first name that matches wins, so two fields differing only in case resolve to the lower
    // index.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Dataset::fieldByName(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw ReportError(QStringLiteral("字段“%1”不存在").arg(name));
    return i;
}

bool Dataset::isNull(int field) const {
    const QVariant v = value(field);
    // An invalid variant, which MemoryDataset::value returns outside the records or past a short
    // row, counts as null just like a database null.
    return !v.isValid() || v.isNull();
}

QString Dataset::displayText(int field) const {
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::FloatToText(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Byte arrays in Blob fields show a placeholder rather than their bytes; in other fields
        // the bytes are read as UTF-8 text.
        return fieldKind(field) == FieldKind::Blob ? QStringLiteral("(BLOB)")
                                                   : QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------------------

MemoryDataset::MemoryDataset(const QStringList& fields, const QVector<FieldKind>& kinds) {
    setFields(fields, kinds);
}

void MemoryDataset::setFields(const QStringList& fields, const QVector<FieldKind>& kinds) {
    m_fields = fields;
    m_kinds = kinds;
    // Kinds beyond the field list are dropped and missing ones become Text, so there is one kind
    // per field.
    m_kinds.resize(fields.size(), FieldKind::Text);
    for (int i = int(kinds.size()); i < fields.size(); ++i)
        m_kinds[i] = FieldKind::Text;
    m_rows.clear();
    resetCursor();
}

void MemoryDataset::appendRow(const QVariantList& row) {
    m_rows.append(row);
    // Only the first row needs a reset, which moves the cursor from -1 to record 0; later rows
    // leave the position and flags as they are.
    if (m_rows.size() == 1)
        resetCursor();
}

void MemoryDataset::clear() {
    m_rows.clear();
    resetCursor();
}

FieldKind MemoryDataset::fieldKind(int field) const {
    return field >= 0 && field < m_kinds.size() ? m_kinds[field] : FieldKind::Other;
}

QVariant MemoryDataset::value(int field) const {
    const int r = recNo();
    if (r < 0 || r >= m_rows.size() || field < 0)
        return {};
    const QVariantList& row = m_rows[r];
    return field < row.size() ? row[field] : QVariant();
}

namespace {

FieldKind kindOfType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldKind::Number;
    case QMetaType::QString:
        return FieldKind::Text;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::UnknownType:
        return FieldKind::Text;
    default:
        return FieldKind::Other;
    }
}

}  // namespace

std::unique_ptr<MemoryDataset> MemoryDataset::fromQuery(const platform::Database& db,
                                                        const QString& sql,
                                                        const QVariantList& params) {
    QSqlQuery q = db.query(sql, params);
    const QSqlRecord rec = q.record();
    QStringList names;
    QVector<int> declared;
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        declared << rec.field(i).metaType().id();
    }
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows << row;
    }
    // Columns of expressions carry no declared type in SQLite: take the kind
    // from the first value that is not null.
    QVector<FieldKind> kinds;
    for (int i = 0; i < names.size(); ++i) {
        int type = declared[i];
        // E.g. a column with no declared type whose first two values are null and third a double
        // becomes Number; if every value is null it stays UnknownType and so becomes Text.
        if (type == QMetaType::UnknownType) {
            for (const QVariantList& row : rows) {
                if (!row[i].isNull()) {
                    type = row[i].typeId();
                    break;
                }
            }
        }
        kinds << kindOfType(type);
    }
    auto ds = std::make_unique<MemoryDataset>(names, kinds);
    ds->m_rows = std::move(rows);
    // The constructor reset the cursor while there were no rows; resetting again makes record 0
    // current.
    ds->resetCursor();
    return ds;
}

namespace {

QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field; elsewhere it is kept as a
        // literal, and text after a closing quote is appended, so "a"b reads as ab.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // A line break on a line with nothing on it adds no record, so blank lines are
            // skipped; a line holding only a comma yields two empty fields, and CR LF counts as
            // one break.
            if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
                record << field;
                records << record;
            }
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw ReportError(QStringLiteral("CSV 文件中的引号没有结束"));
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

}  // namespace

std::unique_ptr<MemoryDataset> MemoryDataset::fromCsv(const QByteArray& csv) {
    QByteArray bytes = csv;
    // A UTF-8 byte order mark is dropped so it does not become part of the first field name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QList<QStringList> records = parseCsv(QString::fromUtf8(bytes));
    auto ds = std::make_unique<MemoryDataset>();
    if (records.isEmpty())
        return ds;
    QStringList names = records.first();
    for (QString& name : names)
        name = name.trimmed();
    ds->setFields(names);
    for (int r = 1; r < records.size(); ++r) {
        QVariantList row;
        // Each record is stored with as many values as it holds; a short one reads null in its
        // missing fields.
        for (const QString& v : records[r])
            row << v;
        ds->m_rows << row;
    }
    ds->resetCursor();
    return ds;
}

std::unique_ptr<MemoryDataset> MemoryDataset::fromCsvFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("无法打开文件 %1：%2").arg(path, f.errorString()));
    return fromCsv(f.readAll());
}

}  // namespace report
