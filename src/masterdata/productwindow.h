#pragma once
// The product library: the class tree on the left, the products of the
// selected class (or of a search) on the right, with the class and product
// commands. TfrmProduct is the library in the main window; TfrmProductSelect
// is the same window as a picker for the document windows (productselect.h).
// Built on the list-window frame (listwindow.h); the product library adds the
// two class levels, the picker mode and the import of a class.
#include "masterdata/listwindow.h"

#include <QPointer>
#include <functional>

namespace masterdata {

class TfrmProduct : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmProduct(QWidget* parent = nullptr);

    // Picker state, set by the opener before showing.
    bool SelectMode = false;
    QPointer<QObject> OwnerHandle;  // receives productSelected(int)
    QString InitialSearch;

    // The frame's controls under the names this window is known by.
    QTreeWidget* tvproduct = nullptr;
    QToolButton* sbaddmodel = nullptr;
    QToolButton* sbtvce = nullptr;
    QToolButton* sbAddGuige = nullptr;
    QToolButton* sbdeleteGuige = nullptr;

    void FormShow() override;
    void tvproductChange() { treeChange(); }
    void sbaddmodelClick();
    void sbtvceClick();
    void sbAddGuigeClick() { addItemClick(); }
    void advgridDblClick() override;
    void sbdeleteGuigeClick() { deleteItemClick(); }
    void tvproductDblClick();
    // Notifies the owner of the current row (selection mode only).
    void postSelectedProduct();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void addClass() override;
    void editClass(const core::TBases& node) override;
    void deleteClass(const core::TBases& node) override;
    bool addItem(const core::TBases& node) override;
    bool editItem(const core::TBases& node, const QString& key, int row) override;
    bool deleteItem(const QString& key, int row) override;

private:
    void expandAll(bool expand);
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
