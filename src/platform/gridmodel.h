#pragma once
// The list and document grid of every window, addressed as (column, row) like
// the original string grid: row 0 holds the captions, column 0 the row
// numbers, and when the footer is shown it is always the last row. Holds no
// widgets, so the system's logic fills and reads it in tests directly;
// GridView shows it.
//
// Qt side: the model exposes the data rows (grid rows 1 .. last data row) as
// item rows 0.., every grid column as an item column, row 0 as the horizontal
// header. The footer row is shown by the view beneath the rows.
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class GridRowSource;
class PackedRows;

// TColor integers are 0x00BBGGRR: 13883868 (0xD3D9DC) is RGB(220,217,211).
QColor colorFromTColor(int tcolor);
int tcolorFromColor(const QColor& color);

enum class GridAlign { Unset, Left, Center, Right };
Qt::Alignment toQtAlignment(GridAlign align);  // Unset -> left, vertically centred

enum class GridEditorKind {
    None,       // read-only cell
    Edit,       // plain line edit
    Combo,      // drop-down list that also accepts typed text
    ComboList,  // drop-down list, choice only
    Float,      // line edit that takes a number only
};

struct GridEditor {
    GridEditorKind kind = GridEditorKind::Edit;
    QStringList items;  // for the combo kinds
    int maxLength = 0;  // 0 = no limit
    // For the combo kinds instead of items: reads the list each time the
    // editor opens, so that it offers what was added meanwhile.
    std::function<std::shared_ptr<const PackedRows>()> readItems;
};

struct GridSpan {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // ---- size; the grid always keeps the caption row and at least one column
    int gridColCount() const { return m_colCount; }
    int gridRowCount() const { return int(m_rows.size()); }
    void setColCount(int count);
    void setRowCount(int count);  // rows added or cut at the end
    // Rows the user sees between the captions and the footer.
    int firstDataRow() const { return 1; }
    int lastDataRow() const;  // 0 when there is none
    int dataRowCount() const { return lastDataRow(); }

    // ---- footer: the last row, kept in view under the rows
    void setFooterVisible(bool visible);
    bool footerVisible() const { return m_footerVisible; }
    int footerRow() const;  // -1 when not shown
    bool isFooterRow(int row) const { return m_footerVisible && row == gridRowCount() - 1 && row > 0; }

    // ---- texts. Out-of-range reads give an empty text; writes grow nothing
    // and are ignored out of range.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);  // from column 0
    // Bulk fill: rows[i] goes into grid row firstRow + i from column 0; the
    // row count grows when needed. One reset instead of a signal per cell.
    void setRows(int firstRow, const QList<QStringList>& rows);
    // The same from a bulk read: packed row i is grid row firstRow + i, its
    // column c grid column c. The cells stay packed (UTF-8) until read.
    void setPackedRows(int firstRow, const std::shared_ptr<const PackedRows>& rows);
    // The same for any rows that make their texts when asked: `count` rows
    // of `rows` from its row 0 on. Writing a cell of such a row gives that
    // row texts of its own.
    void setSourceRows(int firstRow, const std::shared_ptr<const GridRowSource>& rows, int count);
    QString caption(int col) const { return cell(col, 0); }
    void setCaptions(const QStringList& captions, int firstCol = 1);

    // Empties cells (and their attributes: colours, editors, check boxes,
    // buttons, spans). Row count and column layout stay.
    void clearCells();                    // all rows including captions
    void clearRows(int fromRow, int toRow);  // inclusive
    void clearRow(int row) { clearRows(row, row); }

    // ---- structure; attributes of cells move with their rows/columns
    void insertGridRows(int row, int count = 1);  // row may be gridRowCount() (append)
    void removeGridRows(int row, int count = 1);
    void moveGridRow(int from, int to);  // the row ends up at index `to`
    void insertGridColumns(int col, int count = 1);
    void removeGridColumns(int col, int count = 1);

    // ---- row numbers. With auto numbering on, column 0 of every data row
    // shows its row index whatever is stored; otherwise numberRows writes them.
    void setAutoNumbering(bool on);
    bool autoNumbering() const { return m_autoNumbering; }
    void numberRows(int fromRow = 1, int toRow = -1);  // toRow -1 = last data row

    // ---- layout
    static constexpr int kDefaultColWidth = 64;
    int colWidth(int col) const;
    void setColWidth(int col, int pixels);  // 0 hides the column
    void setColWidths(const QList<int>& widths, int firstCol = 0);
    bool isColHidden(int col) const { return colWidth(col) <= 0; }

    void setColAlignment(int col, GridAlign align);
    GridAlign colAlignment(int col) const;
    void setCellAlignment(int col, int row, GridAlign align);
    GridAlign cellAlignment(int col, int row) const;  // cell's own
    GridAlign alignment(int col, int row) const;      // cell's, else column's

