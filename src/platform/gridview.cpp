/*
 * Builds the grid widget as a table above a footer strip and keeps the table's column widths,
 * hidden columns, spans and sort indicator in step with the model through connections held in
 * m_connections, which setModel drops before it attaches a new model. Table events leave as the
 * view's signals in grid coordinates, where grid row r is model row r - 1, so row 0 stays free for
 * the captions. Widths flow both ways: a user resize is written to the model, and the model's
 * width signal resizes the section, with m_syncingWidth keeping that echo from writing back.
 * Column sizing measures sampled rows with cached character advances, and beginUpdate and
 * endUpdate go in pairs.
 */
#include "platform/gridview.h"

#include "platform/griddelegate.h"
#include "platform/gridfooter.h"
#include "platform/gridtable.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

// Parented to the owning view, so Qt deletes the table with it.
GridTable::GridTable(GridView* owner) : QTableView(owner), m_owner(owner) {}

// Stores the open editor's text and closes it; with no tracked editor, or when the table is not
// editing, nothing happens, so a second call or a call without an edit does nothing.
void GridTable::finishEdit() {
    if (m_editor && state() == QAbstractItemView::EditingState) {
        QWidget* editor = m_editor;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GridTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The flag is set only for the base edit call, during which the editor is opened, and the
    // rollback restores it on return; AnyKeyPressed with a null event does not count as typing.
    const QScopedValueRollback typing(m_openingByTyping, trigger == AnyKeyPressed && event);
    return QTableView::edit(index, trigger, event);
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // Every key goes to the view's handlers first; one that sets handled swallows it, so the table
    // neither moves nor opens an editor for it.
    emit m_owner->keyPressed(event->key(), event->modifiers(), event->text(), handled);
    if (handled) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTable::mouseDoubleClickEvent(QMouseEvent* event) {
    // The index is taken before the base handler runs; the signal follows it, only for a cell
    // under the pointer, with model row 0 reported as grid row 1.
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (idx.isValid())
        emit m_owner->cellDoubleClicked(idx.column(), idx.row() + 1);
}

// Delegates with no model, so the view makes and owns one.
GridView::GridView(QWidget* parent) : GridView(nullptr, parent) {}

GridView::GridView(GridModel* model, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_table = new GridTable(this);
    m_footer = new GridFooter(this);
    // The table takes all spare height (stretch 1); the footer keeps its fixed height.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer, 0);

    m_table->setItemDelegate(new GridDelegate(this));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height; updateFooter and setDefaultRowHeight give the footer the same
    // height.
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* header = m_table->horizontalHeader();
    // A width is written to the model only when the user resized, not while syncWidth resizes, and
    // never as 0, which syncWidth treats as hidden.
    connect(header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_syncingWidth && m_model && size > 0)
            m_model->setColWidth(col, size);
        m_footer->update();
    });
    // The footer is repainted on every change that moves columns: resizes, moves and horizontal
    // scrolling.
    connect(header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_model && m_model->sortingEnabled()) {
            // A running edit is stored before the rows are reordered. A second click on the sorted
            // column flips ascending to descending and descending back to ascending; another
            // column always starts ascending. captionClicked is emitted whether or not sorting
            // ran.
            commitEdit();
            const bool again = m_model->sortColumn() == col;
            const Qt::SortOrder order = again && m_model->sortOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            m_model->sortByColumn(col, order);
            m_table->horizontalHeader()->setSortIndicator(col, order);
        }
        emit captionClicked(col);
    });
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { emit cellDoubleClicked(col, 0); });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& idx) {
        emit cellClicked(idx.column(), idx.row() + 1);
    });

    if (!model) {
        // Parented to the view, so Qt deletes it with it; m_ownModel records it.
        m_ownModel = new GridModel(this);
        model = m_ownModel;
    }
    setModel(model);
}

GridView::~GridView() = default;

QTableView* GridView::table() const { return m_table; }

