#include "masterdata/productwindow.h"

#include "core/classtrees.h"
#include "core/datafunctions.h"
#include "core/gridexport.h"
#include "core/gridfill.h"
#include "masterdata/classdialogs.h"
#include "masterdata/guarded.h"
#include "masterdata/productdialog.h"
#include "masterdata/productlibrary.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace masterdata {

namespace {

const QString kGridKey = QStringLiteral("cqproduct");
const QString kExpand = QStringLiteral("展开");
const QString kCollapse = QStringLiteral("收起");

QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint,
                        QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

int nodeCount(const QTreeWidget* tree) {
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += 1 + tree->topLevelItem(i)->childCount();
    return n;
}

// A key that does not produce a character (arrows, page keys, function keys,
// Delete) notifies nothing; nor does Tab, which only moves the focus.
bool producesCharacter(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text != QStringLiteral("\x7f");
}

ProductImportOpener& importOpener() {
    static ProductImportOpener opener;
    return opener;
}

}  // namespace

void setProductImportOpener(ProductImportOpener opener) {
    importOpener() = std::move(opener);
}

TfrmProduct::TfrmProduct(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("电缆产品库"));
    resize(688, 453);

    // Title bar with the search box.
    auto* titleBar = new QFrame(this);
    titleBar->setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(QStringLiteral("  管理电缆产品库"), titleBar);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    edsearch = new QLineEdit(titleBar);
    edsearch->setObjectName(QStringLiteral("edsearch"));
    edsearch->setToolTip(QStringLiteral("可输入: 型号或规格. 如果有多个条件, 请使用空格分隔."));
    sbsearch = toolButton(titleBar, "sbsearch", QStringLiteral("搜索"), QStyle::SP_FileDialogContentsView);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(new QLabel(QStringLiteral("搜索:"), titleBar));
    titleLayout->addWidget(edsearch);
    titleLayout->addWidget(sbsearch);

    // Class side.
    auto* left = new QWidget(this);
    sbaddclass = toolButton(left, "sbaddclass", QStringLiteral("新增电缆大类"), QStyle::SP_FileDialogNewFolder);
    sbaddmodel = toolButton(left, "sbaddmodel", QStringLiteral("新增电缆分类"), QStyle::SP_FileIcon);
    sbedit = toolButton(left, "sbedit", QStringLiteral("编辑"), QStyle::SP_FileDialogDetailedView);
    sbdelete = toolButton(left, "sbdelete", QStringLiteral("删除"), QStyle::SP_TrashIcon);
    sbtvce = new QToolButton(left);
    sbtvce->setObjectName(QStringLiteral("sbtvce"));
    sbtvce->setText(kCollapse);
    sbtvce->setAutoRaise(true);
    tvproduct = new QTreeWidget(left);
    tvproduct->setObjectName(QStringLiteral("tvproduct"));
    tvproduct->setHeaderHidden(true);
    tvproduct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* classBar = new QHBoxLayout;
    for (QToolButton* b : {sbaddclass, sbaddmodel, sbedit, sbdelete, sbtvce})
        classBar->addWidget(b);
    classBar->addStretch();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(classBar);
    leftLayout->addWidget(tvproduct, 1);

    // Product side.
    auto* right = new QWidget(this);
    ptitle = new QLabel(QStringLiteral("   电缆产品规格列表 "), right);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    sbAddGuige = toolButton(right, "sbAddGuige", QStringLiteral("新增产品"), QStyle::SP_FileIcon);
    sbdeleteGuige = toolButton(right, "sbdeleteGuige", QStringLiteral("删除产品"), QStyle::SP_TrashIcon);
    sbexcel = toolButton(right, "sbexcel", QStringLiteral("导出EXCEL"), QStyle::SP_DialogSaveButton);
    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    advgrid = new platform::GridView(m_grid, right);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);
    auto* productBar = new QHBoxLayout;
    productBar->addWidget(ptitle, 1);
    productBar->addWidget(sbAddGuige);
    productBar->addWidget(sbdeleteGuige);
    productBar->addWidget(sbexcel);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(productBar);
    rightLayout->addWidget(advgrid, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 488});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(titleBar);
    layout->addWidget(splitter, 1);

    // A mouse click makes a node current before it selects it; only the
    // selection change finds the new node selected, for clicks and keys alike.
    connect(tvproduct, &QTreeWidget::itemSelectionChanged, this, [this] { guarded(this, [this] { tvproductChange(); }); });
    connect(tvproduct, &QTreeWidget::itemDoubleClicked, this, [this] { guarded(this, [this] { tvproductDblClick(); }); });
    connect(sbsearch, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbsearchClick(); }); });
    connect(edsearch, &QLineEdit::returnPressed, sbsearch, &QToolButton::click);
    connect(sbaddclass, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbaddclassClick(); }); });
    connect(sbaddmodel, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbaddmodelClick(); }); });
    connect(sbedit, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbeditClick(); }); });
    connect(sbdelete, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbdeleteClick(); }); });
    connect(sbtvce, &QToolButton::clicked, this, [this] { sbtvceClick(); });
    connect(sbAddGuige, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbAddGuigeClick(); }); });
    connect(sbdeleteGuige, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbdeleteGuigeClick(); }); });
    connect(sbexcel, &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(advgrid, &platform::GridView::cellDoubleClicked, this,
            [this] { guarded(this, [this] { advgridDblClick(); }); });

    // The window sees every key before its controls.
    qApp->installEventFilter(this);
}

