#pragma once
// The control that shows one table page (a template or a built page) on a
// white sheet with its margins, and the one painting routine that screen,
// preview and paper share: cells are drawn in page pixels on any QPainter
// whose transform maps page pixels to the device.
#include "report/tableeditor.h"
#include "report/reporttable.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QPainter;
class QPrinter;
class QTextEdit;

namespace report {

// Zoom limits in percent: below the floor a page is an unreadable speck,
// above the ceiling the control would need a huge backing surface.
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 400;
int ClampZoom(long long zoom);

// --- painting (page pixels; the painter's transform does the scaling) ---

// TColor 0x00BBGGRR as a Qt colour.
QColor ToQColor(TColor color);
// One cell: fill, borders (grey guides for absent borders unless noGuides),
// diagonals and word-wrapped text in its text rectangle. Slaves draw nothing,
// nor does a cell of a damaged file whose edges lie far beyond any page.
void PaintCell(QPainter& painter, const TReportCell& cell, bool noGuides);
// The cell's picture stretched into its rectangle less 3 pixels a side.
void PaintCellPicture(QPainter& painter, const TReportCell& cell);
// Pictures and cells of the lines that meet `area` (page pixels).
void PaintLines(QPainter& painter, const QList<TReportLine*>& lines, const QRect& area, bool noGuides);
// The white sheet with the grey corner marks of the margins.
void PaintSheet(QPainter& painter, const TableHeader& page);
// Selected cells inverted within `area` (page pixels).
void PaintSelection(QPainter& painter, const QList<TReportCell*>& selection, const QRect& area);
// The dotted feedback line of an edge drag at x or y = `at`.
void PaintDragLine(QPainter& painter, const EdgeDrag& drag, std::int32_t at, const QSize& client);
// Scale that maps a page of pageSize onto `target` with one ratio for both
// axes (the smaller one); 0 when either size is empty.
double IsotropicScale(const QSize& pageSize, const QSizeF& target);

// Millimetre margins as the user gives them.
struct MarginsMm {
    std::int32_t left = 20, top = 20, right = 10, bottom = 15;
};

class TReportControl : public QWidget, public ReportLineOwner {
    Q_OBJECT
public:
    explicit TReportControl(QWidget* parent = nullptr);
    ~TReportControl() override;

    bool CreportEdit() const { return m_edit; }
    void SetCreportEdit(bool edit) { m_edit = edit; }
    bool PreviewMode() const { return m_previewMode; }
    // A shown page answers the mouse as a template does (the preview's
    // column-width feedback); editing mode always does.
    void SetPageMouse(bool on) { m_pageMouse = on; }
    void SetPreviewMode(bool on);

    // The shown table; its header carries page size, margins and zoom.
    TReportTable& Table() { return m_table; }
    const TReportTable& Table() const { return m_table; }
    // Selection and commands over the table; after a command,
    // RepaintChanges paints what it changed.
    TableEditor& Editor() { return m_editor; }
    const TableEditor& Editor() const { return m_editor; }
    void RepaintChanges();

    // A double click may open the in-place editor (the preview turns this
    // off when it offers no template editing).
    void SetEditAllowed(bool on) { m_editAllowed = on; }
    bool EditAllowed() const { return m_editAllowed; }
    // The cell open in the in-place editor, or none.
    TReportCell* EditCell() const { return m_editCell; }
    QTextEdit* EditorWindow() const { return m_editWindow; }
    // Opens the in-place editor on a cell (the double click); false when the
    // cell is read-only or too narrow.
    bool OpenEditor(TReportCell* cell);
    // Closes the in-place editor; its text is already in the cell.
    void CloseEditor();
    // Esc in the editor: the cell gets back the text it had when the editor
    // opened, and the editor closes.
    void CancelEditor();

    int Zoom() const { return m_table.Header.Zoom; }
    // Clamped to kMinZoom..kMaxZoom; resizes the control and repaints.
    void SetScale(long long zoom);
    std::int32_t PageWidthPx() const { return m_table.Header.PageWidthPx; }
    std::int32_t PageHeightPx() const { return m_table.Header.PageHeightPx; }
    std::int32_t LeftMarginPx() const override { return m_table.Header.LeftMarginPx; }

    // Page size from the cache, the printer's printable area, or 768 x 1058
    // without a printer; then the control's size from the zoom.
    void CalcPageSize();
    MarginsMm GetMargin() const;
    void SetMargin(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    std::int32_t RowsPerPage() const { return m_table.Header.RowsPerPage; }
    void SetRowsPerPage(std::int32_t rows) { m_table.Header.RowsPerPage = rows; }

    void UpdateLines();
    void ClearTable();

    // Reads a template or page file; the table is kept as it was when the
    // file cannot be read (false, `error` set). The page size and its cache
    // follow the file; the zoom becomes 100.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

    // The shown table on one printer page, scaled to the printable area,
    // without dialog; false when the job cannot start.
    bool PrintDirect(QPrinter& printer);

signals:
    void mouseReleased();
    // Editing mode: the selection after a press or a drag is complete.
    void selectionFinished();
    // Editing mode: the right button over the table (the selection already
    // follows the cell under it).
    void contextMenuWanted(const QPoint& globalPos);
    // Editing mode: a drag or typing changed the table.
    void tableChanged();
    // The in-place editor opened on a cell; Esc closed it and gave the cell
    // back the text it had then.
    void editorOpened();
    void editCancelled();
    // A line or column edge was dragged to a new place.
    void edgeDragged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeToZoom();
    double scale() const;
    bool interactive() const { return m_edit || m_pageMouse; }
    QPoint toPage(const QPoint& widgetPos) const;
    QRect toWidget(const QRect& pageRect) const;
    void setCursorFor(const QPoint& pagePos);
    void feedbackChanged(std::int32_t oldValue);
    void editorTextChanged();
    void placeEditor();
    // The frame drawn around the open editor, in the control's pixels.
    QRect editorFrame() const;
    void takeEditorText();
    void dropEditor();  // without taking its text (the cell is going)
    void endTracking();  // a drag in progress is forgotten (the table goes)

    TReportTable m_table;
    TableEditor m_editor{m_table};
    bool m_edit = false;
    bool m_previewMode = false;
    bool m_pageMouse = false;
    bool m_editAllowed = true;
    // Mouse tracking: a selection drag or an edge drag between press and release.
    bool m_selecting = false;
    TReportCell* m_startCell = nullptr;
    QPoint m_dragPoint;
    EdgeDrag m_edgeDrag;
    std::int32_t m_dragValue = 0;
    // The in-place editor.
    TReportCell* m_editCell = nullptr;
    QTextEdit* m_editWindow = nullptr;
    QString m_editOriginal;   // the cell's text when the editor opened
};

}  // namespace report