    void setHeaderHint(int col, const QString& hint);
    QString headerHint(int col) const;

    // ---- colours (invalid QColor = none)
    void setRowColor(int row, const QColor& color);
    QColor rowColor(int row) const;
    // Row painted from its row colour towards `to`.
    void setRowGradient(int row, const QColor& from, const QColor& to);
    QColor rowGradientEnd(int row) const;
    void setCellColor(int col, int row, const QColor& color);
    QColor cellColor(int col, int row) const;         // cell's own
    QColor backgroundColor(int col, int row) const;   // cell's, else row's
    void setCellFontColor(int col, int row, const QColor& color);
    QColor cellFontColor(int col, int row) const;
    void setCellBold(int col, int row, bool bold);
    bool cellBold(int col, int row) const;

    // ---- editing
    void setEditable(bool editable);  // the whole grid; off = read-only
    bool editable() const { return m_editable; }
    void setColEditor(int col, const GridEditor& editor);
    void setCellEditor(int col, int row, const GridEditor& editor);
    void clearCellEditor(int col, int row);
    // What editing (col,row) uses: the cell's, else the column's, else a plain
    // edit; kind None when the grid is read-only, for captions, the footer
    // and row numbers in column 0.
    GridEditor editorFor(int col, int row) const;

    // ---- check boxes and buttons inside cells
    void addCheckBox(int col, int row, bool checked = false);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool isChecked(int col, int row) const;  // false when there is no check box
    void setChecked(int col, int row, bool checked);
    void addButton(int col, int row, const QString& caption);
    void removeButton(int col, int row);
    bool hasButton(int col, int row) const;
    QString buttonCaption(int col, int row) const;

    // ---- merged cells: the top-left cell shows over the block
    void mergeCells(int col, int row, int cols, int rows);
    void splitCells(int col, int row);
    GridSpan spanAt(int col, int row) const;  // 1x1 when not merged
    std::vector<GridSpan> spans() const;      // every merged block, top to bottom

    // ---- sums and sorting
    // Sum over data rows [fromRow, toRow] (toRow -1 = last data row): blank
    // cells count 0, any other text must be a number, else nullopt.
    std::optional<double> columnSum(int col, int fromRow = 1, int toRow = -1) const;
    // Caption clicks sort (the view shows the sort indicator) only when on.
    void setSortingEnabled(bool on);
    bool sortingEnabled() const { return m_sortingEnabled; }
    // Sorts the data rows (the footer stays last): numbers by value before
    // texts, blanks first; stable. Cell attributes move with their rows.
    void sortByColumn(int col, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // ---- painting once: changes between begin and end reach the views as
    // one reset. Nests.
    void beginUpdate();
    void endUpdate();

    // ---- Qt model
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override { sortByColumn(column, order); }
    int gridRowOf(const QModelIndex& index) const { return index.row() + 1; }
    QModelIndex indexOf(int col, int row) const;  // invalid for captions/footer

    // Extra data roles for the view's painting.
    enum Role {
        GradientEndRole = Qt::UserRole + 1,
        ButtonRole,   // caption of a button in the cell
        BoldRole,  // the view's font in bold (no font role: the model links no Gui code)
    };

signals:
    void colWidthChanged(int col);
    void footerChanged();  // footer texts, attributes or visibility
    void spansChanged();
    void layoutReset();    // after any structural change, for views that cache
    // A check box was ticked or cleared through the Qt side (a click).
    void checkBoxToggled(int col, int row, bool checked);
    void sortingChanged(bool enabled);

private:
    struct CellAttr;
    struct RowAttr;
    struct Row {
        QStringList cells;  // empty while the texts are still packed
        std::unique_ptr<RowAttr> attr;
        std::shared_ptr<const GridRowSource> packed;
        int packedRow = 0;
        void unpack();  // before any change to `cells`
        Row();
        Row(Row&&) noexcept;
        Row& operator=(Row&&) noexcept;
        ~Row();
    };
    struct ColInfo {
        int width = kDefaultColWidth;
        GridAlign align = GridAlign::Unset;
        std::optional<GridEditor> editor;
        QString hint;
    };

    const CellAttr* cellAttr(int col, int row) const;
    CellAttr& cellAttrMut(int col, int row);
    RowAttr& rowAttrMut(int row);
    bool validCell(int col, int row) const;
    int qtRowCount() const;
    void notifyCell(int col, int row);
    void notifyRow(int row);
    bool notifying() const { return m_updateDepth == 0; }
    void structureChanged(bool hadSpans);

    int m_colCount = 2;
    std::vector<Row> m_rows;
    std::vector<ColInfo> m_cols;
    bool m_footerVisible = false;
    bool m_autoNumbering = false;
    bool m_editable = false;
    bool m_sortingEnabled = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_updateDepth = 0;
    int m_spanCount = 0;
};

}  // namespace platform
