/*
 * Implements the shared window of the document editors. It has a title panel with the new, save,
 * preview and print commands, plus header and bottom areas for each kind's own fields. When the
 * kind edits lines, it also has a function bar and an editable line grid. Commands run through
 * guarded, so an error is reported instead of escaping. Preview and print save first and run only
 * if the save succeeded. An application-wide event filter maps F2, F3, F7 and F8 to the commands
 * and moves focus on Enter outside the grid. FCurrentID "0" marks a new document, and any other
 * value is a stored key.
 */
#include "sales/documenteditor.h"

#include "core/bases.h"
#include "core/gridexport.h"
#include "core/gridsettingdialog.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "masterdata/productselect.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/linegrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace sales {

namespace {

QToolButton* commandButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Keeps a button and a widget disabled while it lives, also through an error.
class DisabledWhile {
public:
    // QPointer members let the destructor skip a widget deleted in the meantime, while the
    // destructor still re-enables the widgets after an exception.
    DisabledWhile(QWidget* a, QWidget* b) : m_a(a), m_b(b) {
        m_a->setEnabled(false);
        m_b->setEnabled(false);
    }
    ~DisabledWhile() {
        if (m_a)
            m_a->setEnabled(true);
        if (m_b)
            m_b->setEnabled(true);
    }

private:
    QPointer<QWidget> m_a, m_b;
};

}  // namespace

DocumentEditor::DocumentEditor(const DocumentKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind) {
    // The editor is destroyed when its window closes, which also removes its application event
    // filter.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(kMinWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    edBillNo = new QLineEdit(this);
    edBillNo->setObjectName(QStringLiteral("edBillNo"));
    edBillNo->setEnabled(false);
    edcs = new QComboBox(this);
    edcs->setObjectName(QStringLiteral("edcs"));
    edcs->setEditable(true);
    edcs->setInsertPolicy(QComboBox::NoInsert);
    edcs->completer()->setCompletionMode(QCompleter::PopupCompletion);
    edcs->completer()->setFilterMode(Qt::MatchContains);
    eddate = new QDateEdit(QDate::currentDate(), this);
    eddate->setObjectName(QStringLiteral("eddate"));
    eddate->setCalendarPopup(true);
    eddate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

    buildTitlePanel();
    // pResult's parent is the title panel, so this adds the whole panel.
    layout->addWidget(pResult->parentWidget());

    m_headerArea = new QVBoxLayout;
    m_headerArea->setContentsMargins(6, 2, 6, 2);
    layout->addLayout(m_headerArea);

    // Without line editing, advgrid, gridModel and the function bar's widgets are never created,
    // so code using them must check m_kind.lineEditor or the pointer first.
    if (m_kind.lineEditor) {
        buildFunctionBar(layout);
        gridModel = new platform::GridModel(this);
        gridModel->setEditable(true);
        advgrid = new platform::GridView(gridModel, this);
        advgrid->setObjectName(QStringLiteral("advgrid"));
        layout->addWidget(advgrid, 1);
        connect(advgrid, &platform::GridView::keyPressed, this,
                [this](int key, Qt::KeyboardModifiers mods, const QString& text, bool& handled) {
                    gridKey(key, mods, text, handled);
                });
        connect(advgrid, &platform::GridView::cellDoubleClicked, this, [this](int, int row) {
            // Row 0 is the grid's heading row, and a double click there opens the grid settings
            // for this kind.
            if (row == 0)
                guarded([this] { openGridSettings(); });
        });
    }

    m_bottomArea = new QVBoxLayout;
    m_bottomArea->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bottomArea);

    // The filter sits on the whole application so the function keys are seen before any child
    // control takes them. eventFilter then ignores keys meant for other windows.
    qApp->installEventFilter(this);
}

DocumentEditor::~DocumentEditor() {
    qApp->removeEventFilter(this);
}

void DocumentEditor::buildTitlePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    panel->setPalette(pal);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    pResult = new QLabel(m_kind.titleText, panel);
    pResult->setObjectName(QStringLiteral("pResult"));
    QFont f = pResult->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    pResult->setFont(f);
    row->addWidget(pResult);
    row->addStretch(1);
    m_titleButtons = new QHBoxLayout;
    row->addLayout(m_titleButtons);
    const QString subject = m_kind.commandSubject;
    spnewbill = commandButton(QStringLiteral("新增(F2)"), QStringLiteral("新增") + subject, panel);
    spsavebill = commandButton(QStringLiteral("保存(F3)"), QStringLiteral("保存") + subject, panel);
    sppreviewbill =
        commandButton(QStringLiteral("预览(F7)"), QStringLiteral("预览") + subject, panel);
    sbprintbill = commandButton(QStringLiteral("打印(F8)"), QStringLiteral("打印") + subject, panel);
    for (QToolButton* b : {spnewbill, spsavebill, sppreviewbill, sbprintbill})
        row->addWidget(b);
    spnewbill->setObjectName(QStringLiteral("spnewbill"));
    spsavebill->setObjectName(QStringLiteral("spsavebill"));
    sppreviewbill->setObjectName(QStringLiteral("sppreviewbill"));
    sbprintbill->setObjectName(QStringLiteral("sbprintbill"));
    connect(spnewbill, &QToolButton::clicked, this, [this] { guarded([this] { spnewbillClick(); }); });
    // saveClick is not wrapped here because it guards itself.
    connect(spsavebill, &QToolButton::clicked, this, [this] { saveClick(); });
    connect(sppreviewbill, &QToolButton::clicked, this, [this] { sppreviewbillClick(); });
    connect(sbprintbill, &QToolButton::clicked, this, [this] { sbprintbillClick(); });
}

