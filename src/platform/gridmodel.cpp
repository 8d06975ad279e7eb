/*
 * Holds a grid of texts with a caption row at grid row 0, data rows 1 to lastDataRow and, when the
 * footer is visible, a footer as the last row. Only the data rows are exposed to Qt, where Qt row
 * equals grid row minus one. A row's texts are either its own QStringList or a row of a shared
 * source read on demand, and a write that changes a shared row unpacks it first. Formatting,
 * editors, check boxes, buttons and spans live in per-row maps created only when something is set,
 * and m_spanCount counts span cells so span work can be skipped. Changes are reported through Qt's
 * model signals plus footerChanged, spansChanged and layoutReset, and beginUpdate and endUpdate
 * fold a batch into one reset.
 */
#include "platform/gridmodel.h"

#include "platform/numfmt.h"
#include "platform/packedrows.h"

#include <algorithm>

namespace platform {

QColor colorFromTColor(int tcolor) {
    // The int holds red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23, and any higher bits
    // are ignored; e.g. 0x0000FF is (255, 0, 0).
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

namespace {

// A colour goes into a variant by its type number: the model itself then
// needs no Gui code, and programs that fill grids without showing them (the
// listing tool) start without loading Gui. The view reads the colour back.
QVariant colorVariant(const QColor& color) {
    // An invalid colour becomes an empty variant, which the delegate reads as no colour set.
    return color.isValid() ? QVariant(QMetaType(QMetaType::QColor), &color) : QVariant();
}

}  // namespace

Qt::Alignment toQtAlignment(GridAlign align) {
    switch (align) {
    case GridAlign::Center:
        return Qt::AlignCenter;
    case GridAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlign::Left:
    case GridAlign::Unset:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

struct GridModel::CellAttr {
    GridAlign align = GridAlign::Unset;
    QColor background;
    QColor fontColor;
    bool bold = false;
    std::optional<GridEditor> editor;
    int check = -1;  // -1 no check box, 0 clear, 1 ticked
    std::optional<QString> button;
    // Both sizes count the cells covered, including this one; 1 by 1 means no span.
    int spanCols = 1;
    int spanRows = 1;
    bool isSpan() const { return spanCols > 1 || spanRows > 1; }
};

struct GridModel::RowAttr {
    QColor color;
    QColor gradientEnd;
    // Keyed by column. A column gets an entry only once an attribute is set, and the entry is
    // removed only with its row or column, not when the attribute is reset to its default.
    std::map<int, CellAttr> cells;
};

GridModel::Row::Row() = default;
GridModel::Row::Row(Row&&) noexcept = default;
GridModel::Row& GridModel::Row::operator=(Row&&) noexcept = default;
GridModel::Row::~Row() = default;

// Copies every column of the row's shared source into its own list and drops the shared pointer,
// so later writes change this row only; a row that is not shared is left as it is.
void GridModel::Row::unpack() {
    if (!packed)
        return;
    const int n = packed->columnCount();
    cells.clear();
    cells.reserve(n);
    for (int c = 0; c < n; ++c)
        cells << packed->cellText(packedRow, c);
    packed.reset();
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    // A new grid has two rows: the caption row 0 and row 1.
    m_rows.resize(2);
    m_cols.resize(m_colCount);
}

GridModel::~GridModel() = default;

// ---------------------------------------------------------------- size

int GridModel::lastDataRow() const {
    // Everything between the caption row and the footer; e.g. 10 grid rows with the footer shown
    // give rows 1 to 8, so the result is 8. It is never below 0.
    return std::max(0, gridRowCount() - 1 - (m_footerVisible ? 1 : 0));
}

int GridModel::footerRow() const {
    // -1 when the footer is hidden or when only the caption row exists.
    return m_footerVisible && gridRowCount() > 1 ? gridRowCount() - 1 : -1;
}

// Qt sees only rows 1 to lastDataRow, so its count equals lastDataRow.
int GridModel::qtRowCount() const { return lastDataRow(); }

// Called after changes to rows, columns or spans; hadSpans makes spansChanged fire even when the
// change removed the last span.
void GridModel::structureChanged(bool hadSpans) {
    if (!notifying())
        return;
    if (m_footerVisible)
        emit footerChanged();
    if (hadSpans || m_spanCount > 0)
        emit spansChanged();
    emit layoutReset();
}

void GridModel::setColCount(int count) {
    count = std::max(1, count);
    if (count == m_colCount)
        return;
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    if (count > m_colCount) {
        if (n)
            beginInsertColumns({}, m_colCount, count - 1);
        m_colCount = count;
        m_cols.resize(count);
        if (n)
            endInsertColumns();
    } else {
        if (n)
            beginRemoveColumns({}, count, m_colCount - 1);
        m_colCount = count;
        m_cols.resize(count);
        for (Row& r : m_rows) {
            // A shared row wider than the grid is unpacked so its extra texts can be cut; narrower
            // shared rows stay shared.
            if (r.packed && r.packed->columnCount() > count)
                r.unpack();
            if (r.cells.size() > count)
                r.cells.resize(count);
            if (r.attr) {
                auto& cells = r.attr->cells;
                for (auto it = cells.lower_bound(count); it != cells.end();)
                    it = cells.erase(it);
            }
        }
        if (n)
            endRemoveColumns();
    }
    structureChanged(hadSpans);
}

void GridModel::setRowCount(int count) {
    count = std::max(1, count);
    if (count == gridRowCount())
        return;
    const bool hadSpans = m_spanCount > 0;
    const int qOld = qtRowCount();
    const int oldCount = gridRowCount();
    // Rows change at the end; the Qt rows are always a prefix of the grid.
    auto applyResize = [&] {
        if (count < oldCount) {
            // Spans on the dropped rows are subtracted before the rows go, so m_spanCount matches
            // the span cells that remain.
            for (int r = count; r < oldCount; ++r)
                if (m_rows[r].attr)
                    for (const auto& [c, a] : m_rows[r].attr->cells)
                        if (a.isSpan())
                            --m_spanCount;
        }
        m_rows.resize(count);
    };
    // Without notifications the rows are resized with no Qt signals and no structureChanged.
    if (!notifying()) {
        applyResize();
        return;
    }
    // The Qt row count after the resize; e.g. 5 grid rows give 3 with a footer and 4 without one.
    const int qNew = std::max(0, count - 1 - (m_footerVisible ? 1 : 0));
    if (qNew > qOld) {
        beginInsertRows({}, qOld, qNew - 1);
        applyResize();
        endInsertRows();
    } else if (qNew < qOld) {
        beginRemoveRows({}, qNew, qOld - 1);
        applyResize();
        endRemoveRows();
    } else {
        // The grid can change while the Qt count stays the same; e.g. with the footer shown, going
        // from 1 to 2 rows keeps 0 Qt rows, so only structureChanged reports it.
        applyResize();
    }
    structureChanged(hadSpans);
}

void GridModel::setFooterVisible(bool visible) {
    if (visible == m_footerVisible)
        return;
    const bool n = notifying();
    // Showing or hiding the footer moves the last grid row into or out of Qt's range, and this is
    // reported as a full reset.
    if (n)
        beginResetModel();
    m_footerVisible = visible;
    if (n) {
        endResetModel();
        emit footerChanged();
        if (m_spanCount > 0)
            emit spansChanged();
        emit layoutReset();
    }
}

// ---------------------------------------------------------------- texts

bool GridModel::validCell(int col, int row) const {
    // Covers every grid row, the caption and the footer included.
    return col >= 0 && col < m_colCount && row >= 0 && row < gridRowCount();
}

QString GridModel::cell(int col, int row) const {
    if (!validCell(col, row))
        return {};
    // With auto numbering, column 0 of a data row shows the row number whatever is stored there;
    // the caption and the footer keep their texts.
    if (m_autoNumbering && col == 0 && row >= 1 && row <= lastDataRow())
        return QString::number(row);
    const Row& r = m_rows[row];
    if (r.packed)
        return r.packed->cellText(r.packedRow, col);
    // A row list shorter than the grid reads as empty cells past its end.
    return col < r.cells.size() ? r.cells.at(col) : QString();
}

void GridModel::notifyCell(int col, int row) {
    if (!notifying())
        return;
    // Row 0 is reported as header data, the footer as footerChanged, and data rows as dataChanged
    // at Qt row = row − 1.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (isFooterRow(row)) {
        emit footerChanged();
    } else {
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i);
    }
}

void GridModel::notifyRow(int row) {
    if (!notifying())
        return;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
    } else if (isFooterRow(row)) {
        emit footerChanged();
    } else if (row <= lastDataRow()) {
        emit dataChanged(index(row - 1, 0), index(row - 1, m_colCount - 1));
    }
}

void GridModel::setCell(int col, int row, const QString& text) {
    if (!validCell(col, row))
        return;
    if (m_rows[row].packed) {
        // Writing the text a shared row already holds keeps the row shared.
        if (cell(col, row) == text)
            return;
        m_rows[row].unpack();
    }
    QStringList& cells = m_rows[row].cells;
    if (cells.size() <= col) {
        // Writing empty text past the end of a short list changes nothing, so the list is not
        // grown for it.
        if (text.isEmpty())
            return;
        // A row being filled gets all its columns at once.
        cells.resize(std::max(col + 1, m_colCount));
    }
    if (cells.at(col) == text)
        return;
    cells[col] = text;
    notifyCell(col, row);
}

QStringList GridModel::rowTexts(int row) const {
    QStringList out;
    if (row < 0 || row >= gridRowCount())
        return out;
    out.reserve(m_colCount);
    for (int c = 0; c < m_colCount; ++c)
        out << cell(c, row);
    return out;
}

void GridModel::setRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= gridRowCount())
        return;
    m_rows[row].packed.reset();
    QStringList& cells = m_rows[row].cells;
    // Texts beyond the grid's columns are dropped; a shorter list leaves the remaining cells
    // empty.
    cells = texts.mid(0, m_colCount);
    notifyRow(row);
}

