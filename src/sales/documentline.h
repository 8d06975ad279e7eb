#pragma once
// One line of a line document's grid as texts, addressed by the grid's fixed
// column numbers: column 0 the row number, 1 and 2 the stored key and line
// number. Quote and bill lines are this with their own column count; the
// windows copy a grid row into a line, let the rules work on it and copy it
// back.
#include "core/datafunctions.h"

#include <QString>

#include <array>

namespace sales {

template <int ColumnCount>
struct DocumentLine {
    static constexpr int columnCount = ColumnCount;
    std::array<QString, ColumnCount> cells;

    QString& operator[](int col) { return cells[static_cast<size_t>(col)]; }
    const QString& operator[](int col) const { return cells[static_cast<size_t>(col)]; }
    // The cell as a key: what a save compares and a look-up searches with.
    QString trimmed(int col) const { return core::TrimKey((*this)[col]); }
    bool isEmpty(int col) const { return trimmed(col).isEmpty(); }

    // The line as stored: its number in the grid and its key and line number.
    void stamp(const QString& interId, int entry) {
        (*this)[0] = QString::number(entry);
        (*this)[1] = interId;
        (*this)[2] = QString::number(entry);
    }
};

// The number formats and default unit of a line document's grid, and whether
// a line without its own personal cost takes one (each document has its own
// parameter for that).
struct LineSettings {
    QString qtyFormat = QStringLiteral("0.00");
    QString priceFormat = QStringLiteral("0.00");
    QString defaultUnit;
    bool autoPersonalCost = false;

protected:
    // QtyFormat, PriceFormat and DefaultUnitName of SysParas; the flag "1".
    void readSysParas(const QString& autoPersonalCostFlag);
};

}  // namespace sales
