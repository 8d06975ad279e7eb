/*
 * Builds a generic list window: a title bar with a search box, a class tree with class buttons on
 * the left, and a read-only grid with item and export buttons on the right. Every button, the tree
 * and the grid route through command() into a handler. Picking a tree node clears the search and
 * lists that class through listNode, classQuery and fillGrid. The search lists matches from
 * searchQuery instead, without touching the tree. Item handlers return true to trigger
 * refreshAfterChange, which repeats whichever listing is active. The first real show runs FormShow
 * once, guarded by m_formShown.
 */
#include "masterdata/listwindow.h"

#include "core/classtrees.h"
#include "core/gridexport.h"
#include "core/gridfill.h"
#include "core/searchcondition.h"
#include "masterdata/classdialogs.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace masterdata {

// Counts top-level nodes and their direct children only; deeper nodes are not counted. For
// example, two top-level nodes with 3 and 0 children give (1+3)+(1+0) = 5.
int treeNodeCount(const QTreeWidget* tree) {
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += 1 + tree->topLevelItem(i)->childCount();
    return n;
}

// The icon comes from the parent's style, with the int cast to a QStyle::StandardPixmap, so
// callers must pass one of those enum values.
QToolButton* TfrmListWindow::addToolButton(QWidget* parent, const char* name, const QString& hint,
                                           int standardIcon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
    b->setAutoRaise(true);
    return b;
}

TfrmListWindow::TfrmListWindow(ListKind kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) {
    // The widget deletes itself when closed, so no pointer to it may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const ListTexts& t = m_kind.texts;
    setWindowTitle(t.caption);

    // Title bar with the search box.
    auto* titleBar = new QFrame(this);
    titleBar->setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(t.title, titleBar);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    edsearch = new QLineEdit(titleBar);
    edsearch->setObjectName(QStringLiteral("edsearch"));
    edsearch->setToolTip(t.searchHint);
    // The bound is enforced when searching; the box only keeps pasted walls
    // of text from reaching it.
    edsearch->setMaxLength(core::kMaxSearchTextLength * 4);
    sbsearch = addToolButton(titleBar, "sbsearch", QStringLiteral("搜索"), QStyle::SP_FileDialogContentsView);
    auto* searchLabel = new QLabel(QStringLiteral("搜索:"), titleBar);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(searchLabel);
    titleLayout->addWidget(edsearch);
    titleLayout->addWidget(sbsearch);
    // The search controls stay hidden but still exist, so the handlers keep working: the box stays
    // empty, sbsearchClick returns at once, and refreshAfterChange always relists the class.
    if (t.searchHint.isEmpty())
        for (QWidget* w : {static_cast<QWidget*>(searchLabel), static_cast<QWidget*>(edsearch),
                           static_cast<QWidget*>(sbsearch)})
            w->hide();

    // Class side.
    auto* left = new QWidget(this);
    sbaddclass = addToolButton(left, "sbaddclass", t.addClassHint, QStyle::SP_FileDialogNewFolder);
    sbedit = addToolButton(left, "sbedit", t.editClassHint, QStyle::SP_FileDialogDetailedView);
    sbdelete = addToolButton(left, "sbdelete", t.deleteClassHint, QStyle::SP_TrashIcon);
    tree = new QTreeWidget(left);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderHidden(true);
    // Node captions cannot be edited in place; classes change only through the class dialogs.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classBar = new QHBoxLayout;
    for (QToolButton* b : {sbaddclass, sbedit, sbdelete})
        m_classBar->addWidget(b);
    m_classBar->addStretch();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(m_classBar);
    leftLayout->addWidget(tree, 1);

    // Item side.
    auto* right = new QWidget(this);
    ptitle = new QLabel(t.gridTitle, right);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    sbAddItem = addToolButton(right, "sbAddItem", t.addItemHint, QStyle::SP_FileIcon);
    sbdeleteItem = addToolButton(right, "sbdeleteItem", t.deleteItemHint, QStyle::SP_TrashIcon);
    sbexcel = addToolButton(right, "sbexcel", QStringLiteral("导出EXCEL"), QStyle::SP_DialogSaveButton);
    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    advgrid = new platform::GridView(m_grid, right);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);
    m_itemBar = new QHBoxLayout;
    m_itemBar->addWidget(ptitle, 1);
    m_itemBar->addWidget(sbAddItem);
    m_itemBar->addWidget(sbdeleteItem);
    m_itemBar->addWidget(sbexcel);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(m_itemBar);
    rightLayout->addWidget(advgrid, 1);

    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The grid side takes any extra width, and the tree starts at 200 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 488});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(titleBar);
    layout->addWidget(splitter, 1);

    // A mouse click makes a node current before it selects it; only the
    // selection change finds the new node selected, for clicks and keys alike.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { command([this] { treeChange(); }); });
    connect(sbsearch, &QToolButton::clicked, this, [this] { command([this] { sbsearchClick(); }); });
    // Pressing Return clicks the search button, so it goes through the same guarded sbsearchClick
    // path.
    connect(edsearch, &QLineEdit::returnPressed, sbsearch, &QToolButton::click);
    connect(sbaddclass, &QToolButton::clicked, this, [this] { command([this] { sbaddclassClick(); }); });
    connect(sbedit, &QToolButton::clicked, this, [this] { command([this] { sbeditClick(); }); });
    connect(sbdelete, &QToolButton::clicked, this, [this] { command([this] { sbdeleteClick(); }); });
    connect(sbAddItem, &QToolButton::clicked, this, [this] { command([this] { addItemClick(); }); });
    connect(sbdeleteItem, &QToolButton::clicked, this, [this] { command([this] { deleteItemClick(); }); });
    // Only the export itself goes through command() inside sbexcelClick, so the lines that
    // re-enable the controls run after the guarded call returns.
    connect(sbexcel, &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(advgrid, &platform::GridView::cellDoubleClicked, this,
            [this] { command([this] { advgridDblClick(); }); });
}

