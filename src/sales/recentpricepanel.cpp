/*
 * Builds a small movable frame with a caption bar (title, minimise and close buttons) above a
 * three-column, seven-row grid. Row 0 holds the captions, rows 1 to 5 the prices and row 6 the
 * ratio. ShowRecentPrices loads prices from m_table, and showPrices rewrites rows 1 to 6 inside
 * one update. An event filter on the grid's viewport gives only the ratio row a tooltip, and mouse
 * press and move drag the frame within its parent.
 */
#include "sales/recentpricepanel.h"

#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace sales {

namespace {
// kRows * kRowHeight + 30 is the full height, used at construction and when the panel is restored
// from minimised.
constexpr int kRows = 7;  // captions, five prices, the ratio
constexpr int kRatioRow = 6;
constexpr int kRowHeight = 18;

// Only the ratio row has a hint.
QString rowHint(int row) {
    return row == kRatioRow ? kRecentPricesRatioHint : QString();
}
}  // namespace

RecentPricePanel::RecentPricePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pjinqijiage"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_caption = new QWidget(this);
    m_caption->setAutoFillBackground(true);
    QPalette pal = m_caption->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
    pal.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(pal);
    auto* bar = new QHBoxLayout(m_caption);
    bar->setContentsMargins(4, 1, 1, 1);
    bar->addWidget(new QLabel(kRecentPricesCaption, m_caption), 1);
    m_min = new QToolButton(m_caption);
    m_min->setText(QStringLiteral("_"));
    m_min->setAutoRaise(true);
    m_min->setFocusPolicy(Qt::NoFocus);
    auto* close = new QToolButton(m_caption);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_min);
    bar->addWidget(close);
    layout->addWidget(m_caption);
    connect(m_min, &QToolButton::clicked, this, &RecentPricePanel::toggleMinimised);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);

    m_model = new platform::GridModel(this);
    m_model->setColCount(3);
    m_model->setRowCount(kRows);
    m_model->setCaptions({QStringLiteral("日期"), QStringLiteral("价格")});
    m_model->setColWidths({20, 100, 72});
    m_model->setColAlignment(2, platform::GridAlign::Right);
    m_view = new platform::GridView(m_model, this);
    m_view->setObjectName(QStringLiteral("gridprice"));
    m_view->setRowSelect(true);
    m_view->setDefaultRowHeight(kRowHeight);
    m_view->table()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->table()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->table()->setFocusPolicy(Qt::NoFocus);
    // Tooltip events arrive at the table's viewport, so the filter is installed there to replace
    // them.
    m_view->table()->viewport()->installEventFilter(this);
    layout->addWidget(m_view);
    // Example: 7 rows of 18 plus 30 gives a fixed 200 by 156 frame.
    setFixedSize(200, kRowHeight * kRows + 30);
    // Filling with an empty list at once lays out the ratio row's merge and colours before any
    // product is shown.
    showPrices({});
}

void RecentPricePanel::ShowRecentPrices(const QString& model, const QString& specification,
                                        const QString& price) {
    showPrices(LoadRecentPrices(m_table, model, specification, price));
}

void RecentPricePanel::showPrices(const RecentPrices& prices) {
    m_model->beginUpdate();
    // Rows from 1 on are cleared and row 0 keeps the captions, so a shorter list leaves no old
    // prices behind.
    m_model->clearRows(1, kRows - 1);
    // No more than five price rows are filled, even if more entries were passed in.
    for (int i = 0; i < prices.entries.size() && i < 5; ++i) {
        const int row = i + 1;
        m_model->setCell(0, row, QString::number(row));
        m_model->setCell(1, row, prices.entries[i].date);
        m_model->setCell(2, row, prices.entries[i].price);
    }
    // The ratio row's merge, colours and centring are set again on every fill, and its text goes
    // in column 1.
    m_model->mergeCells(1, kRatioRow, 2, 1);
    m_model->setRowColor(kRatioRow, Qt::white);
    m_model->setRowGradient(kRatioRow, Qt::white, platform::colorFromTColor(255));
    m_model->setCellAlignment(1, kRatioRow, platform::GridAlign::Center);
    m_model->setCell(1, kRatioRow, prices.ratioText);
    m_model->endUpdate();
}

bool RecentPricePanel::eventFilter(QObject* watched, QEvent* event) {
    // Only tooltip events on the viewport are handled here; every other event goes on to QFrame.
    if (event->type() != QEvent::ToolTip || watched != m_view->table()->viewport())
        return QFrame::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // rowAt gives -1 when the point is below the last row, which yields no hint.
    const int tableRow = m_view->table()->rowAt(help->pos().y());
    // The table's rows are the grid's rows below the caption row.
    const QString hint = tableRow < 0 ? QString() : rowHint(tableRow + 1);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, m_view->table()->viewport());
    // Returning true consumes the event, so the table shows no tooltip of its own.
    return true;
}

// Without a parent the panel stays where it is.
void RecentPricePanel::placeInCorner() {
    if (!parentWidget())
        return;
    const QSize area = parentWidget()->size();
    // The panel sits 5 pixels from the parent's right edge and 20 from its bottom. Example: a 800
    // by 600 parent puts the 200 by 156 panel at (595, 424). raise keeps it above the grid.
    move(area.width() - width() - 5, area.height() - height() - 20);
    raise();
}

void RecentPricePanel::toggleMinimised() {
    m_minimised = !m_minimised;
    m_view->setVisible(!m_minimised);
    // Minimised, the height is the caption's size hint plus 2 and the grid is hidden; restoring
    // gives back the full height used in the constructor.
    setFixedHeight(m_minimised ? m_caption->sizeHint().height() + 2 : kRowHeight * kRows + 30);
}

void RecentPricePanel::mousePressEvent(QMouseEvent* event) {
    // Remembers the press point in panel coordinates; mouseMoveEvent keeps that point under the
    // cursor.
    m_dragFrom = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void RecentPricePanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // The cursor position minus the press offset is the new top-left corner, mapped into
        // parent coordinates for move.
        QPoint to = mapToParent(event->position().toPoint() - m_dragFrom);
        move(to);
    }
    QFrame::mouseMoveEvent(event);
}

}  // namespace sales
