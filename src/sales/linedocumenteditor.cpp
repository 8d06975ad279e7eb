/*
 * The shared editor of the quote and bill windows: a function bar, the line grid and a totals
 * panel, all built in the constructor, with the grid's signals routed into virtual hooks that each
 * window overrides (validateCell, currentCellMoved, ProductPicked). Grid row 0 is the header row
 * and data starts at row 1, so each command and hook skips rows below 1. The work of most handlers
 * runs through guarded. A window must call buildCommonHeaderFields before layHeader, because
 * layHeader places those fields. Each move of the current cell picks that cell's editor, and a
 * combo editor reads its list only when it opens.
 */
#include "sales/linedocumenteditor.h"

#include "core/gridexport.h"
#include "core/gridfill.h"
#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "masterdata/productselect.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/messages.h"
#include "platform/packedrows.h"
#include "platform/typeahead.h"
#include "sales/documentlists.h"
#include "sales/linegrid.h"
#include "sales/recentpricepanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// Keeps a button and a widget disabled while it lives, also through an error.
class DisabledWhile {
public:
    // Both widgets must be non-null here; only the destructor checks them.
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
    // QPointer goes null if a widget is destroyed while the guard lives, so the destructor skips
    // it instead of touching a dead widget.
    QPointer<QWidget> m_a, m_b;
};

// A total starts at "0.00" and is right-aligned so the figures line up; the object name makes it
// findable by name.
QLabel* totalLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// The function bar is added to the body area before the grid, so it stands above it; the
// recent-price panel is created last, as a child of the grid.
LineDocumentEditor::LineDocumentEditor(const DocumentKind& kind, QWidget* parent)
    : DocumentFrame(kind, parent) {
    buildFunctionBar();
    gridModel = new platform::GridModel(this);
    gridModel->setEditable(true);
    advgrid = new platform::GridView(gridModel, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    bodyArea()->addWidget(advgrid, 1);
    // Only Return and Enter are taken, for the walk; for any other key `handled` is left as the
    // grid gave it.
    connect(advgrid, &platform::GridView::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, const QString&, bool& handled) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    walkOnEnter();
                    handled = true;
                }
            });
    // A double-click on the header row opens the grid settings; a double-click on a data row does
    // nothing here.
    connect(advgrid, &platform::GridView::cellDoubleClicked, this, [this](int, int row) {
        if (row == 0)
            guarded([this] { openGridSettings(); });
    });
    connect(advgrid, &platform::GridView::cellValidate, this,
            [this](int col, int row, QString& text, bool& valid) {
                guarded([&] { valid = validateCell(col, row, text); });
            });
    connect(advgrid, &platform::GridView::currentCellChanged, this, [this](int col, int row) {
        guarded([&] { currentCellMoved(col, row); });
    });
    buildTotals();
    // The panel lives on the grid and is moved to its corner on every resize and show of this
    // window.
    pjinqijiage = new RecentPricePanel(advgrid);
    pjinqijiage->setSourceTable(kind.table);
}

LineDocumentEditor::~LineDocumentEditor() {
    // The quote's or bill's own part is gone by now, and QWidget's teardown
    // still hides a shown window, which makes an open cell editor store its
    // text as the focus leaves it: the cell rules would run in a window half
    // destroyed. So the grid stops reaching this window, and the edit ends
    // here while the grid and its model are whole; what it stores goes with
    // the window.
    advgrid->disconnect(this);
    advgrid->commitEdit();
}

