/*
 * Paints the model's footer row in its own widget, placed by the table's header section positions
 * so its cells line up with the scrolled columns. Double clicks on it are reported as cell double
 * clicks of the view. While the model has no footer row, only the button-coloured background is
 * painted. Points in this widget are converted to viewport coordinates through viewportLeft.
 */
#include "platform/gridfooter.h"

#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

GridFooter::GridFooter(GridView* view) : QWidget(view), m_view(view) {
    setAutoFillBackground(false);
    hide();
}

int GridFooter::viewportLeft() const {
    const QTableView* table = m_view->table();
    return table->geometry().x() + table->viewport()->geometry().x();
}

int GridFooter::columnAt(int x) const {
    const QTableView* table = m_view->table();
    return table->horizontalHeader()->logicalIndexAt(x - viewportLeft());
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const GridModel* model = m_view->model();
    if (!model || model->footerRow() <= 0)
        return;
    const int row = model->footerRow();
    const QTableView* table = m_view->table();
    const QHeaderView* header = table->horizontalHeader();
    const int left = viewportLeft();
    const int viewportWidth = table->viewport()->width();
    // Clipped to the viewport's extent, so cells scrolled out on the left do not paint over the
    // area beside it.
    p.setClipRect(QRect(left, 0, viewportWidth, height()));
    const QColor gridLine = palette().mid().color();

    // Columns already drawn as part of an earlier cell's span are skipped; e.g. a span of 3 at
    // column 1 marks columns 2 and 3 as covered and draws one cell as wide as the visible columns
    // among 1 to 3.
    std::vector<bool> covered(model->gridColCount(), false);
    for (int c = 0; c < model->gridColCount(); ++c) {
        if (covered[c] || table->isColumnHidden(c))
            continue;
        const GridSpan span = model->spanAt(c, row);
        int width = 0;
        for (int k = c; k < c + span.cols && k < model->gridColCount(); ++k) {
            if (k > c)
                covered[k] = true;
            if (!table->isColumnHidden(k))
                width += header->sectionSize(k);
        }
        // x comes from the header's viewport position, which already includes horizontal
        // scrolling.
        const QRect cellRect(left + header->sectionViewportPosition(c), 0, width, height());
        const QColor bg = model->backgroundColor(c, row);
        if (bg.isValid())
            p.fillRect(cellRect, bg);
        p.setPen(gridLine);
        p.drawLine(cellRect.topRight(), cellRect.bottomRight());
        const QColor fg = model->cellFontColor(c, row);
        p.setPen(fg.isValid() ? fg : palette().buttonText().color());
        QFont f = font();
        f.setBold(model->cellBold(c, row));
        p.setFont(f);
        p.drawText(cellRect.adjusted(3, 0, -3, 0), int(toQtAlignment(model->alignment(c, row))),
                   model->cell(c, row));
    }
    p.setPen(gridLine);
    p.drawLine(left, 0, left + viewportWidth, 0);
}

void GridFooter::mouseDoubleClickEvent(QMouseEvent* event) {
    const GridModel* model = m_view->model();
    const int col = columnAt(event->position().toPoint().x());
    if (model && model->footerRow() > 0 && col >= 0)
        emit m_view->cellDoubleClicked(col, model->footerRow());
}

}  // namespace platform
