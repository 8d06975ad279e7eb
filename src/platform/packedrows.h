#pragma once
// Rows read in bulk, kept as the database stores them: texts as UTF-8 and
// numbers as numbers, all in one buffer. A cell becomes a QString only when
// it is asked for (a grid asks for the cells it shows), so a list of 100,000
// rows costs little more than reading it.
#include "platform/gridrowsource.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform {

class PackedRows : public GridRowSource {
public:
    explicit PackedRows(int columnCount);

    int columnCount() const override { return m_cols; }
    int rowCount() const { return m_cols == 0 ? m_rows : int(m_start.size() / size_t(m_cols)); }
    QStringList columnNames;  // every field of the statement, also those not kept

    // Appending: columnCount cells make a row.
    void addNull();
    void addText(const char* utf8, qsizetype bytes);
    void addInteger(qint64 value);
    void addReal(double value);
    // A value as Qt's driver hands it over: numbers stay numbers, the rest its text.
    void addValue(const QVariant& value);
    void addEmptyRow();  // for a result without columns
    void reserve(qsizetype rows, qsizetype bytes);

    // A cell as the program shows a stored value (core::VariantText): NULL
    // empty, integers in full, reals with up to 15 significant digits.
    QString text(int row, int col) const;
    bool isNull(int row, int col) const;
    // A cell as a number, as QVariant::toDouble reads a stored value: NULL
    // and a text that is no number give 0.
    double number(int row, int col) const;
    QStringList rowTexts(int row) const;
    QString cellText(int row, int col) const override { return text(row, col); }

    // A cell as stored, for readers that write it on without a QString.
    enum class Kind : char { Null, Text, Integer, Real };
    struct Cell {
        Kind kind = Kind::Null;
        QByteArrayView utf8;  // Text only
        qint64 integer = 0;   // Integer only
        double real = 0;      // Real only
    };
    Cell cell(int row, int col) const;
    // Bytes held, for a listing's memory figures.
    size_t bytesUsed() const { return m_data.capacity + m_start.capacity() * sizeof(quint32); }

private:
    enum Tag : char { Null, Text, Integer, Real };
    // Room for a cell of `payload` bytes after its tag; the tag is written.
    char* startCell(Tag tag, qsizetype payload);
    const char* cellData(int row, int col, qsizetype* bytes) const;

    int m_cols;
    int m_rows = 0;                // only for column-less results
    // Per cell: tag byte, then text or number. Grown with realloc, which can
    // move a large block's pages instead of copying them, and never zeroed.
    struct Buffer {
        char* data = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        Buffer() = default;
        Buffer(const Buffer& other);
        Buffer& operator=(const Buffer& other);
        ~Buffer();
        void grow(size_t needed);
    };
    Buffer m_data;
    std::vector<quint32> m_start;  // start of every cell in m_data
};

}  // namespace platform