// Builds the bar and connects its buttons to the picker, the search, the row commands and the
// export.
void LineDocumentEditor::buildFunctionBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("functionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(QStringLiteral("功能栏:"), bar));
    spselectproduct =
        documentCommandButton(QStringLiteral("选产品"), QStringLiteral("选择电缆产品"), bar);
    row->addWidget(spselectproduct);
    row->addWidget(new QLabel(QStringLiteral("产品搜索:"), bar));
    edsearch = new QLineEdit(bar);
    edsearch->setObjectName(QStringLiteral("edsearch"));
    edsearch->setToolTip(QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔."));
    edsearch->setMaximumWidth(180);
    row->addWidget(edsearch);
    sbsearch = documentCommandButton(QStringLiteral("搜索"), QStringLiteral("搜索"), bar);
    row->addWidget(sbsearch);
    sbddrow = documentCommandButton(QStringLiteral("增加行"), QStringLiteral("添加行"), bar);
    sbdelrow = documentCommandButton(QStringLiteral("删除行"), QStringLiteral("删除行"), bar);
    sbmoveup = documentCommandButton(QStringLiteral("上移"), QStringLiteral("上移一行"), bar);
    sbmovedown = documentCommandButton(QStringLiteral("下移"), QStringLiteral("下移一行"), bar);
    sbexcel = documentCommandButton(QStringLiteral("导出"), QStringLiteral("导出EXCEL"), bar);
    for (QToolButton* b : {sbddrow, sbdelrow, sbmoveup, sbmovedown, sbexcel})
        row->addWidget(b);
    row->addStretch(1);
    bodyArea()->addWidget(bar);

    connect(spselectproduct, &QToolButton::clicked, this, [this] {
        guarded([this] { openPicker(masterdata::kPickerGridTitle, QString(), false); });
    });
    // Enter in the search box clicks the search button, so both go one way; keepsEnter leaves
    // Enter to this box.
    connect(edsearch, &QLineEdit::returnPressed, sbsearch, &QToolButton::click);
    connect(sbsearch, &QToolButton::clicked, this, [this] {
        // A blank or space-only search opens no picker.
        if (edsearch->text().trimmed().isEmpty())
            return;
        guarded([this] { openPicker(QString(), edsearch->text(), true); });
    });
    connect(sbddrow, &QToolButton::clicked, this, [this] { addLineRow(*gridModel); });
    connect(sbdelrow, &QToolButton::clicked, this, [this] {
        // A current row below 1 is the header or no cell at all, and nothing is deleted.
        const int row = advgrid->currentRow();
        if (row >= 1)
            deleteLineRow(*gridModel, row);
    });
    // The rows to move: the selected range when its top is a data row, otherwise the current row
    // on its own. Example: rows 3..5 selected gives (3,5); with no usable selection and the cursor
    // on row 4 it gives (4,4).
    auto block = [this] {
        const auto [top, bottom] = advgrid->selectedRowRange();
        const int t = top > 0 ? top : advgrid->currentRow();
        const int b = top > 0 ? bottom : advgrid->currentRow();
        return std::pair{t, b};
    };
    connect(sbmoveup, &QToolButton::clicked, this, [this, block] {
        const auto [t, b] = block();
        // When rows moved, the block is selected again at its new place, so repeated clicks keep
        // moving it; rows 3..5 moved up become 2..4.
        if (const auto moved = moveRowsUp(*gridModel, t, b))
            advgrid->selectRows(moved->top, moved->bottom);
    });
    connect(sbmovedown, &QToolButton::clicked, this, [this, block] {
        const auto [t, b] = block();
        if (const auto moved = moveRowsDown(*gridModel, t, b))
            advgrid->selectRows(moved->top, moved->bottom);
    });
    connect(sbexcel, &QToolButton::clicked, this, [this] { guarded([this] { exportGrid(); }); });
}

// The totals strip in the bottom area: quantity, amount, an optional profit and the amount in
// capitals.
void LineDocumentEditor::buildTotals() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pbuttom"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("合计:"), panel));
    pqty = totalLabel(panel, "pqty");
    pamount = totalLabel(panel, "pamount");
    row->addWidget(new QLabel(QStringLiteral("数量:"), panel));
    row->addWidget(pqty);
    row->addWidget(new QLabel(QStringLiteral("金额:"), panel));
    row->addWidget(pamount);
    // A kind without a profit column (negative index) gets no profit label, so plirun stays null
    // and refreshTotals skips it.
    if (kind().columns.profit >= 0) {
        plirun = totalLabel(panel, "plirun");
        row->addWidget(new QLabel(QStringLiteral("利润:"), panel));
        row->addWidget(plirun);
    }
    pdaxieparent = new QWidget(panel);
    pdaxieparent->setObjectName(QStringLiteral("pdaxieparent"));
    auto* capitals = new QHBoxLayout(pdaxieparent);
    capitals->setContentsMargins(0, 0, 0, 0);
    capitals->addWidget(new QLabel(QStringLiteral("大写:"), pdaxieparent));
    pdaxie = new QLabel(pdaxieparent);
    pdaxie->setObjectName(QStringLiteral("pdaxie"));
    pdaxie->setMinimumWidth(220);
    pdaxie->setFrameShape(QFrame::StyledPanel);
    capitals->addWidget(pdaxie, 1);
    row->addWidget(pdaxieparent, 1);
    bottomArea()->addWidget(panel);
    // The capitals are shown only when the system parameter is exactly "1"; any other value hides
    // them.
    pdaxieparent->setVisible(SysParas.ShowCapitals == QLatin1String("1"));
}