void TfrmProduct::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimized child window shows it again without it ever
    // having been closed: the tree, the search and the grid stay as they were.
    if (event->spontaneous() || std::exchange(m_hiddenByMinimize, false))
        return;
    guarded(this, [this] { FormShow(); });
}

void TfrmProduct::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The multiple-document area hides a child's contents while it is minimized.
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        m_hiddenByMinimize = frame->isMinimized() || frame->isShaded();
}

bool TfrmProduct::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !SelectMode || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    // A key travels from the focus widget up to the window; act once, on its
    // first stop.
    auto* target = static_cast<QWidget*>(watched);
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (target == first && (target == this || isAncestorOf(target)) &&
        producesCharacter(static_cast<QKeyEvent*>(event)))
        guarded(this, [this] { postSelectedProduct(); });
    return QWidget::eventFilter(watched, event);
}

QString TfrmProduct::currentKey() const {
    const int row = advgrid->currentRow();
    if (row < 1)
        return {};
    return m_grid->cell(1, row).trimmed();
}

void TfrmProduct::postSelectedProduct() {
    if (!SelectMode)
        return;
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    bool ok = false;
    const int modelId = key.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    if (OwnerHandle)
        QMetaObject::invokeMethod(OwnerHandle.data(), "productSelected", Qt::QueuedConnection,
                                  Q_ARG(int, modelId));
}

void TfrmProduct::loadTree() {
    const QSignalBlocker block(tvproduct);
    core::LoadProductClassTree(tvproduct);
    if (tvproduct->topLevelItemCount() > 0)
        core::LoadProductSubclasses(tvproduct, tvproduct->topLevelItem(0));
    tvproduct->setCurrentItem(nullptr);
    tvproduct->clearSelection();
}

QTreeWidgetItem* TfrmProduct::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = tvproduct->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TfrmProduct::fillGrid(const QString& sql, const QVariantList& params) {
    QSqlQuery q = platform::Database::instance().query(sql, params);
    core::FillGridFromQuery(*m_grid, q, kGridKey);  // holds the grid's updates itself
}

void TfrmProduct::FormShow() {
    loadTree();
    if (!InitialSearch.isEmpty()) {
        ptitle->setText(QStringLiteral("   电缆产品规格列表 (操作方法:双击电缆产品)"));
        edsearch->setText(InitialSearch);
        sbsearchClick();
    } else if (nodeCount(tvproduct) > 1) {
        tvproduct->setCurrentItem(tvproduct->topLevelItem(0));  // fills the grid
    }
    advgrid->table()->setFocus();
}

void TfrmProduct::tvproductChange() {
    edsearch->clear();
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const BoundSql q = classProductsQuery(core::GridSelectSql(kGridKey, QStringLiteral("cqproduct")),
                                          core::NodeBases(node).NodeId);
    fillGrid(q.sql, q.params);
}

void TfrmProduct::sbsearchClick() {
    const BoundSql q =
        productSearchQuery(core::GridSelectSql(kGridKey, QStringLiteral("cqproduct")), edsearch->text());
    if (q.sql.isEmpty())
        return;
    fillGrid(q.sql, q.params);
    advgrid->table()->setFocus();
}

void TfrmProduct::expandAll(bool expand) {
    if (expand) {
        tvproduct->expandAll();
        sbtvce->setText(kCollapse);
    } else {
        tvproduct->collapseAll();
        sbtvce->setText(kExpand);
    }
}

