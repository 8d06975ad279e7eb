#pragma once
// The editing side of a report table, without any window: the selection,
// the table and cell commands, and the geometry of the mouse's edge drags.
// Every change is laid out at once and leaves the page-pixel areas that must
// be painted again, so a window repaints only what changed.
#include "report/reporttable.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

namespace report {

// An edge drag: a line's bottom edge or a column edge, with the bounds the
// dragged coordinate stays within.
struct EdgeDrag {
    enum Mode { None, LineEdge, ColumnEdge };
    Mode mode = None;
    TReportCell* cell = nullptr;          // the cell under the press
    QList<TReportCell*> affected;         // column mode: the cells whose right edge moves
    std::int32_t edge = 0;                // column mode: the dragged x
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    std::int32_t Clamp(std::int32_t v) const { return std::max(lower, std::min(v, upper)); }
};

// The borders of the border command: on flags and widths, left, top, right, bottom.
struct CellBorders {
    bool left = true, top = true, right = true, bottom = true;
    std::int32_t leftWidth = 1, topWidth = 1, rightWidth = 1, bottomWidth = 1;
};

class TableEditor : public ReportLineOwner {
public:
    explicit TableEditor(TReportTable& table);
    ~TableEditor() override;
    TableEditor(const TableEditor&) = delete;
    TableEditor& operator=(const TableEditor&) = delete;

    TReportTable& Table() { return m_table; }
    const TReportTable& Table() const { return m_table; }
    std::int32_t LeftMarginPx() const override { return m_table.Header.LeftMarginPx; }

    // Called before a cell is freed, so that a holder of cell pointers (the
    // in-place editor) lets go of it.
    std::function<void(const TReportCell*)> CellFreed;

    // --- selection (never holds a merge slave) ---
    const QList<TReportCell*>& Selection() const { return m_selection; }
    bool IsSelected(const TReportCell* cell) const;
    bool AddToSelection(TReportCell* cell);
    bool RemoveFromSelection(TReportCell* cell);
    void ClearSelection();
    // The cell most recently added to a selection, while it exists.
    TReportCell* LastSelectedCell() const { return m_lastSelected; }
    void ForgetLastSelectedCell() { m_lastSelected = nullptr; }
    // Some cell was selected since the editor was made.
    bool EverSelected() const { return m_everSelected; }
    const LogFont& CurrentFont() const { return m_currentFont; }
    // The table was cleared or reloaded: no cell pointer survives; the new
    // lines are laid out and the whole page is to be painted.
    void TableReplaced();

    // --- hit testing and selection by mouse (page pixels) ---
    TReportCell* CellAtPoint(QPoint p) const;
    // The press starts an edge drag when it is within 3 pixels of the
    // bottom or the right edge of the cell under it.
    bool IsOnEdge(QPoint p) const;
    // Selection by the rectangle from `from` to `to`; with `keep` (Shift
    // alone) the cells outside it stay selected.
    void SelectInRect(QPoint from, QPoint to, bool keep);

    // --- edge drags (page pixels; client size in page pixels) ---
    EdgeDrag BeginEdgeDrag(QPoint p, QSize client) const;
    // Applies the drag ending at v (x or y); false when it changed nothing.
    bool FinishEdgeDrag(const EdgeDrag& drag, std::int32_t v);

    // --- table commands; true when the table changed ---
    // False (nothing done) when the table has lines. Cells share the page's
    // width between the margins; fewer than 1 column or row count as 1.
    bool NewTable(int columns, int rows);
    bool AddLine();
    bool InsertLine();
    bool DeleteLine();
    bool AddCell();
    bool InsertCell();
    bool DeleteCell();
    bool CombineCells();
    bool SplitCell();
    bool VSplitCell(int n);

    // --- cell commands on the selection ---
    bool SetSelectedColors(TColor textColor, TColor backColor);
    bool SetSelectedAlign(std::int32_t horz, std::int32_t vert);
    bool SetSelectedDiagonals(std::int32_t bits);
    bool SetSelectedFont(const LogFont& font);
    bool SetSelectedBorders(const CellBorders& b);
    bool SetSelectedReadOnly(bool readOnly);
    bool SetSelectedFormat(const QString& format);
    bool SetSelectedText(const QString& text);
    // One cell's picture from an image file; false with `error` set (and
    // the cell untouched) when the file cannot be read as a picture.
    bool LoadCellPicture(TReportCell* cell, const QString& fileName, QString* error = nullptr);
    bool ClearCellPicture(TReportCell* cell);
    // A text typed into a cell (the in-place editor).
    void SetCellText(TReportCell* cell, const QString& text);

    // --- layout and repaint ---
    // Lays the whole table out; every cell whose place changed is damaged.
    void UpdateLines();
    // Marks a cell's rectangle (grown by one pixel) for repainting.
    void Touch(const TReportCell* cell);
    void Damage(const QRect& pageRect);
    void DamageAll() { m_damageAll = true; }
    // The areas to repaint since the last call, in page pixels; a full
    // repaint gives one rectangle over the whole page.
    QList<QRect> TakeDamage();

private:
    struct Placed {
        const TReportCell* cell;
        TRect cellRect;
        TRect textRect;
    };
    void adoptLines();
    void snapshot();
    void freeCell(TReportCell* cell);       // the cell is about to be freed
    TReportLine* lineOf(const TReportCell* cell) const;
    int lineIndexOf(const TReportLine* line) const;
    bool removeCell(TReportCell* cell);     // out of its line, freed
    void removeEmptyLines();

    TReportTable& m_table;
    QList<TReportCell*> m_selection;
    TReportCell* m_lastSelected = nullptr;
    bool m_everSelected = false;
    LogFont m_currentFont{};
    std::vector<Placed> m_placed;           // the cells as the last layout left them
    QList<QRect> m_damage;
    bool m_damageAll = false;
};

// A page-pixel rectangle of the files' form (right and bottom exclusive).
QRect ToPageRect(const TRect& r);

}  // namespace report