bool LineDocumentEditor::keepsEnter(QWidget* w) const {
    // The grid walks itself; the search box runs the search.
    return advgrid->isAncestorOf(w) || w == edsearch;
}

void LineDocumentEditor::focusCustomer() {
    // The open cell edit is stored first, so its text is in the grid before the focus leaves it.
    advgrid->commitEdit();
    DocumentFrame::focusCustomer();
}

// Empties the lines and the common fields; the combo boxes keep their lists and lose only their
// text.
void LineDocumentEditor::NewDocumentFields() {
    resetLineRows(*gridModel);
    for (QLineEdit* e : {edaddress, edchepai, edmemo})
        e->clear();
    for (QComboBox* c : {edzhidan, edjingshou, edyewuyuan})
        c->setEditText(QString());
}

// The command is copied into the connection, so the caller's function object need not outlive this
// call.
void LineDocumentEditor::addTitleCommand(QToolButton* button, const std::function<void()>& command) {
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(pal);
    titleButtons()->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, command] { guarded(command); });
}

void LineDocumentEditor::buildCommonHeaderFields() {
    edaddress = textBox(this, "edaddress");
    edchepai = textBox(this, "edchepai");
    edmemo = textBox(this, "edmemo");
    edzhidan = listBox(this, "edzhidan");
    edjingshou = listBox(this, "edjingshou");
    edyewuyuan = listBox(this, "edyewuyuan");
    for (QComboBox* names : {edzhidan, edjingshou, edyewuyuan})
        platform::setDropDownWhileTyping(names);
}

// Field pair p takes grid columns 2p (label) and 2p+1 (field); for example pair 3 uses columns 6
// and 7. Only the field columns stretch, and the customer's column gets 3 shares against 2 for the
// others.
void LineDocumentEditor::layHeader(QWidget* contractNo, std::initializer_list<HeaderField> own,
                                   std::initializer_list<QWidget*> tabOrder) {
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(3);
    auto put = [&](const HeaderField& f) {
        auto* l = new QLabel(f.label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // As the buddy, the label passes its mnemonic focus to the field.
        l->setBuddy(f.field);
        form->addWidget(l, f.row, f.pair * 2);
        form->addWidget(f.field, f.row, f.pair * 2 + 1);
    };
    for (const HeaderField& f : {HeaderField{0, 0, QStringLiteral("客户名称:"), edcs},
                                 HeaderField{0, 1, QStringLiteral("合同号:"), contractNo},
                                 HeaderField{0, 2, QStringLiteral("单号:"), edBillNo},
                                 HeaderField{0, 3, QStringLiteral("日期:"), eddate},
                                 HeaderField{1, 0, QStringLiteral("送货地址:"), edaddress},
                                 HeaderField{1, 2, QStringLiteral("发票号:"), edchepai},
                                 HeaderField{2, 1, QStringLiteral("制单人:"), edzhidan},
                                 HeaderField{2, 2, QStringLiteral("经手人:"), edjingshou},
                                 HeaderField{2, 3, QStringLiteral("业务员:"), edyewuyuan}})
        put(f);
    // The window's own fields go into the same grid after the common ones, at the rows and pairs
    // they name.
    for (const HeaderField& f : own)
        put(f);
    form->setColumnStretch(1, 3);
    form->setColumnStretch(3, 2);
    form->setColumnStretch(5, 2);
    form->setColumnStretch(7, 2);
    headerArea()->addLayout(form);

    // Each field in `tabOrder` is chained to the next and the last one to the grid; an empty list
    // leaves the tab order as it was.
    QWidget* before = nullptr;
    for (QWidget* w : tabOrder) {
        if (before)
            setTabOrder(before, w);
        before = w;
    }
    if (before)
        setTabOrder(before, advgrid);
}

bool LineDocumentEditor::tookSave(const DocumentSaveResult& r) {
    // When nothing was written the refusal is shown and the key and number stay as they were.
    if (!r.saved()) {
        showRefusal(r.refusal);
        return false;
    }
    takeStoredKey(r.interId, r.billNo);
    return true;
}

// Cells are taken row by row from the first to the last data row, columns 1 onward; column 0 is
// left out.
QStringList LineDocumentEditor::inputTexts() const {
    const int cols = gridModel->gridColCount();
    QStringList cells;
    for (int row = gridModel->firstDataRow(); row <= gridModel->lastDataRow(); ++row)
        for (int col = 1; col < cols; ++col)
            cells << gridModel->cell(col, row);
    const QTableView* table = advgrid->table();
    const QModelIndex at = table->currentIndex();
    if (at.isValid() && at.column() >= 1) {  // an open editor is the index's widget
        // The position of the edited cell in that flat list: with 10 grid columns, table row 2 and
        // column 3 give i = 2*9 + 2 = 20. The size checks keep an index past the list from being
        // written.
        const qsizetype i = qsizetype(at.row()) * (cols - 1) + (at.column() - 1);
        QWidget* editor = table->indexWidget(at);
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && i < cells.size())
            cells[i] = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && i < cells.size())
            cells[i] = edit->text();
    }
    // The frame's texts come first, then the cells, then the six common header fields, in this
    // order.
    return DocumentFrame::inputTexts() + cells +
           QStringList{edaddress->text(),       edchepai->text(),          edmemo->text(),
                       edzhidan->currentText(), edjingshou->currentText(), edyewuyuan->currentText()};
}

