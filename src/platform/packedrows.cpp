#include "platform/packedrows.h"

#include "platform/numfmt.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform {

PackedRows::PackedRows(int columnCount) : m_cols(std::max(0, columnCount)) {}

void PackedRows::reserve(qsizetype rows, qsizetype bytes) {
    m_start.reserve(size_t(rows) * size_t(m_cols));
    m_data.reserve(size_t(bytes));
}

void PackedRows::startCell(Tag tag, qsizetype payload) {
    const size_t at = m_data.size();
    // Offsets are 32-bit to keep the index small; a list of 4 GB is no list.
    if (at + size_t(payload) + 1 > std::numeric_limits<quint32>::max())
        throw std::length_error("list too large to show");
    m_start.push_back(quint32(at));
    m_data.push_back(tag);
}

void PackedRows::addNull() {
    startCell(Null, 0);
}

void PackedRows::addText(const char* utf8, qsizetype bytes) {
    startCell(Text, bytes);
    m_data.insert(m_data.end(), utf8, utf8 + bytes);
}

void PackedRows::addInteger(qint64 value) {
    startCell(Integer, sizeof value);
    const char* p = reinterpret_cast<const char*>(&value);
    m_data.insert(m_data.end(), p, p + sizeof value);
}

void PackedRows::addReal(double value) {
    startCell(Real, sizeof value);
    const char* p = reinterpret_cast<const char*>(&value);
    m_data.insert(m_data.end(), p, p + sizeof value);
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
    const size_t end = i + 1 < m_start.size() ? m_start[i + 1] : m_data.size();
    *bytes = qsizetype(end - begin);
    return m_data.data() + begin;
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
