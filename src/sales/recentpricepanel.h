#pragma once
// The floating panel "产品近5次销售价格" over the lower right corner of the
// quote and bill line grids: the last five quoted (date, price) pairs of the
// current line's product and the ratio of the line's price to the newest.
#include "sales/quotelookups.h"

#include <QFrame>
#include <QPoint>

class QLabel;
class QToolButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace sales {

class RecentPricePanel : public QFrame {
    Q_OBJECT
public:
    explicit RecentPricePanel(QWidget* parent);

    // The table whose earlier documents give the prices (the quotes by default).
    void setSourceTable(const QString& table) { m_table = table; }

    // ShowRecentPrices: fills the grid from the product's earlier quotes.
    void ShowRecentPrices(const QString& model, const QString& specification, const QString& price);
    void showPrices(const RecentPrices& prices);
    // Puts the panel over the lower right corner of its parent.
    void placeInCorner();

    platform::GridModel* gridprice() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void toggleMinimised();

    QWidget* m_caption = nullptr;
    QToolButton* m_min = nullptr;
    platform::GridModel* m_model = nullptr;
    platform::GridView* m_view = nullptr;
    QPoint m_dragFrom;
    bool m_minimised = false;
    QString m_table = QStringLiteral("cqsalequote");
};

}  // namespace sales