void LineDocumentEditor::layoutGrid() {
    const DocumentKind& k = kind();
    const LineColumns& c = k.columns;
    advgrid->beginUpdate();
    // The condition matches no row, so the query brings only its columns for the grid to be laid
    // out from.
    QSqlQuery q = platform::Database::instance().query(
        core::GridSelectSql(k.settingsKey, k.table) + QStringLiteral(" WHERE 1=2"));
    core::FillGridFromQuery(*gridModel, q, k.settingsKey);
    // The window addresses the columns by number, whatever the settings say.
    if (gridModel->gridColCount() < c.count)
        gridModel->setColCount(c.count);
    gridModel->setColWidth(0, 30);
    // Number columns are right-aligned and the unit column is centred; other columns keep the
    // alignment they have.
    for (int col = 0; col < gridModel->gridColCount(); ++col) {
        if (c.numberColumns.contains(col))
            gridModel->setColAlignment(col, platform::GridAlign::Right);
        else if (col == c.unit)
            gridModel->setColAlignment(col, platform::GridAlign::Center);
    }
    gridModel->numberRows();
    advgrid->endUpdate();
}

void LineDocumentEditor::refreshTotals() {
    // The four texts come ready-made from lineTotals over the grid and the kind's columns.
    const LineTotals t = lineTotals(*gridModel, kind().columns);
    pqty->setText(t.qty);
    pamount->setText(t.amount);
    if (plirun)
        plirun->setText(t.profit);
    pdaxie->setText(t.capitals);
}

void LineDocumentEditor::showRecentPricesOf(int row) {
    const LineColumns& c = kind().columns;
    // Model and specification are trimmed; when both are empty the panel keeps what it showed.
    const QString model = core::TrimKey(gridModel->cell(c.model, row));
    const QString specification = core::TrimKey(gridModel->cell(c.specification, row));
    if ((model + specification).isEmpty())
        return;
    pjinqijiage->ShowRecentPrices(model, specification, gridModel->cell(c.price, row).trimmed());
}

void LineDocumentEditor::currentCellMoved(int col, int row) {
    // On the header row the editor and the panel are left as they are.
    if (row < 1)
        return;
    chooseEditor(col, row);
    showRecentPricesOf(row);
}