void GridModel::setRows(int firstRow, const QList<QStringList>& rows) {
    if (firstRow < 0 || rows.isEmpty())
        return;
    // Runs inside a batch so that growing the grid and replacing the rows end in a single reset.
    beginUpdate();
    const int need = firstRow + int(rows.size());
    if (need > gridRowCount())
        setRowCount(need);
    for (int i = 0; i < rows.size(); ++i) {
        m_rows[firstRow + i].packed.reset();
        m_rows[firstRow + i].cells = rows.at(i).mid(0, m_colCount);
    }
    endUpdate();
}

void GridModel::setPackedRows(int firstRow, const std::shared_ptr<const PackedRows>& rows) {
    // A null source gives a count of 0, which setSourceRows ignores.
    setSourceRows(firstRow, rows, rows ? rows->rowCount() : 0);
}

void GridModel::setSourceRows(int firstRow, const std::shared_ptr<const GridRowSource>& rows, int count) {
    if (firstRow < 0 || !rows || count <= 0)
        return;
    beginUpdate();
    if (firstRow + count > gridRowCount())
        setRowCount(firstRow + count);
    // Packed columns past the grid's would show again if it grew: cut them.
    const bool cut = rows->columnCount() > m_colCount;
    // Every row keeps the same shared source plus its own row index into it; e.g. firstRow 3 and
    // count 2 map grid rows 3 and 4 to source rows 0 and 1.
    for (int i = 0; i < count; ++i) {
        Row& r = m_rows[firstRow + i];
        r.cells.clear();
        r.packed = rows;
        r.packedRow = i;
        if (cut) {
            r.unpack();
            r.cells.resize(m_colCount);
        }
    }
    endUpdate();
}

