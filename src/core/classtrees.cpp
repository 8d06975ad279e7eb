/*
 * Fills the list windows' class trees from the database, storing each row as a TBases record on
 * its item under Qt::UserRole. Each Load…Tree builds a SELECT of top-level rows and hands it to
 * loadRoots, which clears the tree and adds one root per row. Product classes take two steps:
 * LoadProductClassTree adds the top classes, then LoadProductSubclasses reads every second-level
 * row once and hangs the rows under the matching roots. NodeBases reads the record back from any
 * node these functions built.
 */
#include "core/classtrees.h"

#include "core/datafunctions.h"
#include "platform/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>

namespace core {

namespace {

// Classes show a closed folder, and an open one while selected.
QIcon classIcon(const QTreeWidget* tree, bool subclass) {
    const QStyle* style = tree->style();
    QIcon icon = style->standardIcon(subclass ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon);
    // Top classes get the open-folder pixmap added for the Selected mode at each size the closed
    // icon offers, so a selected class shows open; subclasses keep the plain file icon.
    if (!subclass)
        for (const QSize& size : icon.availableSizes())
            icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size), QIcon::Selected);
    return icon;
}

QTreeWidgetItem* makeNode(const TBases& b, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(QStringList{b.NodeName});
    item->setIcon(0, icon);
    // The whole record travels as a QVariant (TBases is declared a metatype), which NodeBases
    // turns back into a TBases.
    item->setData(0, Qt::UserRole, QVariant::fromValue(b));
    // No expand mark while childless; a top class that gets subclasses must
    // still open, and the model must report its children (recursive search).
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

// Clears the tree and adds one root per row of (key, parent, caption[, table]).
void loadRoots(QTreeWidget* tree, const QString& sql, const QString& nodeTable, bool tableFromRow) {
    // Painting is paused while the tree is cleared and refilled, and the items go in with one
    // addTopLevelItems call.
    tree->setUpdatesEnabled(false);
    tree->clear();
    QSqlQuery q = platform::Database::instance().query(sql);
    QList<QTreeWidgetItem*> items;
    const QIcon icon = classIcon(tree, false);
    while (q.next()) {
        TBases b;
        b.NodeId = q.value(0).toInt();
        b.NodeParentId = q.value(1).toInt();
        b.NodeName = VariantText(q.value(2));
        // With tableFromRow each row names its own table in the fourth column; otherwise every
        // node gets nodeTable.
        b.NodeTable = tableFromRow ? VariantText(q.value(3)) : nodeTable;
        items << makeNode(b, icon);
    }
    tree->addTopLevelItems(items);
    tree->setUpdatesEnabled(true);
}

// %1 is the table and %2 the key column, so classRootsSql("cqproductclass", "FClassID") selects
// FClassID, FParentID, FName of the unhidden rows with FParentID 0, in FIndex order.
QString classRootsSql(const QString& table, const QString& key) {
    return QStringLiteral("SELECT %2, FParentID, FName FROM %1 WHERE FHide = 0 AND FParentID = 0 "
                          "ORDER BY FIndex")
        .arg(table, key);
}

}  // namespace

void LoadMaterialClassTree(QTreeWidget* tree) {
    loadRoots(tree, classRootsSql(QStringLiteral("cqmaterial"), QStringLiteral("FItemID")),
              QStringLiteral("cqmaterial"), false);
}

void LoadCustomerClassTree(QTreeWidget* tree) {
    loadRoots(tree, classRootsSql(QStringLiteral("picuslink"), QStringLiteral("FItemID")),
              QStringLiteral("picuslink"), false);
}

void LoadContactClassTree(QTreeWidget* tree) {
    loadRoots(tree, classRootsSql(QStringLiteral("piperlink"), QStringLiteral("FItemID")),
              QStringLiteral("piperlink"), false);
}

void LoadProductClassTree(QTreeWidget* tree) {
    loadRoots(tree, classRootsSql(QStringLiteral("cqproductclass"), QStringLiteral("FClassID")),
              QStringLiteral("cqproductclass"), false);
}

// Every entry is selected with parent 0, so each one becomes a root, and its ftablename becomes
// NodeTable.
void LoadKnowledgeIndexTree(QTreeWidget* tree) {
    loadRoots(tree,
              QStringLiteral("SELECT FItemID, 0, FCaption, ftablename FROM piknowledgeindex WHERE FHide = 0 "
                             "ORDER BY FIndex"),
              QString(), true);
}

void LoadProductSubclasses(QTreeWidget* tree, QTreeWidgetItem* first) {
    if (!first)
        return;
    // One read for all second-level classes, grouped by their top class.
    QHash<int, QList<TBases>> byParent;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT FClassID, FParentID, FName FROM cqproductclass WHERE FHide = 0 AND "
                       "FParentID <> 0 ORDER BY FIndex"));
    while (q.next()) {
        TBases b;
        b.NodeId = q.value(0).toInt();
        b.NodeParentId = q.value(1).toInt();
        b.NodeName = VariantText(q.value(2));
        b.NodeTable = QStringLiteral("cqproductclass");
        // Rows are grouped by parent key and keep their FIndex order within each group.
        byParent[b.NodeParentId] << b;
    }
    tree->setUpdatesEnabled(false);
    const QIcon icon = classIcon(tree, true);
    QTreeWidgetItem* parent = first->parent();
    // The walk covers `first` and the siblings after it, among the top-level items when `first`
    // has no parent; earlier siblings are left as they are.
    const int start = parent ? parent->indexOfChild(first) : tree->indexOfTopLevelItem(first);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
        const TBases b = NodeBases(node);
        // Nodes that are subclasses themselves or already have children are skipped, so a second
        // call adds no duplicates.
        if (b.NodeParentId != 0 || node->childCount() > 0)
            continue;
        for (const TBases& child : byParent.value(b.NodeId))
            node->addChild(makeNode(child, icon));
        // Only a top class that received subclasses is expanded.
        if (node->childCount() > 0)
            node->setExpanded(true);
    }
    tree->setUpdatesEnabled(true);
}

// A node whose data is not a TBases gives a default record, with NodeId 0 and empty texts.
TBases NodeBases(const QTreeWidgetItem* node) {
    if (!node)
        return {};
    return node->data(0, Qt::UserRole).value<TBases>();
}

}  // namespace core