void GridView::setModel(GridModel* model) {
    // Dropping the old connections first keeps a replaced model from driving this view.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_model = model;
    QItemSelectionModel* oldSelection = m_table->selectionModel();
    m_table->setModel(model);
    // QTableView::setModel makes a new selection model without deleting the old one, so it is
    // released here; setting the same model again keeps the same selection model, and the check
    // leaves it alive.
    if (oldSelection && oldSelection != m_table->selectionModel())
        oldSelection->deleteLater();
    attachModel();
}

void GridView::attachModel() {
    // A null model leaves the view empty and unconnected.
    if (!m_model)
        return;
    GridModel* m = m_model;
    m_connections << connect(m, &GridModel::colWidthChanged, this, &GridView::syncWidth);
    m_connections << connect(m, &GridModel::footerChanged, this, &GridView::updateFooter);
    m_connections << connect(m, &GridModel::spansChanged, this, &GridView::syncSpans);
    m_connections << connect(m, &GridModel::layoutReset, this, [this] {
        syncWidths();
        updateFooter();
    });
    m_connections << connect(m, &QAbstractItemModel::columnsInserted, this, &GridView::syncWidths);
    m_connections << connect(m, &QAbstractItemModel::columnsRemoved, this, &GridView::syncWidths);
    m_connections << connect(m, &QAbstractItemModel::modelReset, this, [this] {
        syncWidths();
        syncSpans();
        updateFooter();
    });
    m_connections << connect(m, &GridModel::checkBoxToggled, this, &GridView::checkBoxClicked);
    m_connections << connect(m, &GridModel::sortingChanged, this, [this](bool on) {
        m_table->horizontalHeader()->setSortIndicatorShown(on);
        // Switching sorting off also clears the indicator, so no column still shows an arrow.
        if (!on)
            m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    });
    // sortingChanged reports only later changes, so the current state is applied here.
    m_table->horizontalHeader()->setSortIndicatorShown(m->sortingEnabled());
    // Uses the selection model made for this model, so this must run after m_table->setModel.
    m_connections << connect(
        m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& cur) {
            if (cur.isValid())
                emit currentCellChanged(cur.column(), cur.row() + 1);
        });
    m_connections << connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged,
                             this, [this] {
                                 const auto [from, to] = selectedRowRange();
                                 emit rowSelectionChanged(from, to);
                             });
    // The first sync brings a newly attached model's widths, spans and footer onto the table.
    syncWidths();
    syncSpans();
    updateFooter();
}

void GridView::syncWidth(int col) {
    // A positive model width shows the column and resizes its section; zero or less hides it.
    // m_syncingWidth is set around the resize so the sectionResized handler does not write the
    // same width back.
    if (!m_model || col < 0 || col >= m_model->gridColCount())
        return;
    m_syncingWidth = true;
    const int w = m_model->colWidth(col);
    if (w > 0) {
        m_table->setColumnHidden(col, false);
        m_table->horizontalHeader()->resizeSection(col, w);
    } else {
        m_table->setColumnHidden(col, true);
    }
    m_syncingWidth = false;
    m_footer->update();
}

void GridView::syncWidths() {
    if (!m_model)
        return;
    for (int c = 0; c < m_model->gridColCount(); ++c)
        syncWidth(c);
}

void GridView::syncSpans() {
    // Spans are rebuilt from scratch. Only those starting on data rows 1..last reach the table,
    // shifted to model rows and cut at the last data row: with last = 10, a span at row 9 of 4
    // rows becomes 2 rows from model row 8. One-cell spans are skipped.
    m_table->clearSpans();
    if (!m_model)
        return;
    const int last = m_model->lastDataRow();
    for (const GridSpan& s : m_model->spans()) {
        if (s.row < 1 || s.row > last)
            continue;  // captions and the footer are painted elsewhere
        const int rows = std::min(s.rows, last - s.row + 1);
        if (rows > 1 || s.cols > 1)
            m_table->setSpan(s.row - 1, s.col, rows, s.cols);
    }
    m_footer->update();
}