void GridModel::setCaptions(const QStringList& captions, int firstCol) {
    // Each caption goes through setCell on row 0, which emits headerDataChanged for it.
    for (int i = 0; i < captions.size(); ++i)
        setCell(firstCol + i, 0, captions.at(i));
}

void GridModel::clearCells() {
    // Clears the caption row too.
    clearRows(0, gridRowCount() - 1);
}

void GridModel::clearRows(int fromRow, int toRow) {
    fromRow = std::max(0, fromRow);
    toRow = std::min(toRow, gridRowCount() - 1);
    if (fromRow > toRow)
        return;
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    // Clearing 66 or more rows uses one model reset instead of a dataChanged per row; e.g. rows 1
    // to 65 still notify row by row.
    const bool bulk = toRow - fromRow > 64;
    if (n && bulk)
        beginResetModel();
    for (int r = fromRow; r <= toRow; ++r) {
        Row& row = m_rows[r];
        if (row.attr)
            for (const auto& [c, a] : row.attr->cells)
                if (a.isSpan())
                    --m_spanCount;
        row.cells.clear();
        row.packed.reset();
        // Formatting, check boxes, buttons, editors and spans go together with the texts.
        row.attr.reset();
        if (n && !bulk)
            notifyRow(r);
    }
    if (n && bulk)
        endResetModel();
    // Row-by-row clears need structureChanged only when spans may have gone; a bulk clear always
    // sends it after the reset.
    if (n && (bulk || hadSpans))
        structureChanged(hadSpans);
}

// ---------------------------------------------------------------- structure

