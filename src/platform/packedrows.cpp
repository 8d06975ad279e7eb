/*
 * Stores a table of cells in one growable byte buffer. Each cell is a one-byte tag followed by its
 * payload: nothing for null, 8 raw bytes for an integer or real, and the UTF-8 bytes for text.
 * m_start holds each cell's 32-bit start offset, and cellData finds cell (row, col) at index
 * row*m_cols+col, so cells must be added row by row, m_cols per row.
 */
#include "platform/packedrows.h"

#include "platform/numfmt.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace platform {

PackedRows::PackedRows(int columnCount) : m_cols(std::max(0, columnCount)) {}

PackedRows::Buffer::Buffer(const Buffer& other) {
    *this = other;
}

PackedRows::Buffer& PackedRows::Buffer::operator=(const Buffer& other) {
    if (this == &other)
        return *this;
    size = 0;
    grow(other.size);
    if (other.size)
        std::memcpy(data, other.data, other.size);
    size = other.size;
    return *this;
}

PackedRows::Buffer::~Buffer() {
    std::free(data);
}

void PackedRows::Buffer::grow(size_t needed) {
    if (needed <= capacity)
        return;
    // Grows to at least 4096 bytes, then by half again each time, or straight to `needed` if that
    // is larger: a capacity of 4096 that needs 5000 becomes 6144.
    const size_t next = std::max(needed, capacity < 4096 ? size_t(4096) : capacity + capacity / 2);
    char* p = static_cast<char*>(std::realloc(data, next));
    // On failure the old block stays valid in data, because realloc leaves it untouched.
    if (!p)
        throw std::bad_alloc();
    data = p;
    capacity = next;
}

void PackedRows::reserve(qsizetype rows, qsizetype bytes) {
    m_start.reserve(size_t(rows) * size_t(m_cols));
    m_data.grow(size_t(bytes));
}

char* PackedRows::startCell(Tag tag, qsizetype payload) {
    const size_t at = m_data.size;
    // Offsets are 32-bit to keep the index small; a list of 4 GB is no list.
    if (at + size_t(payload) + 1 > std::numeric_limits<quint32>::max())
        throw std::length_error("list too large to show");
    m_start.push_back(quint32(at));
    // grow may move the buffer, so the pointer is taken only after it.
    m_data.grow(at + 1 + size_t(payload));
    char* p = m_data.data + at;
    *p = tag;
    m_data.size = at + 1 + size_t(payload);
    // Callers write exactly `payload` bytes after the tag through this pointer.
    return p + 1;
}

void PackedRows::addNull() {
    startCell(Null, 0);
}

void PackedRows::addText(const char* utf8, qsizetype bytes) {
    char* p = startCell(Text, bytes);
    if (bytes > 0)
        std::memcpy(p, utf8, size_t(bytes));
}

void PackedRows::addInteger(qint64 value) {
    std::memcpy(startCell(Integer, sizeof value), &value, sizeof value);
}

void PackedRows::addReal(double value) {
    std::memcpy(startCell(Real, sizeof value), &value, sizeof value);
}

void PackedRows::addValue(const QVariant& value) {
    if (value.isNull()) {
        addNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        addReal(value.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Types not listed here, unsigned 64-bit and bool among them, are stored as their text.
        addInteger(value.toLongLong());
        return;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        addText(utf8.constData(), utf8.size());
    }
    }
}

void PackedRows::addEmptyRow() {
    ++m_rows;
}

const char* PackedRows::cellData(int row, int col, qsizetype* bytes) const {
    if (row < 0 || col < 0 || col >= m_cols || row >= rowCount()) {
        *bytes = 0;
        return nullptr;
    }
    const size_t i = size_t(row) * size_t(m_cols) + size_t(col);
    const size_t begin = m_start[i];
    // The last cell has no following offset, so it ends at the buffer's end. The byte count
    // returned includes the tag byte.
    const size_t end = i + 1 < m_start.size() ? m_start[i + 1] : m_data.size;
    *bytes = qsizetype(end - begin);
    return m_data.data + begin;
}

bool PackedRows::isNull(int row, int col) const {
    qsizetype n = 0;
    const char* p = cellData(row, col, &n);
    return !p || *p == Null;
}

double PackedRows::number(int row, int col) const {
    qsizetype n = 0;
    const char* p = cellData(row, col, &n);
    if (!p)
        return 0.0;
    switch (*p) {
    case Integer: {
        qint64 v;
        std::memcpy(&v, p + 1, sizeof v);
        return double(v);
    }
    case Real: {
        double v;
        std::memcpy(&v, p + 1, sizeof v);
        return v;
    }
    case Text:
        return QByteArray::fromRawData(p + 1, n - 1).trimmed().toDouble();
    default:
        return 0.0;
    }
}

QString PackedRows::text(int row, int col) const {
    qsizetype n = 0;
    const char* p = cellData(row, col, &n);
    if (!p)
        return {};
    switch (*p) {
    case Text:
        return QString::fromUtf8(p + 1, n - 1);
    case Integer: {
        qint64 v;
        std::memcpy(&v, p + 1, sizeof v);
        return QString::number(v);
    }
    case Real: {
        double v;
        std::memcpy(&v, p + 1, sizeof v);
        // Reals go through StoredNumberText, so this text matches what grids show for the same
        // value.
        return StoredNumberText(v);
    }
    default:
        return {};
    }
}

PackedRows::Cell PackedRows::cell(int row, int col) const {
    qsizetype n = 0;
    const char* p = cellData(row, col, &n);
    Cell c;
    if (!p)
        return c;
    switch (*p) {
    case Text:
        c.kind = Kind::Text;
        // The view points into the buffer and is valid only while this PackedRows is alive and no
        // cell is added, since adding can move the buffer.
        c.utf8 = QByteArrayView(p + 1, n - 1);
        break;
    case Integer:
        c.kind = Kind::Integer;
        std::memcpy(&c.integer, p + 1, sizeof c.integer);
        break;
    case Real:
        c.kind = Kind::Real;
        std::memcpy(&c.real, p + 1, sizeof c.real);
        break;
    default:
        break;
    }
    return c;
}

QStringList PackedRows::rowTexts(int row) const {
    QStringList out;
    out.reserve(m_cols);
    for (int c = 0; c < m_cols; ++c)
        out << text(row, c);
    return out;
}

}  // namespace platform