// f is captured by reference, which is valid because runGuarded runs it before command returns.
// The lambda reports true, and nothing is returned to the caller.
void TfrmListWindow::command(const std::function<void()>& f) {
    platform::runGuarded([&] {
        f();
        return true;
    });
}

void TfrmListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing is an opening. The multiple-document area hides
    // and shows a child's contents again when it is minimized, maximized or
    // restored: the tree, the search and the grid stay as they were.
    if (event->spontaneous() || std::exchange(m_formShown, true))
        return;
    command([this] { FormShow(); });
}

QString TfrmListWindow::currentKey() const {
    const int row = advgrid->currentRow();
    // Rows below 1 yield an empty key, so row 0 or no current row (-1) makes every item command a
    // no-op.
    if (row < 1)
        return {};
    return m_grid->cell(1, row).trimmed();
}

QTreeWidgetItem* TfrmListWindow::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    // Only the first selected item counts; with nothing selected the class and item commands do
    // nothing.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TfrmListWindow::loadTree() {
    // Blocking the tree's signals keeps itemSelectionChanged from running treeChange while the
    // loader rebuilds the nodes. The grid keeps its previous rows.
    const QSignalBlocker block(tree);
    if (m_kind.loadTree)
        m_kind.loadTree(tree);
    // Clearing both the current item and the selection leaves no class selected, so a reload never
    // lists a class by itself.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
}

void TfrmListWindow::fillGrid(const BoundSql& statement) {
    core::FillGrid(*m_grid, statement, m_kind.gridKey);  // holds the grid's updates itself
    // gridFilled runs after every fill, whether from a class or from a search, so subclass styling
    // is reapplied each time.
    gridFilled();
}

void TfrmListWindow::listNode(const core::TBases& node) {
    fillGrid(classQuery(node));
}

BoundSql TfrmListWindow::classQuery(const core::TBases& node) const {
    return classListQuery(m_kind, node.NodeId);
}

BoundSql TfrmListWindow::searchQuery(const QString& text) const {
    return searchListQuery(m_kind, text);
}

void TfrmListWindow::FormShow() {
    loadTree();
    // With a count of 1 or 0, nothing is selected and the grid stays empty until the user picks a
    // node. Selecting the first top-level node fires itemSelectionChanged, which lists it through
    // treeChange.
    if (treeNodeCount(tree) > 1)
        tree->setCurrentItem(tree->topLevelItem(0));  // lists the class
    advgrid->table()->setFocus();
}

void TfrmListWindow::treeChange() {
    // Emptying the box first makes refreshAfterChange relist the class, not rerun an old search.
    edsearch->clear();
    if (QTreeWidgetItem* node = selectedNode())
        listNode(core::NodeBases(node));
}