void GridModel::insertGridRows(int row, int count) {
    // Rows are inserted before row; the caption row 0 cannot be displaced, and a row equal to the
    // count appends.
    if (count <= 0 || row < 1 || row > gridRowCount())
        return;
    const bool hadSpans = m_spanCount > 0;
    const int qOld = qtRowCount();
    const bool n = notifying();
    // Inserting at the footer's place or after it shifts rows into the Qt
    // range at its end, which Qt sees as rows appended there.
    const int qPos = std::min(row - 1, qOld);
    // E.g. with 6 grid rows and the footer (Qt rows 0 to 3), inserting 2 at row 5, the footer,
    // gives qPos = min(4, 4) = 4, so Qt rows 4 and 5 are appended.
    if (n)
        beginInsertRows({}, qPos, qPos + count - 1);
    // The new rows are default rows with no texts or attributes, moved into place.
    std::vector<Row> fresh(count);
    m_rows.insert(m_rows.begin() + row, std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    if (n)
        endInsertRows();
    structureChanged(hadSpans);
}

void GridModel::removeGridRows(int row, int count) {
    // row must be a data row or the footer row; count is cut to the rows that exist.
    if (row < 1 || row >= gridRowCount())
        return;
    count = std::min(count, gridRowCount() - row);
    if (count <= 0)
        return;
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    const int last = row + count - 1;
    // Removing the footer row changes which row is the footer, which a plain row removal cannot
    // describe, so that case resets.
    const bool touchesFooter = m_footerVisible && last >= gridRowCount() - 1;
    if (n) {
        if (touchesFooter)
            beginResetModel();
        else
            beginRemoveRows({}, row - 1, last - 1);
    }
    for (int r = row; r <= last; ++r)
        if (m_rows[r].attr)
            for (const auto& [c, a] : m_rows[r].attr->cells)
                if (a.isSpan())
                    --m_spanCount;
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + last + 1);
    if (n) {
        if (touchesFooter)
            endResetModel();
        else
            endRemoveRows();
    }
    structureChanged(hadSpans);
}

void GridModel::moveGridRow(int from, int to) {
    if (from < 1 || to < 1 || from >= gridRowCount() || to >= gridRowCount() || from == to)
        return;
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    const int lastData = lastDataRow();
    // A move from or to the footer changes which rows Qt sees and resets the model.
    const bool dataOnly = from <= lastData && to <= lastData;
    if (n) {
        // Qt's destination is the Qt row the moved row goes before, counted before the move:
        // Qt(to) + 1 when moving down and Qt(to) when moving up. E.g. moving grid row 2 to 5
        // passes Qt 1 with destination 5, and the row ends at Qt 4.
        if (dataOnly)
            beginMoveRows({}, from - 1, from - 1, {}, to > from ? to : to - 1);
        else
            beginResetModel();
    }
    Row moving = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moving));
    if (n) {
        if (dataOnly)
            endMoveRows();
        else
            endResetModel();
    }
    structureChanged(hadSpans);
}

void GridModel::insertGridColumns(int col, int count) {
    if (count <= 0 || col < 0 || col > m_colCount)
        return;
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    if (n)
        beginInsertColumns({}, col, col + count - 1);
    m_cols.insert(m_cols.begin() + col, count, ColInfo{});
    m_colCount += count;
    for (Row& r : m_rows) {
        // Every row is unpacked, since shared sources keep their own column order.
        r.unpack();
        // Lists shorter than col need no padding because their missing cells read as empty.
        if (r.cells.size() > col)
            for (int i = 0; i < count; ++i)
                r.cells.insert(col, QString());
        if (r.attr && !r.attr->cells.empty()) {
            std::map<int, CellAttr> moved;
            for (auto& [c, a] : r.attr->cells)
                moved.emplace(c >= col ? c + count : c, std::move(a));
            r.attr->cells = std::move(moved);
        }
    }
    if (n)
        endInsertColumns();
    structureChanged(hadSpans);
}

void GridModel::removeGridColumns(int col, int count) {
    if (col < 0 || col >= m_colCount)
        return;
    count = std::min(count, m_colCount - col);
    if (count <= 0 || count >= m_colCount)
        return;  // the grid keeps at least one column
    const bool hadSpans = m_spanCount > 0;
    const bool n = notifying();
    if (n)
        beginRemoveColumns({}, col, col + count - 1);
    m_cols.erase(m_cols.begin() + col, m_cols.begin() + col + count);
    m_colCount -= count;
    for (Row& r : m_rows) {
        r.unpack();
        // A list shorter than the removed range loses only the cells it has.
        if (r.cells.size() > col)
            r.cells.remove(col, std::min<qsizetype>(count, r.cells.size() - col));
        if (r.attr && !r.attr->cells.empty()) {
            std::map<int, CellAttr> kept;
            // Attributes left of col stay, those after the removed range shift left by count, and
            // those inside it are dropped, with their spans taken off m_spanCount.
            for (auto& [c, a] : r.attr->cells) {
                if (c < col)
                    kept.emplace(c, std::move(a));
                else if (c >= col + count)
                    kept.emplace(c - count, std::move(a));
                else if (a.isSpan())
                    --m_spanCount;
            }
            r.attr->cells = std::move(kept);
        }
    }
    if (n)
        endRemoveColumns();
    structureChanged(hadSpans);
}

