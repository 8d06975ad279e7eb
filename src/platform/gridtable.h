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
    // True while a typed character opens an editor: that character then
    // replaces the cell's text instead of being added to it.
    bool openingByTyping() const { return m_openingByTyping; }
    using QTableView::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GridView* m_owner;
    QPointer<QWidget> m_editor;
    bool m_openingByTyping = false;
};

}  // namespace platform