void GridView::updateFooter() {
    // The footer shows only when the model reports a footer row above 0.
    const bool show = m_model && m_model->footerRow() > 0;
    m_footer->setFixedHeight(defaultRowHeight());
    m_footer->setVisible(show);
    m_footer->update();
}

int GridView::currentCol() const {
    const QModelIndex cur = m_table->currentIndex();
    return cur.isValid() ? cur.column() : 0;
}

int GridView::currentRow() const {
    const QModelIndex cur = m_table->currentIndex();
    return cur.isValid() ? cur.row() + 1 : 0;
}

void GridView::setCurrentCell(int col, int row) {
    if (!m_model)
        return;
    // A cell the model does not map leaves the current cell unchanged.
    const QModelIndex idx = m_model->indexOf(col, row);
    if (idx.isValid())
        m_table->setCurrentIndex(idx);
}

void GridView::setRowSelect(bool wholeRows) {
    m_table->setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                            : QAbstractItemView::SelectItems);
}

void GridView::selectRows(int fromRow, int toRow) {
    if (!m_model)
        return;
    // selectRows(50, 3) with last data row 20 swaps to 3..50, clamps to 3..20 and selects model
    // rows 2..19 over all columns; a range wholly outside 1..last keeps the old selection.
    if (fromRow > toRow)
        std::swap(fromRow, toRow);
    fromRow = std::max(1, fromRow);
    toRow = std::min(toRow, m_model->lastDataRow());
    if (fromRow > toRow)
        return;
    const int lastCol = m_model->gridColCount() - 1;
    QItemSelection sel(m_model->index(fromRow - 1, 0), m_model->index(toRow - 1, lastCol));
    // Moved with NoUpdate so the selection is left to the next call; the column stays the current
    // one, kept within 1..lastCol.
    m_table->selectionModel()->setCurrentIndex(
        m_model->index(fromRow - 1, std::max(1, std::min(currentCol(), lastCol))),
        QItemSelectionModel::NoUpdate);
    m_table->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

std::pair<int, int> GridView::selectedRowRange() const {
    const QItemSelection sel = m_table->selectionModel()->selection();
    // With nothing selected both ends are the current row, 0 without a current cell, giving (0,0).
    if (sel.isEmpty()) {
        const int r = currentRow();
        return {r, r};
    }
    // The outer bounds over all ranges, gaps included: model blocks 2..3 and 7..8 give (3, 9).
    int top = INT_MAX, bottom = -1;
    for (const QItemSelectionRange& range : sel) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
    }
    return {top + 1, bottom + 1};
}

// As selectedRowRange, but columns carry no offset.
std::pair<int, int> GridView::selectedColRange() const {
    const QItemSelection sel = m_table->selectionModel()->selection();
    if (sel.isEmpty()) {
        const int c = currentCol();
        return {c, c};
    }
    int left = INT_MAX, right = -1;
    for (const QItemSelectionRange& range : sel) {
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    return {left, right};
}

QList<int> GridView::selectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r + 1;
    // Sorting then removing duplicates lists each grid row once, ascending, even where ranges
    // overlap.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridView::setDefaultRowHeight(int pixels) {
    // Heights below 1 become 1.
    m_table->verticalHeader()->setDefaultSectionSize(std::max(1, pixels));
    m_footer->setFixedHeight(defaultRowHeight());
}

int GridView::defaultRowHeight() const {
    return m_table->verticalHeader()->defaultSectionSize();
}

