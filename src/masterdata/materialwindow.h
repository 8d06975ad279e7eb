#pragma once
// The raw-material price window: material classes beside the materials of the
// selected class, on the list-window frame. Prices are typed straight into
// the grid; an accepted change writes the price and its log row together. The
// main window shows it on top of the others; closing only hides it.
#include "masterdata/listwindow.h"

namespace masterdata {

class TfrmMaterial : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmMaterial(QWidget* parent = nullptr);
    ~TfrmMaterial() override;

    QTreeWidget* tvmaterial = nullptr;
    QToolButton* sbeditclass = nullptr;
    QToolButton* sbdeleteclass = nullptr;
    QToolButton* sbAddMaterial = nullptr;
    QToolButton* sbdeleteMaterial = nullptr;

    // Loads the class tree, chooses no class, moves to the screen's corner.
    void FormShow() override;
    void tvmaterialChange() { treeChange(); }
    void sbAddMaterialClick() { addItemClick(); }
    void sbdeleteMaterialClick() { deleteItemClick(); }
    // The price typed into a cell (the grid's validation, see materialrules.h):
    // an accepted price stays as typed; a refused, unchanged or unreadable one
    // leaves the cell as it was (valid false).
    void advgridCellValidate(int col, int row, QString& text, bool& valid);

protected:
    bool addItem(const core::TBases& node) override;
    bool editItem(const core::TBases& node, const QString& key, int row) override;
    bool deleteItem(const QString& key, int row) override;
    void gridFilled() override;
};

}  // namespace masterdata
