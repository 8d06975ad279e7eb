#pragma once
// Class trees of the list windows: every node carries its row as TBases
// (item data of column 0, role Qt::UserRole).
#include "core/bases.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace core {

void LoadMaterialClassTree(QTreeWidget* tree);   // cqmaterial class rows
void LoadCustomerClassTree(QTreeWidget* tree);   // picuslink class rows
void LoadContactClassTree(QTreeWidget* tree);    // piperlink class rows
void LoadProductClassTree(QTreeWidget* tree);    // top cqproductclass rows
void LoadKnowledgeIndexTree(QTreeWidget* tree);  // piknowledgeindex entries

// Adds the second-level product classes under `first` and each following
// top-level sibling that has no children yet.
void LoadProductSubclasses(QTreeWidget* tree, QTreeWidgetItem* first);

// The record of a node; an empty record for nullptr or a node without one.
TBases NodeBases(const QTreeWidgetItem* node);

}  // namespace core