void TfrmProduct::sbaddclassClick() {
    TfrmAddClass dialog(this);
    dialog.AddMode = true;
    dialog.exec();
    if (!dialog.Saved)
        return;
    loadTree();
    expandAll(false);
}

void TfrmProduct::sbaddmodelClick() {
    TfrmAddModel dialog(this);
    dialog.AddMode = true;
    dialog.exec();
    if (!dialog.Saved)
        return;
    loadTree();
    expandAll(true);
}

void TfrmProduct::sbeditClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const core::TBases b = core::NodeBases(node);
    if (b.NodeParentId != 0) {
        TfrmAddModel dialog(this);
        dialog.AddMode = false;
        dialog.RecordId = QString::number(b.NodeId);
        dialog.ParentId = QString::number(b.NodeParentId);
        dialog.RecordName = b.NodeName;
        dialog.exec();
        if (!dialog.Saved)
            return;
        loadTree();
        expandAll(true);
    } else {
        TfrmAddClass dialog(this);
        dialog.AddMode = false;
        dialog.RecordId = QString::number(b.NodeId);
        dialog.RecordName = b.NodeName;
        dialog.exec();
        if (!dialog.Saved)
            return;
        loadTree();
        expandAll(false);
    }
}

void TfrmProduct::sbdeleteClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const core::TBases b = core::NodeBases(node);
    if (!platform::askYesNo(this, classDeleteQuestion(b.NodeParentId != 0, b.NodeName)))
        return;
    const ClassDeleteGuard guard = classDeleteGuard(b.NodeId);
    if (guard != ClassDeleteGuard::Ok) {
        platform::showInfo(this, classDeleteRefusal(guard, b.NodeName));
        return;
    }
    deleteProductClass(b.NodeId);
    loadTree();
    expandAll(true);
}

void TfrmProduct::sbtvceClick() {
    if (sbtvce->text() == kExpand)
        expandAll(true);
    else if (sbtvce->text() == kCollapse)
        expandAll(false);
}

void TfrmProduct::refreshAfterChange() {
    if (!edsearch->text().trimmed().isEmpty())
        sbsearchClick();
    else
        tvproductChange();
}

void TfrmProduct::sbAddGuigeClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const core::TBases b = core::NodeBases(node);
    TfrmAddGuige dialog(this);
    dialog.AddMode = true;
    dialog.RecordId = QStringLiteral("0");
    dialog.ClassId = QString::number(b.NodeId);
    dialog.ClassTitle = b.NodeName;
    dialog.exec();
    if (dialog.Saved)
        refreshAfterChange();
}

void TfrmProduct::advgridDblClick() {
    if (SelectMode) {
        postSelectedProduct();
        return;
    }
    QTreeWidgetItem* node = selectedNode();
    const QString key = currentKey();
    if (!node || key.isEmpty())
        return;
    const core::TBases b = core::NodeBases(node);
    TfrmAddGuige dialog(this);
    dialog.AddMode = false;
    dialog.RecordId = key;
    dialog.ClassId = QString::number(b.NodeId);
    dialog.ClassTitle = b.NodeName;
    dialog.exec();
    if (dialog.Saved)
        refreshAfterChange();
}

void TfrmProduct::sbdeleteGuigeClick() {
    const QString key = currentKey();
    if (!selectedNode() || key.isEmpty())
        return;
    const int row = advgrid->currentRow();
    if (!platform::askYesNo(this, productDeleteQuestion(m_grid->cell(4, row), m_grid->cell(5, row),
                                                        m_grid->cell(6, row))))
        return;
    bool ok = false;
    const int modelId = key.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    deleteProduct(modelId);
    refreshAfterChange();
}

void TfrmProduct::tvproductDblClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const core::TBases b = core::NodeBases(node);
    if (const ProductImportOpener& open = importOpener())
        open(this, QString::number(b.NodeId), b.NodeName);
}

void TfrmProduct::sbexcelClick() {
    sbexcel->setEnabled(false);
    advgrid->setEnabled(false);
    guarded(this, [this] {
        core::ExportGridToExcel(*m_grid, core::TSAVEGRID{QString(), QStringLiteral("产品列表")}, this);
    });
    sbexcel->setEnabled(true);
    advgrid->setEnabled(true);
}

TfrmProductSelect::TfrmProductSelect(QWidget* parent) : TfrmProduct(parent) {
    setWindowFlags(Qt::Window);
    resize(696, 480);
}

}  // namespace masterdata
