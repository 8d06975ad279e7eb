#pragma once
// The grid on screen: a QTableView over a GridModel (no widget per cell, so
// 100,000 rows stay quick), the footer row painted beneath it, in-place
// editors chosen per cell, and the events the windows react to, all in grid
// coordinates (column, row) with row 0 the captions.
#include "platform/gridmodel.h"

#include <QFont>
#include <QHash>
#include <QTableView>
#include <QWidget>

namespace platform {

class GridTable;
class GridFooter;

class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    // Shows `model` (not owned); a view made without one owns its own.
    explicit GridView(GridModel* model, QWidget* parent = nullptr);
    ~GridView() override;

    GridModel* model() const { return m_model; }
    void setModel(GridModel* model);
    QTableView* table() const;

    // ---- current cell and selection, grid coordinates
    int currentCol() const;
    int currentRow() const;  // 0 when there is no current data row
    void setCurrentCell(int col, int row);
    void setRowSelect(bool wholeRows);  // click selects whole rows
    // Selects the data rows from..to (inclusive) as one block.
    void selectRows(int fromRow, int toRow);
    // The block of selected rows: first and last grid row, (0,0) for none.
    std::pair<int, int> selectedRowRange() const;
    std::pair<int, int> selectedColRange() const;
    QList<int> selectedRows() const;

    // ---- look
    void setDefaultRowHeight(int pixels);
    int defaultRowHeight() const;
    // Sizes columns to their widest text; sampled rows only (captions, the
    // footer, the first and last rows and an even spread between), so the
    // cost does not grow with the row count. Hidden (width 0) columns stay
    // hidden unless `includeHidden`.
    void autoSizeColumns(int minWidth = 20, bool includeHidden = false);
    void autoSizeColumn(int col, int minWidth = 20);
    // Like the original, painting can be suspended around a bulk change.
    void beginUpdate();
    void endUpdate();
    void scrollToRow(int row);
    // Ends a running cell edit, storing its text (validation included).
    void commitEdit();

signals:
    // The user leaves a cell whose text he changed. Handlers may rewrite
    // `text`; setting `valid` false drops the change and keeps the old text.
    void cellValidate(int col, int row, QString& text, bool& valid);
    // After an edited text was stored.
    void cellChanged(int col, int row);
    void cellDoubleClicked(int col, int row);  // row 0 = captions, footer row too
    void cellClicked(int col, int row);
    void currentCellChanged(int col, int row);
    // Every key press on the grid, before the grid handles it; `text` holds
    // the typed character for character keys. Enter and Return pressed in a
    // cell editor arrive here too, after the edit was stored. A handler that
    // sets `handled` keeps the grid from acting on the key.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool& handled);
    void captionClicked(int col);  // sorts first when the model allows sorting
    void checkBoxClicked(int col, int row, bool checked);
    void buttonClicked(int col, int row);
    void rowSelectionChanged(int fromRow, int toRow);

private:
    friend class GridTable;
    friend class GridDelegate;
    void attachModel();
    void syncWidths();
    void syncWidth(int col);
    void syncSpans();
    void updateFooter();
    int sampleTextWidth(int col) const;

    GridModel* m_model = nullptr;
    GridModel* m_ownModel = nullptr;
    GridTable* m_table = nullptr;
    GridFooter* m_footer = nullptr;
    bool m_syncingWidth = false;
    QList<QMetaObject::Connection> m_connections;
    // Character advances of the cell font, kept between sizings.
    mutable QFont m_advancesFont;
    mutable QHash<char16_t, int> m_advances;
};

}  // namespace platform
