#pragma once
// The grid's footer row, painted under the rows on the columns' positions
// so it stays in view while the rows scroll.
#include <QWidget>

namespace platform {

class GridView;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridView* view);
    // Grid column under a point of this widget, -1 for none.
    int columnAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int viewportLeft() const;
    GridView* m_view;
};

}  // namespace platform
