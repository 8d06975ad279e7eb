#pragma once
// The record sources that report field references read: an abstract cursor
// over rows of named fields, and an in-memory table filled from a query or a
// CSV file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace platform {
class Database;
}

namespace report {

// Raised for references the report cannot satisfy (unknown dataset or field,
// unreadable data); the preview and print entry points report it.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// How a field's value becomes cell text.
enum class FieldKind {
    Number,  // formatted with the cell's display format when it has one
    Text,    // formatted like a number when it reads as one and the cell has a format
    Blob,    // bytes of a picture
    Other,   // dates, Booleans and the rest: always the display text
};

// A cursor over records. The rules are those of the classic record set:
// - first() and last() make the first or last record current; first() sets
//   bof, last() sets eof (so a loop that waits for eof after last() ends);
// - next() on the last record stays there and sets eof; prior() on the first
//   stays there and sets bof; any successful move clears both;
// - an empty dataset is at bof and eof at once.
class Dataset {
public:
    virtual ~Dataset();

    virtual int recordCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual FieldKind fieldKind(int field) const = 0;
    // The value of a field at the current record; invalid outside the records.
    virtual QVariant value(int field) const = 0;

    // Opening and closing, for sources that hold a live connection.
    virtual void open() {}
    virtual void close() {}

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_current; }  // 0-based; -1 when empty

    int fieldCount() const { return fieldNames().size(); }
    // Field lookup ignores letter case, as the original record sets did; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Like fieldIndex, but a missing field is a ReportError naming it.
    int fieldByName(const QString& name) const;

    bool isNull(int field) const;
    // The field's text as a grid would show it: numbers with up to 15
    // significant digits, dates "yyyy-MM-dd", null as "".
    QString displayText(int field) const;

protected:
    // Subclasses call this after their rows change.
    void resetCursor();

private:
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

// Rows of values in memory, with named fields.
class MemoryDataset : public Dataset {
public:
    MemoryDataset() = default;
    explicit MemoryDataset(const QStringList& fields, const QVector<FieldKind>& kinds = {});

    // A field without a kind given is Text.
    void setFields(const QStringList& fields, const QVector<FieldKind>& kinds = {});
    // Rows shorter than the field list read as null in the missing fields.
    void appendRow(const QVariantList& row);
    void clear();

    int recordCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    FieldKind fieldKind(int field) const override;
    QVariant value(int field) const override;

    // Runs a read through the database (every value bound) and copies its rows.
    // Field kinds follow the column types: numbers, text, bytes, other.
    static std::unique_ptr<MemoryDataset> fromQuery(const platform::Database& db, const QString& sql,
                                                    const QVariantList& params = {});

    // A CSV text (UTF-8, comma separated, double quotes around fields that hold
    // commas, quotes or line breaks; "" inside quotes is one quote). The first
    // record names the fields; every value is text. Throws ReportError on an
    // unterminated quote.
    static std::unique_ptr<MemoryDataset> fromCsv(const QByteArray& csv);
    static std::unique_ptr<MemoryDataset> fromCsvFile(const QString& path);

private:
    QStringList m_fields;
    QVector<FieldKind> m_kinds;
    QVector<QVariantList> m_rows;
};

}  // namespace report
