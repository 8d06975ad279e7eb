/*
 * Adapts the list-window frame to cable products: a two-level class tree, class and subclass
 * dialogs, product dialogs and a picker mode. The constructor gives frame controls their local
 * names, adds the subclass and expand/collapse buttons, and installs an application-wide event
 * filter. In SelectMode, both that filter and a grid double-click lead to postSelectedProduct,
 * which queues productSelected(int) to OwnerHandle. With InitialSearch set, FormShow replaces the
 * frame's first-class view with a search. A class double-click calls the ProductImportOpener kept
 * in a function-local static, which setProductImportOpener fills.
 */
#include "masterdata/productwindow.h"

#include "core/classtrees.h"
#include "masterdata/classdialogs.h"
#include "masterdata/productdialog.h"
#include "masterdata/productlibrary.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <stdexcept>
#include <utility>

namespace masterdata {

namespace {

const QString kExpand = QStringLiteral("展开");
const QString kCollapse = QStringLiteral("收起");

// A key that does not produce a character (arrows, page keys, function keys,
// Delete) notifies nothing; nor does Tab, which only moves the focus.
bool producesCharacter(int key, const QString& text) {
    // Tab and Backtab are excluded by key code, since Tab can carry a text of its own.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    // An empty text rules out arrows, page keys and function keys, and the DEL character rules out
    // Delete.
    return !text.isEmpty() && text != QStringLiteral("\x7f");
}

ProductImportOpener& importOpener() {
    // One opener serves the whole program; it stays an empty function until setProductImportOpener
    // is called.
    static ProductImportOpener opener;
    return opener;
}

int toKey(const QString& key) {
    bool ok = false;
    const int id = key.toInt(&ok);
    // A key that is not an integer throws rather than posting or deleting a wrong id; the message
    // includes the offending text.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    return id;
}

// The library's kind with its two-level tree.
ListKind windowKind() {
    ListKind k = productListKind();
    // The loader fills in the top classes and then the subclasses of the first top class only,
    // when there is at least one top class.
    k.loadTree = [](QTreeWidget* tree) {
        core::LoadProductClassTree(tree);
        if (tree->topLevelItemCount() > 0)
            core::LoadProductSubclasses(tree, tree->topLevelItem(0));
    };
    return k;
}

}  // namespace

void setProductImportOpener(ProductImportOpener opener) {
    importOpener() = std::move(opener);
}

// windowKind() is evaluated before the base is constructed, so the base is built with the tree
// loader already in place.
TfrmProduct::TfrmProduct(QWidget* parent) : TfrmListWindow(windowKind(), parent) {
    resize(688, 453);
    // These assignments give existing frame widgets their local names; no new widgets are created.
    tvproduct = tree;
    tvproduct->setObjectName(QStringLiteral("tvproduct"));
    sbAddGuige = sbAddItem;
    sbAddGuige->setObjectName(QStringLiteral("sbAddGuige"));
    sbdeleteGuige = sbdeleteItem;
    sbdeleteGuige->setObjectName(QStringLiteral("sbdeleteGuige"));

    QWidget* left = sbaddclass->parentWidget();
    sbaddmodel = addToolButton(left, "sbaddmodel", QStringLiteral("新增电缆分类"), QStyle::SP_FileIcon);
    // The subclass button goes in at position 1 of the class bar, and the expand/collapse button
    // at position 4.
    classBar()->insertWidget(1, sbaddmodel);
    sbtvce = new QToolButton(left);
    sbtvce->setObjectName(QStringLiteral("sbtvce"));
    // The button's text is its state: sbtvceClick compares it with kExpand and kCollapse to choose
    // the action.
    sbtvce->setText(kCollapse);
    sbtvce->setAutoRaise(true);
    classBar()->insertWidget(4, sbtvce);

    connect(tvproduct, &QTreeWidget::itemDoubleClicked, this, [this] { command([this] { tvproductDblClick(); }); });
    connect(sbaddmodel, &QToolButton::clicked, this, [this] { command([this] { sbaddmodelClick(); }); });
    connect(sbtvce, &QToolButton::clicked, this, [this] { sbtvceClick(); });

    // The window sees every key before its controls.
    qApp->installEventFilter(this);
    // A picked row must stay picked: the table's type-to-find would move the
    // current row on each letter, so that the next key posts another product.
    // Keys with Ctrl, Alt or Meta stay the table's (copy, select all).
    connect(advgrid, &platform::GridView::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers modifiers, const QString& text, bool& handled) {
                // This applies only in picker mode, to plain character keys: typing "a" in the
                // grid is swallowed, while Ctrl+C still reaches the table.
                if (SelectMode && producesCharacter(key, text) &&
                    !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                    handled = true;
            });
}

bool TfrmProduct::eventFilter(QObject* watched, QEvent* event) {
    // Non-key events, keys outside picker mode and non-widget objects go straight to the base
    // filter.
    if (event->type() != QEvent::KeyPress || !SelectMode || !watched->isWidgetType())
        return TfrmListWindow::eventFilter(watched, event);
    // A key travels from the focus widget up to the window; act once, on its
    // first stop.
    auto* target = static_cast<QWidget*>(watched);
    // When nothing has focus, the window itself counts as the first stop.
    QWidget* first = focusWidget() ? focusWidget() : this;
    // Because the filter sees keys for every window, the ancestor check ignores other windows. The
    // check that the target is the first stop keeps a key from acting again as it travels up
    // through the parents.
    if (target == first && (target == this || isAncestorOf(target)) &&
        producesCharacter(static_cast<QKeyEvent*>(event)->key(), static_cast<QKeyEvent*>(event)->text()))
        command([this] { postSelectedProduct(); });
    // The key always continues, so the search box still receives its character.
    return TfrmListWindow::eventFilter(watched, event);
}

void TfrmProduct::postSelectedProduct() {
    if (!SelectMode)
        return;
    // A row with an empty key posts nothing.
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    const int modelId = toKey(key);
    // The QPointer becomes null once the owner is destroyed. Because the call is queued, it runs
    // after the current event has been handled.
    if (OwnerHandle)
        QMetaObject::invokeMethod(OwnerHandle.data(), "productSelected", Qt::QueuedConnection,
                                  Q_ARG(int, modelId));
}

void TfrmProduct::FormShow() {
    if (InitialSearch.isEmpty()) {
        TfrmListWindow::FormShow();
        return;
    }
    // This path loads the tree itself instead of running the frame's FormShow, so no first class
    // gets listed.
    loadTree();
    ptitle->setText(QStringLiteral("   电缆产品规格列表 (操作方法:双击电缆产品)"));
    edsearch->setText(InitialSearch);
    sbsearchClick();
    // Focus moves to the table, so the next character key reaches the picker from there.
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

void TfrmProduct::addClass() {
    TfrmAddClass dialog(this);
    dialog.AddMode = true;
    dialog.exec();
    if (!dialog.Saved)
        return;
    loadTree();
    // A new top class leaves the tree collapsed, while a new subclass expands it.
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

void TfrmProduct::editClass(const core::TBases& b) {
    // A nonzero parent marks a subclass, edited with the subclass dialog and its parent id; zero
    // marks a top class.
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

void TfrmProduct::deleteClass(const core::TBases& b) {
    // The user confirms before the guard runs, so a refusal can follow a yes.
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
    // A text other than these two does nothing.
    if (sbtvce->text() == kExpand)
        expandAll(true);
    else if (sbtvce->text() == kCollapse)
        expandAll(false);
}

bool TfrmProduct::addItem(const core::TBases& b) {
    TfrmAddGuige dialog(this);
    dialog.AddMode = true;
    // A record id of "0" tells the dialog that a new product is being added.
    dialog.RecordId = QStringLiteral("0");
    dialog.ClassId = QString::number(b.NodeId);
    dialog.ClassTitle = b.NodeName;
    dialog.exec();
    return dialog.Saved;
}

void TfrmProduct::advgridDblClick() {
    // In picker mode a double-click notifies the owner instead of opening the edit.
    if (SelectMode)
        postSelectedProduct();
    else
        TfrmListWindow::advgridDblClick();
}

bool TfrmProduct::editItem(const core::TBases& b, const QString& key, int) {
    TfrmAddGuige dialog(this);
    dialog.AddMode = false;
    dialog.RecordId = key;
    dialog.ClassId = QString::number(b.NodeId);
    dialog.ClassTitle = b.NodeName;
    dialog.exec();
    return dialog.Saved;
}

bool TfrmProduct::deleteItem(const QString& key, int row) {
    // Without a selected class node, nothing is deleted and false is returned.
    if (!selectedNode())
        return false;
    // Cells 4 to 6 of the row supply the words shown in the question.
    if (!platform::askYesNo(this, productDeleteQuestion(grid()->cell(4, row), grid()->cell(5, row),
                                                        grid()->cell(6, row))))
        return false;
    deleteProduct(toKey(key));
    return true;
}

void TfrmProduct::tvproductDblClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const core::TBases b = core::NodeBases(node);
    // The opener is only called once one has been set.
    if (const ProductImportOpener& open = importOpener())
        open(this, QString::number(b.NodeId), b.NodeName);
}

TfrmProductSelect::TfrmProductSelect(QWidget* parent) : TfrmProduct(parent) {
    // Qt::Window makes the picker a top-level window even when it is given a parent.
    setWindowFlags(Qt::Window);
    resize(696, 480);
}

}  // namespace masterdata