// The checks run in order: a read-only column gets no editor even when it is a number or list
// column. The specification gets a list only once the row has a model; otherwise it keeps a
// default editor, like any column that matches no case.
void LineDocumentEditor::chooseEditor(int col, int row) {
    const LineColumns& c = kind().columns;
    platform::GridEditor editor;
    if (c.readOnlyColumns.contains(col)) {
        editor.kind = platform::GridEditorKind::None;
    } else if (col == c.name || col == c.model || col == c.color || col == c.pack ||
               col == c.unit || col == c.company ||
               (col == c.specification && !core::TrimKey(gridModel->cell(c.model, row)).isEmpty())) {
        // The list is read when the editor opens, each time: a colour, name
        // or product added meanwhile (here or at another seat) is offered.
        editor.kind = platform::GridEditorKind::Combo;
        // The reader may run after this window is gone, so it holds a guarded pointer; when the
        // window is gone or reading yields nothing, a fallback PackedRows is returned so the
        // editor never gets a null list.
        QPointer<LineDocumentEditor> self(this);
        editor.readItems = [self, col, row]() -> std::shared_ptr<const platform::PackedRows> {
            std::shared_ptr<const platform::PackedRows> rows;
            if (self)
                self->guarded([&] { rows = self->cellListRows(col, row); });
            return rows ? rows : std::make_shared<const platform::PackedRows>(1);
        };
    } else if (c.numberColumns.contains(col)) {
        editor.kind = platform::GridEditorKind::Float;
    }
    gridModel->setCellEditor(col, row, editor);
}

// The row's trimmed model is passed only for the specification column; every other column passes
// an empty model.
std::shared_ptr<const platform::PackedRows> LineDocumentEditor::cellListRows(int col, int row) const {
    const LineColumns& c = kind().columns;
    const QString model = col == c.specification ? core::TrimKey(gridModel->cell(c.model, row)) : QString();
    return LineColumnRows(kind(), col, model, SysParas.BillColumnSource);
}

void LineDocumentEditor::showRefusal(const DocumentRefusal& r) {
    platform::showInfo(this, r.message);
    // A customer refusal moves the focus to the customer box; any other field gets only the
    // message.
    switch (r.field) {
    case DocumentRefusal::Field::Customer:
        edcs->setFocus();
        break;
    case DocumentRefusal::Field::Grid:
        if (r.line >= 0) {
            advgrid->setFocus();
            advgrid->setCurrentCell(r.column, r.line + 1);
        }
        break;
    default:
        break;
    }
}

// The shown text is saved before the clear and put back afterwards, so a typed name survives the
// refill even when it is not in the new list.
void LineDocumentEditor::refill(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QComboBox* LineDocumentEditor::listBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // NoInsert keeps typed text from being added to the list when Enter is pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    platform::setLongListPolicy(box);
    return box;
}

QLineEdit* LineDocumentEditor::textBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

void LineDocumentEditor::productSelected(int modelId) {
    // The window's ProductPicked hook runs under guarded.
    guarded([&] { ProductPicked(modelId); });
}

void LineDocumentEditor::openPicker(const QString& title, const QString& initialSearch,
                                    bool stayOnTop) {
    // focusCustomer stores any open cell edit first; the focus then returns to the grid before the
    // picker opens.
    focusCustomer();
    advgrid->setFocus();
    // Held in a QPointer, so lastPicker returns null once that picker is destroyed.
    m_picker = masterdata::openProductPicker(this, title, initialSearch, stayOnTop);
}

void LineDocumentEditor::exportGrid() {
    // The button and the grid stay disabled for the whole export and are enabled again on every
    // exit, also when the export throws.
    DisabledWhile off(sbexcel, advgrid);
    core::ExportGridToExcel(*gridModel, core::TSAVEGRID{QString(), kind().sheetName}, this);
}

void LineDocumentEditor::walkOnEnter() {
    int col = advgrid->currentCol();
    int row = advgrid->currentRow();
    // From the header row or no current row the walk starts at row 1.
    if (row < 1)
        row = 1;
    const GridPos next = enterWalk(*gridModel, col, row);
    advgrid->setCurrentCell(next.col, next.row);
}

void LineDocumentEditor::resizeEvent(QResizeEvent* event) {
    DocumentFrame::resizeEvent(event);
    // The panel is created last in the constructor, so a resize during construction finds it null.
    if (pjinqijiage)
        pjinqijiage->placeInCorner();
}

void LineDocumentEditor::showEvent(QShowEvent* event) {
    DocumentFrame::showEvent(event);
    // The panel is shown with the window and placed in its corner once the window has its size.
    pjinqijiage->show();
    pjinqijiage->placeInCorner();
}

}  // namespace sales