// ---------------------------------------------------------------- numbering

void GridModel::setAutoNumbering(bool on) {
    if (on == m_autoNumbering)
        return;
    m_autoNumbering = on;
    // Only column 0 changes on screen; the stored texts stay as they are.
    if (notifying() && qtRowCount() > 0)
        emit dataChanged(index(0, 0), index(qtRowCount() - 1, 0));
}

void GridModel::numberRows(int fromRow, int toRow) {
    // A negative toRow means up to lastDataRow; fromRow is kept at 1 or more so the caption is
    // never numbered.
    if (toRow < 0)
        toRow = lastDataRow();
    fromRow = std::max(1, fromRow);
    toRow = std::min(toRow, gridRowCount() - 1);
    const bool n = notifying();
    for (int r = fromRow; r <= toRow; ++r) {
        Row& row = m_rows[r];
        if (row.packed) {
            // A shared row that already holds its number stays shared.
            if (row.packed->cellText(row.packedRow, 0) == QString::number(r))
                continue;
            row.unpack();
        }
        QStringList& cells = row.cells;
        // An empty list gets only column 0, which is enough because shorter lists read as empty
        // past their end.
        if (cells.isEmpty())
            cells.resize(1);
        cells[0] = QString::number(r);
    }
    if (n && fromRow <= toRow) {
        const int q1 = fromRow - 1;
        // A numbered footer row lies outside the Qt range and is reported through footerChanged
        // instead.
        const int q2 = std::min(toRow, lastDataRow()) - 1;
        if (q1 <= q2)
            emit dataChanged(index(q1, 0), index(q2, 0));
        if (isFooterRow(toRow))
            emit footerChanged();
    }
}

// ---------------------------------------------------------------- layout

int GridModel::colWidth(int col) const {
    return col >= 0 && col < m_colCount ? m_cols[col].width : 0;
}

void GridModel::setColWidth(int col, int pixels) {
    if (col < 0 || col >= m_colCount)
        return;
    // Negative widths are stored as 0.
    pixels = std::max(0, pixels);
    if (m_cols[col].width == pixels)
        return;
    m_cols[col].width = pixels;
    if (notifying())
        emit colWidthChanged(col);
}

void GridModel::setColWidths(const QList<int>& widths, int firstCol) {
    for (int i = 0; i < widths.size(); ++i)
        setColWidth(firstCol + i, widths.at(i));
}

void GridModel::setColAlignment(int col, GridAlign align) {
    if (col < 0 || col >= m_colCount)
        return;
    m_cols[col].align = align;
    if (notifying()) {
        // Covers the data rows and the footer; headerData takes the caption row's alignment from
        // that row's own cells instead.
        if (qtRowCount() > 0)
            emit dataChanged(index(0, col), index(qtRowCount() - 1, col),
                             {Qt::TextAlignmentRole});
        if (m_footerVisible)
            emit footerChanged();
    }
}

GridAlign GridModel::colAlignment(int col) const {
    return col >= 0 && col < m_colCount ? m_cols[col].align : GridAlign::Unset;
}

const GridModel::CellAttr* GridModel::cellAttr(int col, int row) const {
    if (!validCell(col, row))
        return nullptr;
    const auto& attr = m_rows[row].attr;
    if (!attr)
        return nullptr;
    const auto it = attr->cells.find(col);
    return it == attr->cells.end() ? nullptr : &it->second;
}

// Creates the row's attribute block on the first write; reads go through cellAttr, which never
// creates one.
GridModel::RowAttr& GridModel::rowAttrMut(int row) {
    auto& attr = m_rows[row].attr;
    if (!attr)
        attr = std::make_unique<RowAttr>();
    return *attr;
}

GridModel::CellAttr& GridModel::cellAttrMut(int col, int row) {
    // operator[] adds a default CellAttr when the column has none.
    return rowAttrMut(row).cells[col];
}

void GridModel::setCellAlignment(int col, int row, GridAlign align) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).align = align;
    notifyCell(col, row);
}

GridAlign GridModel::cellAlignment(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a ? a->align : GridAlign::Unset;
}

GridAlign GridModel::alignment(int col, int row) const {
    const GridAlign own = cellAlignment(col, row);
    // A cell's own alignment wins over its column's; when both are Unset, toQtAlignment treats the
    // cell as left-aligned.
    return own != GridAlign::Unset ? own : colAlignment(col);
}

void GridModel::setHeaderHint(int col, const QString& hint) {
    if (col >= 0 && col < m_colCount)
        m_cols[col].hint = hint;
}