void TfrmListWindow::sbsearchClick() {
    const QString text = edsearch->text();
    // A blank box does nothing and keeps the grid as it is.
    if (text.trimmed().isEmpty())
        return;
    // The untrimmed text is checked and passed on, so the refusal and the query see exactly what
    // was typed. After a refusal, focus returns to the box for correction.
    if (const QString refusal = core::SearchTextRefusal(text); !refusal.isEmpty()) {
        platform::showInfo(this, refusal);
        edsearch->setFocus();
        return;
    }
    const BoundSql q = searchQuery(text);
    // An empty statement from searchQuery leaves the grid unchanged, so an override can decline a
    // search.
    if (q.sql.isEmpty())
        return;
    fillGrid(q);
    advgrid->table()->setFocus();
}

void TfrmListWindow::refreshAfterChange() {
    // Without a selected class nothing is relisted, even when the search box holds text.
    if (!selectedNode())
        return;
    if (!edsearch->text().trimmed().isEmpty())
        sbsearchClick();
    else
        treeChange();
}

void TfrmListWindow::sbaddclassClick() {
    addClass();
}

void TfrmListWindow::sbeditClick() {
    if (QTreeWidgetItem* node = selectedNode())
        editClass(core::NodeBases(node));
}

void TfrmListWindow::sbdeleteClick() {
    if (QTreeWidgetItem* node = selectedNode())
        deleteClass(core::NodeBases(node));
}

void TfrmListWindow::addItemClick() {
    QTreeWidgetItem* node = selectedNode();
    // The default addItem returns false, so this only refreshes when a subclass overrides it.
    if (node && addItem(core::NodeBases(node)))
        refreshAfterChange();
}

void TfrmListWindow::advgridDblClick() {
    QTreeWidgetItem* node = selectedNode();
    const QString key = currentKey();
    // Needs both a selected class and a row key; the current row number is passed so the override
    // can read other cells of that row.
    if (node && !key.isEmpty() && editItem(core::NodeBases(node), key, advgrid->currentRow()))
        refreshAfterChange();
}

void TfrmListWindow::deleteItemClick() {
    const QString key = currentKey();
    // Only a key is required; the relisting that follows still depends on refreshAfterChange
    // finding a selected class.
    if (!key.isEmpty() && deleteItem(key, advgrid->currentRow()))
        refreshAfterChange();
}

void TfrmListWindow::sbexcelClick() {
    // Disabling the button and the grid blocks a second export or a grid action while the export
    // runs.
    sbexcel->setEnabled(false);
    advgrid->setEnabled(false);
    command([this] { core::ExportGridToExcel(*m_grid, core::TSAVEGRID{QString(), m_kind.sheetName}, this); });
    sbexcel->setEnabled(true);
    advgrid->setEnabled(true);
}

void TfrmListWindow::addClass() {
    TfrmClassDialog dialog(m_kind.classKind, this);
    dialog.AddMode = true;
    dialog.exec();
    // Saved is read after the modal exec() returns. Reloading leaves no class selected, and the
    // grid keeps its old rows.
    if (dialog.Saved)
        loadTree();
}

void TfrmListWindow::editClass(const core::TBases& node) {
    TfrmClassDialog dialog(m_kind.classKind, this);
    dialog.AddMode = false;
    // The dialog takes the node's id as text.
    dialog.RecordId = QString::number(node.NodeId);
    dialog.RecordName = node.NodeName;
    dialog.exec();
    if (dialog.Saved)
        loadTree();
}

void TfrmListWindow::deleteClass(const core::TBases& node) {
    if (!platform::askYesNo(this, listMessage(m_kind.texts.classDeleteQuestion, node.NodeName)))
        return;
    // A false result means the guard kept the class. The refusal names it and the tree stays as
    // loaded.
    if (!deleteClassIfEmpty(m_kind, node.NodeId)) {
        platform::showInfo(this, listMessage(m_kind.texts.classDeleteRefusal, node.NodeName));
        return;
    }
    loadTree();
}

bool TfrmListWindow::addItem(const core::TBases&) {
    return false;
}

bool TfrmListWindow::editItem(const core::TBases&, const QString&, int) {
    return false;
}

bool TfrmListWindow::deleteItem(const QString& key, int row) {
    // Column 3 is read as the item's name, and only for the confirmation text.
    const QString name = m_grid->cell(3, row).trimmed();
    if (!platform::askYesNo(this, listMessage(m_kind.texts.itemDeleteQuestion, name)))
        return false;
    bool ok = false;
    const int id = key.toInt(&ok);
    // A key that is not an integer, such as "A1", throws. The error reaches the guard wrapping the
    // command, and no delete runs. A key like "12" deletes id 12 and returns true so the grid is
    // relisted.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    deleteListItem(m_kind, id);
    return true;
}

}  // namespace masterdata
