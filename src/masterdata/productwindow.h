#pragma once
// The product library: the class tree on the left, the products of the
// selected class (or of a search) on the right, with the class and product
// commands. TfrmProduct is the library in the main window; TfrmProductSelect
// is the same window as a picker for the document windows (productselect.h).
#include <QPointer>
#include <QWidget>

#include <functional>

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

class TfrmProduct : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProduct(QWidget* parent = nullptr);

    // Picker state, set by the opener before showing.
    bool SelectMode = false;
    QPointer<QObject> OwnerHandle;  // receives productSelected(int)
    QString InitialSearch;

    QLineEdit* edsearch = nullptr;
    QToolButton* sbsearch = nullptr;
    QToolButton* sbaddclass = nullptr;
    QToolButton* sbaddmodel = nullptr;
    QToolButton* sbedit = nullptr;
    QToolButton* sbdelete = nullptr;
    QToolButton* sbtvce = nullptr;
    QLabel* ptitle = nullptr;
    QToolButton* sbAddGuige = nullptr;
    QToolButton* sbdeleteGuige = nullptr;
    QToolButton* sbexcel = nullptr;
    QTreeWidget* tvproduct = nullptr;
    platform::GridView* advgrid = nullptr;
    platform::GridModel* grid() const { return m_grid; }

    // The handlers, callable by tests and by the window's own controls.
    void FormShow();
    void tvproductChange();
    void sbsearchClick();
    void sbaddclassClick();
    void sbaddmodelClick();
    void sbeditClick();
    void sbdeleteClick();
    void sbtvceClick();
    void sbAddGuigeClick();
    void advgridDblClick();
    void sbdeleteGuigeClick();
    void tvproductDblClick();
    void sbexcelClick();
    // Notifies the owner of the current row (selection mode only).
    void postSelectedProduct();

    // The trimmed key text (column 1) of the current grid row.
    QString currentKey() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTree();
    void fillGrid(const QString& sql, const QVariantList& params);
    void refreshAfterChange();
    void expandAll(bool expand);
    QTreeWidgetItem* selectedNode() const;

    platform::GridModel* m_grid = nullptr;
    bool m_hiddenByMinimize = false;
};

// The product import of a class (a modal dialog made elsewhere), opened by a
// double-click on a class: parent window, class key and class name.
using ProductImportOpener =
    std::function<void(QWidget* parent, const QString& classId, const QString& classTitle)>;
void setProductImportOpener(ProductImportOpener opener);

class TfrmProductSelect : public TfrmProduct {
    Q_OBJECT
public:
    explicit TfrmProductSelect(QWidget* parent = nullptr);
};

}  // namespace masterdata