// Called only after autoSizeColumn checked the model and column. The result is the widest of the
// caption (header font, plus 8) and every measured cell.
int GridView::sampleTextWidth(int col) const {
    const QFontMetrics fm(m_table->font());
    const QFontMetrics hfm(m_table->horizontalHeader()->font());
    int widest = hfm.horizontalAdvance(m_model->cell(col, 0)) + 8;
    const int last = m_model->lastDataRow();
    // A text's width is the sum of its characters' advances, each shaped once:
    // no layout per text, so sampling a column of a long listing stays cheap.
    // Kerning could only make the shaped text narrower.
    if (m_advancesFont != m_table->font()) {
        // Cached advances belong to one font, so a font change empties the cache.
        m_advancesFont = m_table->font();
        m_advances.clear();
    }
    QHash<char16_t, int>& advances = m_advances;
    auto textWidth = [&](const QString& text) {
        int w = 0;
        for (const QChar ch : text) {
            // The cache is keyed by single UTF-16 units, so a text with a surrogate is measured
            // whole instead.
            if (ch.isSurrogate())
                return std::max(w, fm.horizontalAdvance(text));
            auto it = advances.constFind(ch.unicode());
            if (it == advances.constEnd())
                it = advances.insert(ch.unicode(), fm.horizontalAdvance(ch));
            w += *it;
        }
        return w;
    };
    auto measure = [&](int row) {
        const QString text = m_model->cell(col, row);
        int w = text.isEmpty() ? 0 : textWidth(text);
        // A check box adds 20 pixels; a button needs at least its caption plus 16.
        if (m_model->hasCheckBox(col, row))
            w += 20;
        if (m_model->hasButton(col, row))
            w = std::max(w, fm.horizontalAdvance(m_model->buttonCaption(col, row)) + 16);
        widest = std::max(widest, w);
    };
    // Every row of a short grid; a fixed sample of a long one.
    constexpr int kHead = 200, kTail = 50, kSpread = 250;
    // Up to 500 rows are all measured. With 10,500: rows 1..200, 10,451..10,500, and 250 rows
    // stepping by (10,500 - 250) / 250 = 41 from 201, ending at 10,410.
    if (last <= kHead + kTail + kSpread) {
        for (int r = 1; r <= last; ++r)
            measure(r);
    } else {
        for (int r = 1; r <= kHead; ++r)
            measure(r);
        for (int r = last - kTail + 1; r <= last; ++r)
            measure(r);
        const int step = (last - kHead - kTail) / kSpread;
        for (int i = 0; i < kSpread; ++i)
            measure(kHead + 1 + i * step);
    }
    // The footer row is measured on its own, whether or not the sample reaches it.
    if (m_model->footerRow() > 0)
        measure(m_model->footerRow());
    return widest;
}

void GridView::autoSizeColumn(int col, int minWidth) {
    if (!m_model || col < 0 || col >= m_model->gridColCount())
        return;
    // Adds a 10-pixel margin, never below minWidth; the width goes to the model, and the header
    // follows through the colWidthChanged connection.
    m_model->setColWidth(col, std::max(minWidth, sampleTextWidth(col) + 10));
}

void GridView::autoSizeColumns(int minWidth, bool includeHidden) {
    if (!m_model)
        return;
    for (int c = 0; c < m_model->gridColCount(); ++c)
        if (includeHidden || !m_model->isColHidden(c))
            autoSizeColumn(c, minWidth);
}

// Only the cells are held back: holding back the whole table would repaint
// its scroll bars and captions at the end even when they did not change, and
// their styled gradients cost as much as a screen of cells.
void GridView::beginUpdate() {
    // Only the viewport is frozen, together with the model's own update bracket.
    m_table->viewport()->setUpdatesEnabled(false);
    if (m_model)
        m_model->beginUpdate();
}

void GridView::endUpdate() {
    // The model finishes before painting resumes, so the first repaint shows the finished state.
    if (m_model)
        m_model->endUpdate();
    m_table->viewport()->setUpdatesEnabled(true);
}

void GridView::scrollToRow(int row) {
    if (!m_model)
        return;
    // Keeps the current column and moves to the given grid row; a row the model does not map
    // leaves the scroll position unchanged.
    const QModelIndex idx = m_model->indexOf(std::max(0, currentCol()), row);
    if (idx.isValid())
        m_table->scrollTo(idx);
}

void GridView::commitEdit() { m_table->finishEdit(); }

}  // namespace platform
