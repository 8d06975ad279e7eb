#pragma once
// The customer and contact windows: the classes of their table beside the
// items of the selected class or of a search, on the list-window frame.
// Editing passes the item's own class to the dialog, so an item found by a
// search while another class is selected stays where it is.
#include "masterdata/customerrules.h"
#include "masterdata/listwindow.h"

namespace masterdata {

// The twins differ in their kind and their dialog only.
class TfrmPartyList : public TfrmListWindow {
    Q_OBJECT
public:
    TfrmPartyList(const ListKind& kind, const ItemKind& itemKind, QWidget* parent);

protected:
    bool addItem(const core::TBases& node) override;
    bool editItem(const core::TBases& node, const QString& key, int row) override;

private:
    const ItemKind& m_itemKind;
};

class TfrmCustomer : public TfrmPartyList {
    Q_OBJECT
public:
    explicit TfrmCustomer(QWidget* parent = nullptr);

    QTreeWidget* tvcustomer = nullptr;
    QToolButton* sbAddGuige = nullptr;
    QToolButton* sbdeleteGuige = nullptr;

    void tvcustomerChange() { treeChange(); }
    void sbAddGuigeClick() { addItemClick(); }
    void sbdeleteGuigeClick() { deleteItemClick(); }
};

class TfrmLinker : public TfrmPartyList {
    Q_OBJECT
public:
    explicit TfrmLinker(QWidget* parent = nullptr);

    QTreeWidget* tvlinker = nullptr;
    QToolButton* sbAddLinker = nullptr;
    QToolButton* sbdeleteLinker = nullptr;

    void tvlinkerChange() { treeChange(); }
    void sbAddLinkerClick() { addItemClick(); }
    void sbdeleteLinkerClick() { deleteItemClick(); }
};

}  // namespace masterdata
