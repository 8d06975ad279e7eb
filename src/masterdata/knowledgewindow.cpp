/*
 * The knowledge window reuses the list-window frame with a fixed ListKind for the knowledge index,
 * and hides the class, item and export buttons. It adds a toggle button in the title bar, a find
 * bar under the grid and a status bar with a wrapped note. Choosing a topic fills the grid from
 * that topic's own table. The find bar moves the current cell to the next or previous match and,
 * when the box is checked, paints every match. Highlighting is redone after each listing, each
 * text edit, each toggle of the check box and each toggle of the bar.
 */
#include "masterdata/knowledgewindow.h"

#include "core/classtrees.h"
#include "core/gridfill.h"
#include "masterdata/knowledge.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const ListKind& knowledgeListKind() {
    // The kind is built once, on the first call, and lives as long as the program, so every window
    // can hold a reference to it.
    static const ListKind kind = [] {
        ListKind k;
        k.gridKey = k.table = QStringLiteral("piknowledgeindex");
        k.keyColumn = QStringLiteral("FItemID");
        k.loadTree = &core::LoadKnowledgeIndexTree;
        k.texts.caption = QStringLiteral("线缆知识");
        k.texts.title = QStringLiteral("  线缆知识库");
        k.texts.gridTitle = QStringLiteral("   内容列表");
        return k;
    }();
    return kind;
}

const QColor kHighlight(255, 255, 0);

// A wrapped note as tall as its lines at its present width: the status bar
// would size it for a narrower width and leave an empty line above the text.
class WrappedNote : public QLabel {
public:
    WrappedNote(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }
    QSize sizeHint() const override {
        const QSize hint = QLabel::sizeHint();
        // Before the label has a width the plain hint is used; after that, the height fits the
        // wrapped lines at the real width.
        return width() > 0 ? QSize(hint.width(), heightForWidth(width())) : hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Only a change of width asks the layout for a new height, so changes of height alone
        // cause no further relayout.
        if (event->oldSize().width() != width())
            updateGeometry();
    }
};

}  // namespace

TfrmKnowledge::TfrmKnowledge(QWidget* parent) : TfrmListWindow(knowledgeListKind(), parent) {
    resize(673, 470);
    // A read-only reference: no class or item commands, no export.
    for (QToolButton* b : {sbaddclass, sbedit, sbdelete, sbAddItem, sbdeleteItem, sbexcel})
        b->hide();
    // A second name for the frame's class tree, which here holds the topics.
    tvknowledge = tree;
    tvknowledge->setObjectName(QStringLiteral("tvknowledge"));
    // The splitter is found by name; if it is missing, the panes keep their sizes.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({185, 488});

    // "定位" at the right end of the title bar.
    SpeedButton1 = addToolButton(edsearch->parentWidget(), "SpeedButton1",
                                 QStringLiteral("弹出或者隐藏产品定位功能框"), QStyle::SP_FileDialogContentsView);
    SpeedButton1->setText(QStringLiteral("定位"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button is placed only when the title bar's layout is a QHBoxLayout.
    if (auto* bar = qobject_cast<QHBoxLayout*>(edsearch->parentWidget()->layout()))
        bar->addWidget(SpeedButton1);

    // The find bar under the grid, hidden at first.
    findBar = new QWidget(this);
    findBar->setObjectName(QStringLiteral("findBar"));
    edfind = new QLineEdit(findBar);
    edfind->setObjectName(QStringLiteral("edfind"));
    btnnext = new QPushButton(QStringLiteral("下一个"), findBar);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    btnprior = new QPushButton(QStringLiteral("上一个"), findBar);
    btnprior->setObjectName(QStringLiteral("btnprior"));
    cbhighlight = new QCheckBox(QStringLiteral("高亮显示"), findBar);
    cbhighlight->setObjectName(QStringLiteral("cbhighlight"));
    auto* findLayout = new QHBoxLayout(findBar);
    findLayout->setContentsMargins(2, 2, 2, 2);
    findLayout->addWidget(new QLabel(QStringLiteral("查找:"), findBar));
    findLayout->addWidget(edfind, 1);
    findLayout->addWidget(btnnext);
    findLayout->addWidget(btnprior);
    findLayout->addWidget(cbhighlight);
    findBar->hide();
    if (auto* right = qobject_cast<QVBoxLayout*>(advgrid->parentWidget()->layout()))
        right->addWidget(findBar);

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    auto* first = new QLabel(statusBar);
    // Matches the 185 given to the tree pane, so the note starts above the grid.
    first->setFixedWidth(185);
    // The note is longer than the window is wide: it wraps onto a second
    // line rather than widening the window or being cut at its edges.
    auto* second = new WrappedNote(
        QStringLiteral("部分资料来源于网络,仅供参考,欢迎指正.如需什么线缆资料,可向我们咨询,在版本更新时,我们将一并提供。"),
        statusBar);
    second->setAlignment(Qt::AlignCenter);
    // With Ignored, the note's length cannot widen the window.
    second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar->addWidget(first);
    statusBar->addWidget(second, 1);
    layout()->addWidget(statusBar);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(edfind, &QLineEdit::returnPressed, this, [this] { findNext(true); });
    // Highlights follow every keystroke in the find box.
    connect(edfind, &QLineEdit::textChanged, this, [this] { highlightMatches(); });
    connect(cbhighlight, &QCheckBox::toggled, this, [this] { highlightMatches(); });
}

void TfrmKnowledge::FormShow() {
    loadTree();
    advgrid->table()->setFocus();
}

void TfrmKnowledge::listNode(const core::TBases& node) {
    // Each topic has a table of its own and the grid settings under its name.
    core::FillGrid(*grid(), knowledgeQuery(node.NodeTable), node.NodeTable);
    // Newly listed rows are checked against the current find text at once.
    highlightMatches();
}

void TfrmKnowledge::SpeedButton1Click() {
    findBar->setVisible(findBar->isHidden());
    if (!findBar->isHidden())
        edfind->setFocus();
    // Hiding the bar removes the highlights, because highlightMatches paints only while the bar is
    // visible.
    highlightMatches();
}

void TfrmKnowledge::findNext(bool forward) {
    const QPoint from(advgrid->currentCol(), advgrid->currentRow());
    if (const std::optional<QPoint> at = findInGrid(*grid(), edfind->text(), from, forward)) {
        // When nothing matches, the current cell stays where it was.
        advgrid->setCurrentCell(at->x(), at->y());
        advgrid->scrollToRow(at->y());
    }
}

void TfrmKnowledge::highlightMatches() {
    platform::GridModel& g = *grid();
    // Clearing and repainting are batched between beginUpdate and endUpdate.
    g.beginUpdate();
    for (int r = 1; r <= g.lastDataRow(); ++r)
        for (int c = 1; c < g.gridColCount(); ++c)
            g.setCellColor(c, r, QColor());
    if (!findBar->isHidden() && cbhighlight->isChecked())
        for (const QPoint& p : findAllInGrid(g, edfind->text()))
            g.setCellColor(p.x(), p.y(), kHighlight);
    g.endUpdate();
}

}  // namespace masterdata
