/*
 * Customer and contact windows on the generic list-window frame. TfrmPartyList opens the item
 * dialog for adding and editing. The two subclasses only pick their kinds and give the inherited
 * tree and buttons customer- or contact-specific aliases and object names.
 */
#include "masterdata/customerwindows.h"

#include "masterdata/customerrules.h"
#include "masterdata/itemdialog.h"

#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace masterdata {

TfrmPartyList::TfrmPartyList(const ListKind& kind, const ItemKind& itemKind, QWidget* parent)
    : TfrmListWindow(kind, parent), m_itemKind(itemKind) {
    resize(688, 453);
    // 155 + 533 adds up to the window's width of 688.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({155, 533});
}

// The new item goes into the selected tree node's class. Returning true makes the list reload even
// after a cancel.
bool TfrmPartyList::addItem(const core::TBases& node) {
    TfrmItemDialog dialog(m_itemKind, this);
    dialog.AddMode = true;
    dialog.ClassId = QString::number(node.NodeId);
    dialog.ClassTitle = node.NodeName;
    dialog.exec();
    return true;  // listed again whether or not it saved
}

bool TfrmPartyList::editItem(const core::TBases& node, const QString& key, int) {
    TfrmItemDialog dialog(m_itemKind, this);
    dialog.AddMode = false;
    dialog.RecordId = key;
    // The item's own class, not the tree's: a row found by a search may
    // belong to another class than the one selected.
    const int ownClass = itemClass(m_itemKind, key.toInt());
    // ownClass is 0 when the item no longer exists, so the tree node's class is used instead. The
    // title always stays the tree node's name.
    dialog.ClassId = QString::number(ownClass ? ownClass : node.NodeId);
    dialog.ClassTitle = node.NodeName;
    dialog.exec();
    return true;
}

// The aliases point at the same widgets as the base members. The wrapper slots below forward to
// the base handlers.
TfrmCustomer::TfrmCustomer(QWidget* parent) : TfrmPartyList(customerListKind(), customerItemKind(), parent) {
    tvcustomer = tree;
    tvcustomer->setObjectName(QStringLiteral("tvcustomer"));
    sbAddGuige = sbAddItem;
    sbAddGuige->setObjectName(QStringLiteral("sbAddGuige"));
    sbdeleteGuige = sbdeleteItem;
    sbdeleteGuige->setObjectName(QStringLiteral("sbdeleteGuige"));
}

TfrmLinker::TfrmLinker(QWidget* parent) : TfrmPartyList(contactListKind(), contactItemKind(), parent) {
    tvlinker = tree;
    tvlinker->setObjectName(QStringLiteral("tvlinker"));
    sbAddLinker = sbAddItem;
    sbAddLinker->setObjectName(QStringLiteral("sbAddLinker"));
    sbdeleteLinker = sbdeleteItem;
    sbdeleteLinker->setObjectName(QStringLiteral("sbdeleteLinker"));
}

}  // namespace masterdata
