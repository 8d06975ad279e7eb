#pragma once
// The list-window frame: a class tree on the left beside a grid with search,
// add, edit, delete and export on the right.
//
// To derive a window from it:
//   1. Describe what it lists in a ListKind (listkind.h): grid key, table,
//      key column, class kind, tree loader, sheet name, the statements' filter,
//      orders and searched columns, and its texts. An empty searchHint hides
//      the search box.
//   2. Subclass TfrmListWindow, pass the kind to its constructor and override
//      the item commands addItem / editItem / deleteItem (return true when the
//      grid should be listed again). Class commands default to the kind's class
//      dialog (classdialogs.h) and the class/item delete guard; override
//      addClass / editClass / deleteClass, loadTree or the queries when the
//      window differs (the product library does).
//   3. Give the controls the names the window is known by (e.g. `tvcustomer`
//      pointing at `tree`), and register a factory in masterdata/windows.cpp.
// The window never runs a statement itself: it asks classQuery / searchQuery
// for a bound statement and core::FillGrid fills the grid from it. Every
// command runs through the program's error guard.
#include "core/bases.h"
#include "masterdata/listkind.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace masterdata {

class TfrmListWindow : public QWidget {
    Q_OBJECT
public:
    explicit TfrmListWindow(ListKind kind, QWidget* parent = nullptr);

    const ListKind& kind() const { return m_kind; }

    QLineEdit* edsearch = nullptr;
    QToolButton* sbsearch = nullptr;
    QToolButton* sbaddclass = nullptr;
    QToolButton* sbedit = nullptr;
    QToolButton* sbdelete = nullptr;
    QLabel* ptitle = nullptr;
    QToolButton* sbAddItem = nullptr;
    QToolButton* sbdeleteItem = nullptr;
    QToolButton* sbexcel = nullptr;
    QTreeWidget* tree = nullptr;
    platform::GridView* advgrid = nullptr;
    platform::GridModel* grid() const { return m_grid; }

    // The handlers, callable by tests and by the window's own controls.
    virtual void FormShow();       // load the tree; select the first class when more than one node
    void treeChange();             // empty the search box, list the selected class
    void sbsearchClick();          // search every class
    void sbaddclassClick();
    void sbeditClick();
    void sbdeleteClick();
    void addItemClick();           // needs a selected class
    virtual void advgridDblClick();  // edit: needs a selected class and a key
    void deleteItemClick();        // needs a key
    void sbexcelClick();

    // The trimmed key text (column 1) of the current grid row.
    QString currentKey() const;
    // The selected class node, or nullptr.
    QTreeWidgetItem* selectedNode() const;

protected:
    virtual void loadTree();  // the kind's loader; leaves nothing selected
    virtual BoundSql classQuery(const core::TBases& node) const;
    virtual BoundSql searchQuery(const QString& text) const;
    // Lists the selected node (default: fillGrid(classQuery(node))).
    virtual void listNode(const core::TBases& node);
    // After every fill, for windows that dress the grid (colours, editors).
    virtual void gridFilled() {}

    virtual void addClass();
    virtual void editClass(const core::TBases& node);
    virtual void deleteClass(const core::TBases& node);
    virtual bool addItem(const core::TBases& node);
    virtual bool editItem(const core::TBases& node, const QString& key, int row);
    // Default: asks the kind's itemDeleteQuestion with the name in column 3,
    // then deletes the row by its key.
    virtual bool deleteItem(const QString& key, int row);

    // After an item changed: with a class selected, the search runs again
    // when the box holds text, else the class is listed again; without one
    // the grid stays.
    void refreshAfterChange();
    void fillGrid(const BoundSql& statement);
    // The bars that hold the class and the item buttons, for extra buttons.
    QHBoxLayout* classBar() const { return m_classBar; }
    QHBoxLayout* itemBar() const { return m_itemBar; }
    QToolButton* addToolButton(QWidget* parent, const char* name, const QString& hint, int standardIcon);
    // Runs a command through the program's error guard.
    void command(const std::function<void()>& f);

    void showEvent(QShowEvent* event) override;

private:
    ListKind m_kind;
    platform::GridModel* m_grid = nullptr;
    QHBoxLayout* m_classBar = nullptr;
    QHBoxLayout* m_itemBar = nullptr;
    bool m_formShown = false;
};

// Counts a tree's nodes, subclasses included.
int treeNodeCount(const QTreeWidget* tree);

}  // namespace masterdata