QString GridModel::headerHint(int col) const {
    return col >= 0 && col < m_colCount ? m_cols[col].hint : QString();
}

// ---------------------------------------------------------------- colours

void GridModel::setRowColor(int row, const QColor& color) {
    if (row < 0 || row >= gridRowCount())
        return;
    rowAttrMut(row).color = color;
    notifyRow(row);
}

QColor GridModel::rowColor(int row) const {
    if (row < 0 || row >= gridRowCount() || !m_rows[row].attr)
        return {};
    return m_rows[row].attr->color;
}

void GridModel::setRowGradient(int row, const QColor& from, const QColor& to) {
    if (row < 0 || row >= gridRowCount())
        return;
    RowAttr& a = rowAttrMut(row);
    // The gradient starts at the row colour, so BackgroundRole and the delegate's gradient start
    // agree.
    a.color = from;
    a.gradientEnd = to;
    notifyRow(row);
}

QColor GridModel::rowGradientEnd(int row) const {
    if (row < 0 || row >= gridRowCount() || !m_rows[row].attr)
        return {};
    return m_rows[row].attr->gradientEnd;
}

void GridModel::setCellColor(int col, int row, const QColor& color) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).background = color;
    notifyCell(col, row);
}

QColor GridModel::cellColor(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a ? a->background : QColor();
}

QColor GridModel::backgroundColor(int col, int row) const {
    const QColor own = cellColor(col, row);
    // The cell colour wins over the row colour; an invalid QColor means unset at either level.
    return own.isValid() ? own : rowColor(row);
}

void GridModel::setCellFontColor(int col, int row, const QColor& color) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).fontColor = color;
    notifyCell(col, row);
}

QColor GridModel::cellFontColor(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a ? a->fontColor : QColor();
}

void GridModel::setCellBold(int col, int row, bool bold) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).bold = bold;
    notifyCell(col, row);
}

bool GridModel::cellBold(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a && a->bold;
}

// ---------------------------------------------------------------- editing

void GridModel::setEditable(bool editable) {
    if (editable == m_editable)
        return;
    m_editable = editable;
    if (notifying() && qtRowCount() > 0)
        emit dataChanged(index(0, 0), index(qtRowCount() - 1, m_colCount - 1));
}

void GridModel::setColEditor(int col, const GridEditor& editor) {
    if (col >= 0 && col < m_colCount)
        m_cols[col].editor = editor;
}

void GridModel::setCellEditor(int col, int row, const GridEditor& editor) {
    if (validCell(col, row))
        cellAttrMut(col, row).editor = editor;
}

void GridModel::clearCellEditor(int col, int row) {
    // Checks cellAttr first so that clearing never creates an attribute entry.
    if (validCell(col, row) && cellAttr(col, row))
        cellAttrMut(col, row).editor.reset();
}

GridEditor GridModel::editorFor(int col, int row) const {
    GridEditor none;
    none.kind = GridEditorKind::None;
    // Nothing is editable in column 0, in the caption or the footer, or while the grid is not
    // editable. A cell's own editor wins over its column's, and the default GridEditor applies
    // otherwise.
    if (!m_editable || col <= 0 || row < 1 || row > lastDataRow() || !validCell(col, row))
        return none;
    if (const CellAttr* a = cellAttr(col, row); a && a->editor)
        return *a->editor;
    if (m_cols[col].editor)
        return *m_cols[col].editor;
    return GridEditor{};
}

// ---------------------------------------------------------------- check boxes, buttons

void GridModel::addCheckBox(int col, int row, bool checked) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).check = checked ? 1 : 0;
    notifyCell(col, row);
}

void GridModel::removeCheckBox(int col, int row) {
    // Only a cell with an attribute entry can have a box, so no entry is created just to remove
    // one.
    if (cellAttr(col, row)) {
        cellAttrMut(col, row).check = -1;
        notifyCell(col, row);
    }
}

bool GridModel::hasCheckBox(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a && a->check >= 0;
}

bool GridModel::isChecked(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a && a->check == 1;
}

void GridModel::setChecked(int col, int row, bool checked) {
    // Cells without a box ignore the call; addCheckBox creates one.
    if (!hasCheckBox(col, row))
        return;
    cellAttrMut(col, row).check = checked ? 1 : 0;
    notifyCell(col, row);
}

void GridModel::addButton(int col, int row, const QString& caption) {
    if (!validCell(col, row))
        return;
    cellAttrMut(col, row).button = caption;
    notifyCell(col, row);
}

