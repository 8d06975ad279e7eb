#pragma once
// The QTableView inside GridView: forwards key presses and double-clicks to
// the view's signals in grid coordinates and can end a running cell edit.
#include <QPointer>
#include <QTableView>

namespace platform {

class GridView;

class GridTable : public QTableView {
    Q_OBJECT
public:
    explicit GridTable(GridView* owner);
    void setActiveEditor(QWidget* editor) { m_editor = editor; }
    void finishEdit();
    GridView* owner() const { return m_owner; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GridView* m_owner;
    QPointer<QWidget> m_editor;
};

}  // namespace platform