void DocumentEditor::buildFunctionBar(QVBoxLayout* layout) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("functionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(QStringLiteral("功能栏:"), bar));
    spselectproduct = commandButton(QStringLiteral("选产品"), QStringLiteral("选择电缆产品"), bar);
    row->addWidget(spselectproduct);
    row->addWidget(new QLabel(QStringLiteral("产品搜索:"), bar));
    edsearch = new QLineEdit(bar);
    edsearch->setObjectName(QStringLiteral("edsearch"));
    edsearch->setToolTip(QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔."));
    edsearch->setMaximumWidth(180);
    row->addWidget(edsearch);
    sbsearch = commandButton(QStringLiteral("搜索"), QStringLiteral("搜索"), bar);
    row->addWidget(sbsearch);
    sbddrow = commandButton(QStringLiteral("增加行"), QStringLiteral("添加行"), bar);
    sbdelrow = commandButton(QStringLiteral("删除行"), QStringLiteral("删除行"), bar);
    sbmoveup = commandButton(QStringLiteral("上移"), QStringLiteral("上移一行"), bar);
    sbmovedown = commandButton(QStringLiteral("下移"), QStringLiteral("下移一行"), bar);
    sbexcel = commandButton(QStringLiteral("导出"), QStringLiteral("导出EXCEL"), bar);
    for (QToolButton* b : {sbddrow, sbdelrow, sbmoveup, sbmovedown, sbexcel})
        row->addWidget(b);
    row->addStretch(1);
    layout->addWidget(bar);

    connect(spselectproduct, &QToolButton::clicked, this, [this] {
        guarded([this] { openPicker(masterdata::kPickerGridTitle, QString(), false); });
    });
    connect(edsearch, &QLineEdit::returnPressed, sbsearch, &QToolButton::click);
    connect(sbsearch, &QToolButton::clicked, this, [this] {
        // An empty search does nothing rather than opening an unfiltered picker.
        if (edsearch->text().trimmed().isEmpty())
            return;
        guarded([this] { openPicker(QString(), edsearch->text(), true); });
    });
    connect(sbddrow, &QToolButton::clicked, this, [this] { addLineRow(*gridModel); });
    connect(sbdelrow, &QToolButton::clicked, this, [this] {
        const int row = advgrid->currentRow();
        // Row 0, the heading row, is never deleted.
        if (row >= 1)
            deleteLineRow(*gridModel, row);
    });
    connect(sbmoveup, &QToolButton::clicked, this, [this] {
        const auto [top, bottom] = advgrid->selectedRowRange();
        // With a selected block, that block moves and stays selected at its new place. Otherwise
        // only the current row moves.
        const int t = top > 0 ? top : advgrid->currentRow();
        const int b = top > 0 ? bottom : advgrid->currentRow();
        if (const auto block = moveRowsUp(*gridModel, t, b))
            advgrid->selectRows(block->top, block->bottom);
    });
    connect(sbmovedown, &QToolButton::clicked, this, [this] {
        const auto [top, bottom] = advgrid->selectedRowRange();
        const int t = top > 0 ? top : advgrid->currentRow();
        const int b = top > 0 ? bottom : advgrid->currentRow();
        if (const auto block = moveRowsDown(*gridModel, t, b))
            advgrid->selectRows(block->top, block->bottom);
    });
    connect(sbexcel, &QToolButton::clicked, this, [this] { guarded([this] { exportGrid(); }); });
}

void DocumentEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // An editor opened in the main window takes the whole work area at first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            sub->move(0, 0);
            // The window fills the work area but never goes below its minimum size hint.
            sub->resize(area->viewport()->size().expandedTo(sub->minimumSizeHint()));
        }
    }
}

void DocumentEditor::setTitle(bool stored) {
    pResult->setText(m_kind.titleText +
                     (stored ? QStringLiteral(" - 编辑") : QStringLiteral(" - 新增")));
    setWindowTitle(m_kind.titleText.trimmed());
}