void GridModel::removeButton(int col, int row) {
    if (cellAttr(col, row)) {
        cellAttrMut(col, row).button.reset();
        notifyCell(col, row);
    }
}

bool GridModel::hasButton(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a && a->button.has_value();
}

QString GridModel::buttonCaption(int col, int row) const {
    const CellAttr* a = cellAttr(col, row);
    return a && a->button ? *a->button : QString();
}

// ---------------------------------------------------------------- spans

void GridModel::mergeCells(int col, int row, int cols, int rows) {
    if (!validCell(col, row))
        return;
    // The span is cut at the grid's edges; e.g. 4 columns from col 8 of 10 give 2.
    cols = std::clamp(cols, 1, m_colCount - col);
    rows = std::clamp(rows, 1, gridRowCount() - row);
    CellAttr& a = cellAttrMut(col, row);
    const bool was = a.isSpan();
    a.spanCols = cols;
    a.spanRows = rows;
    // Adds 1 when the cell becomes a span, subtracts 1 when it stops being one, and adds 0
    // otherwise.
    m_spanCount += int(a.isSpan()) - int(was);
    if (notifying()) {
        emit spansChanged();
        if (isFooterRow(row))
            emit footerChanged();
    }
}

void GridModel::splitCells(int col, int row) {
    if (!cellAttr(col, row))
        return;
    CellAttr& a = cellAttrMut(col, row);
    if (!a.isSpan())
        return;
    a.spanCols = a.spanRows = 1;
    --m_spanCount;
    if (notifying()) {
        emit spansChanged();
        if (isFooterRow(row))
            emit footerChanged();
    }
}

// Cells without attributes span 1 by 1; the stored size is returned without cutting.
GridSpan GridModel::spanAt(int col, int row) const {
    GridSpan s{col, row, 1, 1};
    if (const CellAttr* a = cellAttr(col, row)) {
        s.cols = a->spanCols;
        s.rows = a->spanRows;
    }
    return s;
}

std::vector<GridSpan> GridModel::spans() const {
    std::vector<GridSpan> out;
    // An m_spanCount of 0 skips walking every row.
    if (m_spanCount <= 0)
        return out;
    for (int r = 0; r < gridRowCount(); ++r) {
        if (!m_rows[r].attr)
            continue;
        // Sizes are cut to the grid again because rows or columns may have been removed under a
        // span after it was set.
        for (const auto& [c, a] : m_rows[r].attr->cells)
            if (a.isSpan())
                out.push_back(GridSpan{c, r, std::min(a.spanCols, m_colCount - c),
                                       std::min(a.spanRows, gridRowCount() - r)});
    }
    return out;
}

// ---------------------------------------------------------------- sums, sorting

std::optional<double> GridModel::columnSum(int col, int fromRow, int toRow) const {
    // Blank cells are skipped, and the first cell ParseNumber rejects makes the whole result
    // empty; e.g. 1, '', 'x' gives no sum while 1, '', 2 gives 3.
    if (toRow < 0)
        toRow = lastDataRow();
    fromRow = std::max(1, fromRow);
    toRow = std::min(toRow, gridRowCount() - 1);
    double sum = 0;
    for (int r = fromRow; r <= toRow; ++r) {
        const QString text = cell(col, r).trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<double> v = ParseNumber(text);
        if (!v)
            return std::nullopt;
        sum += *v;
    }
    return sum;
}

void GridModel::setSortingEnabled(bool on) {
    if (on == m_sortingEnabled)
        return;
    m_sortingEnabled = on;
    if (!on)
        m_sortColumn = -1;
    emit sortingChanged(on);
}

void GridModel::sortByColumn(int col, Qt::SortOrder order) {
    if (col < 0 || col >= m_colCount)
        return;
    m_sortColumn = col;
    m_sortOrder = order;
    const int last = lastDataRow();
    // The column is recorded even when there are fewer than two data rows to sort.
    if (last < 2)
        return;
    // In ascending order blanks come before numbers and numbers before text, and descending order
    // reverses this; numbers compare by value and text by the locale.
    struct Key {
        int group;  // 0 blank, 1 number, 2 text
        double number;
        QString text;
    };
    std::vector<Key> keys(last + 1);
    // order_ lists grid rows 1 to last; keys is indexed by grid row, and slot 0 is unused.
    std::vector<int> order_(last);
    for (int r = 1; r <= last; ++r) {
        const QString t = cell(col, r).trimmed();
        Key& k = keys[r];
        if (t.isEmpty()) {
            k.group = 0;
        } else if (const auto v = ParseNumber(t)) {
            k.group = 1;
            k.number = *v;
        } else {
            k.group = 2;
            k.text = t;
        }
        order_[r - 1] = r;
    }
    const bool asc = order == Qt::AscendingOrder;
    // stable_sort keeps rows with equal keys in their old order, in both directions.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        int cmp;
        if (x.group != y.group)
            cmp = x.group < y.group ? -1 : 1;
        else if (x.group == 1)
            cmp = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
        else if (x.group == 2)
            cmp = x.text.localeAwareCompare(y.text);
        else
            cmp = 0;
        return asc ? cmp < 0 : cmp > 0;
    });
    const bool n = notifying();
    if (n)
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are read before the rows move and are then mapped through newPos so they
    // follow their rows.
    const QModelIndexList before = n ? persistentIndexList() : QModelIndexList();
    std::vector<int> newPos(last + 1);
    std::vector<Row> sorted;
    sorted.reserve(last);
    for (int i = 0; i < last; ++i) {
        // newPos maps an old grid row to its new one; e.g. if row 3 sorts first, newPos[3] is 1.
        newPos[order_[i]] = i + 1;
        sorted.push_back(std::move(m_rows[order_[i]]));
    }
    for (int i = 0; i < last; ++i)
        m_rows[i + 1] = std::move(sorted[i]);
    if (n) {
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& i : before)
            after << index(newPos[i.row() + 1] - 1, i.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        if (m_spanCount > 0)
            emit spansChanged();
        emit layoutReset();
    }
}

// ---------------------------------------------------------------- batching

void GridModel::beginUpdate() {
    // Nested batches only count depth; only the outermost begin resets the model.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void GridModel::endUpdate() {
    // An endUpdate without a matching beginUpdate is ignored.
    if (m_updateDepth <= 0)
        return;
    if (--m_updateDepth == 0) {
        // The outermost end sends every grid signal once, because the footer, spans, layout or
        // widths may all have changed in the batch.
        endResetModel();
        emit footerChanged();
        emit spansChanged();
        emit layoutReset();
        for (int c = 0; c < m_colCount; ++c)
            emit colWidthChanged(c);
    }
}

// ---------------------------------------------------------------- Qt model

int GridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the root has rows.
    return parent.isValid() ? 0 : qtRowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_colCount;
}

QModelIndex GridModel::indexOf(int col, int row) const {
    // Only data rows have indexes; the caption and the footer give an invalid one.
    if (row < 1 || row > lastDataRow() || col < 0 || col >= m_colCount)
        return {};
    return index(row - 1, col);
}

QVariant GridModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid())
        return {};
    const int col = idx.column();
    const int row = idx.row() + 1;
    if (!validCell(col, row))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(col, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQtAlignment(alignment(col, row)));
    case Qt::BackgroundRole:
        return colorVariant(backgroundColor(col, row));
    case Qt::ForegroundRole:
        return colorVariant(cellFontColor(col, row));
    case Qt::CheckStateRole:
        if (hasCheckBox(col, row))
            return isChecked(col, row) ? Qt::Checked : Qt::Unchecked;
        return {};
    case GradientEndRole:
        return colorVariant(rowGradientEnd(row));
    case ButtonRole:
        return hasButton(col, row) ? QVariant(buttonCaption(col, row)) : QVariant();
    case BoldRole:
        return cellBold(col, row);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (!idx.isValid())
        return false;
    const int col = idx.column();
    const int row = idx.row() + 1;
    if (role == Qt::CheckStateRole) {
        if (!hasCheckBox(col, row))
            return false;
        // The toggle is applied first, and then checkBoxToggled reports the grid row and the new
        // state.
        const bool checked = value.toInt() == Qt::Checked;
        setChecked(col, row, checked);
        emit checkBoxToggled(col, row, checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // The edit text goes through setCell, which ignores unchanged text; true is returned either
    // way.
    setCell(col, row, value.toString());
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return cell(section, 0);
    case Qt::TextAlignmentRole: {
        // Captions are centred unless the caption cell has its own alignment; the column alignment
        // is not used here.
        const GridAlign a = cellAlignment(section, 0);
        return QVariant::fromValue(a == GridAlign::Unset ? Qt::Alignment(Qt::AlignCenter)
                                                         : toQtAlignment(a));
    }
    case Qt::ToolTipRole: {
        const QString h = headerHint(section);
        return h.isEmpty() ? QVariant() : QVariant(h);
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = idx.column();
    const int row = idx.row() + 1;
    if (hasCheckBox(col, row))
        f |= Qt::ItemIsUserCheckable;
    // A cell is editable exactly when editorFor names an editor, so the delegate is only asked for
    // cells it can open.
    if (editorFor(col, row).kind != GridEditorKind::None)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace platform
#include "moc_gridmodel.cpp"