QString DocumentEditor::nextNumber() const {
    return core::GetNextDocumentNo(m_kind.counterName, 4);
}

// FCurrentID must be set before this call. A stored key loads the document, and "0" prepares a new
// one with the next number and the default customer.
void DocumentEditor::ApplyDocumentMode() {
    guarded([this] {
        if (FCurrentID != QLatin1String("0")) {
            setTitle(true);
            LoadDocument();
        } else {
            edBillNo->setText(nextNumber());
            edcs->setEditText(SysParas.DefaultCustomer);
            setTitle(false);
        }
    });
}

// Resets the common fields and the lines, then lets NewDocumentFields clear the kind's own fields.
void DocumentEditor::spnewbillClick() {
    FCurrentID = QStringLiteral("0");
    setTitle(false);
    edBillNo->setText(nextNumber());
    edcs->setEditText(SysParas.DefaultCustomer);
    eddate->setDate(QDate::currentDate());
    if (m_kind.lineEditor)
        resetLineRows(*gridModel);
    NewDocumentFields();
}

bool DocumentEditor::saveClick() {
    bool saved = false;
    // If SaveDocument throws, saved stays false, so preview and print do not run.
    guarded([&] { saved = SaveDocument(); });
    return saved;
}

void DocumentEditor::sppreviewbillClick() {
    if (saveClick())
        guarded([this] { PrintDocument(false, true); });
}

void DocumentEditor::sbprintbillClick() {
    if (saveClick())
        guarded([this] { PrintDocument(true, false); });
}

// The program's one error guard: an error is shown as everywhere else.
bool DocumentEditor::guarded(const std::function<void()>& command) {
    // The command's own result is not used. Only whether it ran to the end matters to runGuarded.
    return platform::runGuarded([&] {
        command();
        return true;
    });
}

void DocumentEditor::focusCustomer() {
    // A cell edit still open is committed first, so moving focus does not lose it.
    if (advgrid)
        advgrid->commitEdit();
    edcs->setFocus();
}

void DocumentEditor::productSelected(int modelId) {
    guarded([&] { ProductPicked(modelId); });
}

void DocumentEditor::openPicker(const QString& title, const QString& initialSearch,
                                bool stayOnTop) {
    // Any open cell edit is committed before the picker opens, and focus is then returned to the
    // grid, where picked products land.
    focusCustomer();
    advgrid->setFocus();
    m_picker = masterdata::openProductPicker(this, title, initialSearch, stayOnTop);
}

void DocumentEditor::openGridSettings() {
    core::Tfrmgridsetting dlg(this);
    dlg.setWindowTitle(m_kind.settingsCaption);
    dlg.TableName = m_kind.settingsKey;
    dlg.exec();
}

void DocumentEditor::exportGrid() {
    // Both controls stay disabled during the export and are enabled again even if it throws.
    DisabledWhile off(sbexcel, advgrid);
    core::ExportGridToExcel(*gridModel, core::TSAVEGRID{QString(), m_kind.sheetName}, this);
}

void DocumentEditor::gridKey(int key, Qt::KeyboardModifiers, const QString&, bool& handled) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        walkOnEnter();
        handled = true;
    }
}

void DocumentEditor::walkOnEnter() {
    int col = advgrid->currentCol();
    int row = advgrid->currentRow();
    // The heading row is never a start point, so the walk begins at row 1 at the earliest.
    if (row < 1)
        row = 1;
    const GridPos next = enterWalk(*gridModel, col, row);
    advgrid->setCurrentCell(next.col, next.row);
}

bool DocumentEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Each key is looked at once, where it is first delivered, and only when
    // it is meant for this window.
    if (w != QApplication::focusWidget() || !(w == this || isAncestorOf(w)))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    switch (ke->key()) {
    // The function keys click the buttons so they go through the same guarded handlers as a mouse
    // click. The key is then consumed.
    case Qt::Key_F2: spnewbill->click(); return true;
    case Qt::Key_F3: spsavebill->click(); return true;
    case Qt::Key_F7: sppreviewbill->click(); return true;
    case Qt::Key_F8: sbprintbill->click(); return true;
    default: break;
    }
    // In the payment editor "{" is plain text.
    if (m_kind.lineEditor && ke->text() == QLatin1String("{")) {
        spnewbill->click();
        return false;  // the character reaches the focused control too
    }
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // An open popup, such as the customer completer, keeps Enter for itself.
        if (QApplication::activePopupWidget())
            return false;
        // Enter inside the grid reaches gridKey, which walks to the next cell.
        if (advgrid && advgrid->isAncestorOf(w) && m_kind.lineEditor)
            return false;  // the grid walks itself
        if (edsearch && w == edsearch)
            return false;  // the search box runs the search
        // Enter elsewhere moves focus to the next control, as Tab would.
        focusNextChild();
        return true;
    }
    return false;
}

}  // namespace sales
