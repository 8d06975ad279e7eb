#include "sales/salequote.h"

#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "core/runreport.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/linegrid.h"
#include "sales/quotelists.h"
#include "sales/quoteprint.h"
#include "sales/quotegrid.h"
#include "sales/quotelookups.h"
#include "sales/recentpricepanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace sales {

namespace {

const DocumentKind kQuoteKind{QStringLiteral(" 销售(报价)单"), kQuoteCounter,
                              QStringLiteral("表格设置-报价单"), QStringLiteral("cqsalequote"),
                              QStringLiteral("报价单"), true, QStringLiteral("报价单")};

QComboBox* listBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Refills a combo box's list and keeps the text it shows.
void refill(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QLabel* totalLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

TfrmSaleQuote::TfrmSaleQuote(QWidget* parent) : DocumentEditor(kQuoteKind, parent) {
    setObjectName(QStringLiteral("frmSaleQuote"));
    setWindowTitle(QStringLiteral("销售(报价)单"));
    sprecalc = new QToolButton(this);
    sprecalc->setObjectName(QStringLiteral("sprecalc"));
    sprecalc->setText(QStringLiteral("重算"));
    sprecalc->setToolTip(QStringLiteral("重新计算结构成本"));
    sprecalc->setAutoRaise(true);
    sprecalc->setFocusPolicy(Qt::NoFocus);
    {
        QPalette pal = sprecalc->palette();
        pal.setColor(QPalette::ButtonText, Qt::white);
        sprecalc->setPalette(pal);
    }
    titleButtons()->addWidget(sprecalc);
    connect(sprecalc, &QToolButton::clicked, this, [this] { guarded([this] { sprecalcClick(); }); });

    buildHeader();
    buildBottom();
    pjinqijiage = new RecentPricePanel(advgrid);

    connect(advgrid, &platform::GridView::cellValidate, this,
            [this](int col, int row, QString& text, bool& valid) {
                guarded([&] { valid = advgridCellValidate(col, row, text); });
            });
    connect(advgrid, &platform::GridView::currentCellChanged, this, [this](int col, int row) {
        guarded([&] { advgridCellChanging(col, row); });
    });

    // Layout, lists and a new document are set up at creation, so that an
    // opener can set FCurrentID and call ApplyDocumentMode before showing.
    guarded([this] {
        layoutGrid();
        eddate->setDate(QDate::currentDate());
        edvaliddate->setDate(QDate::currentDate().addDays(7));
        fillLists();
        pdaxieparent->setVisible(SysParas.ShowCapitals == QLatin1String("1"));
    });
    ApplyDocumentMode();
}

void TfrmSaleQuote::buildHeader() {
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(3);
    edcontractno = textBox(this, "edcontractno");
    edcontractno->setToolTip(QStringLiteral("填写了合同号，即表示该报价单已经正式成为合同"));
    edvaliddate = new QDateEdit(this);
    edvaliddate->setObjectName(QStringLiteral("edvaliddate"));
    edvaliddate->setCalendarPopup(true);
    edvaliddate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edchallange = textBox(this, "edchallange");
    edaddress = textBox(this, "edaddress");
    edchepai = textBox(this, "edchepai");
    edmemo = textBox(this, "edmemo");
    edzhidan = listBox(this, "edzhidan");
    edjingshou = listBox(this, "edjingshou");
    edyewuyuan = listBox(this, "edyewuyuan");

    auto put = [&](int row, int pair, const QString& label, QWidget* w, int span = 1) {
        auto* l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(w);
        form->addWidget(l, row, pair * 2);
        form->addWidget(w, row, pair * 2 + 1, 1, span);
    };
    put(0, 0, QStringLiteral("客户名称:"), edcs);
    put(0, 1, QStringLiteral("合同号:"), edcontractno);
    put(0, 2, QStringLiteral("单号:"), edBillNo);
    put(0, 3, QStringLiteral("日期:"), eddate);
    put(1, 0, QStringLiteral("送货地址:"), edaddress);
    put(1, 1, QStringLiteral("竞争对手:"), edchallange);
    put(1, 2, QStringLiteral("发票号:"), edchepai);
    put(1, 3, QStringLiteral("有效日期:"), edvaliddate);
    put(2, 0, QStringLiteral("备    注:"), edmemo);
    put(2, 1, QStringLiteral("制单人:"), edzhidan);
    put(2, 2, QStringLiteral("经手人:"), edjingshou);
    put(2, 3, QStringLiteral("业务员:"), edyewuyuan);
    form->setColumnStretch(1, 3);
    form->setColumnStretch(3, 2);
    form->setColumnStretch(5, 2);
    form->setColumnStretch(7, 2);
    headerArea()->addLayout(form);

    // Tab order follows the header as read, then the grid.
    QWidget* order[] = {edcs,     edcontractno, eddate,    edaddress,  edchallange, edchepai,
                        edvaliddate, edmemo,    edzhidan,  edjingshou, edyewuyuan, advgrid};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TfrmSaleQuote::buildBottom() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pbuttom"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("合计:"), panel));
    pqty = totalLabel(panel, "pqty");
    pamount = totalLabel(panel, "pamount");
    plirun = totalLabel(panel, "plirun");
    row->addWidget(new QLabel(QStringLiteral("数量:"), panel));
    row->addWidget(pqty);
    row->addWidget(new QLabel(QStringLiteral("金额:"), panel));
    row->addWidget(pamount);
    row->addWidget(new QLabel(QStringLiteral("利润:"), panel));
    row->addWidget(plirun);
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
}

void TfrmSaleQuote::layoutGrid() {
    advgrid->beginUpdate();
    QSqlQuery q = platform::Database::instance().query(
        core::GridSelectSql(QStringLiteral("cqsalequote"), QStringLiteral("cqsalequote")) +
        QStringLiteral(" WHERE 1=2"));
    core::FillGridFromQuery(*gridModel, q, QStringLiteral("cqsalequote"));
    // The window addresses the columns by number, whatever the settings say.
    if (gridModel->gridColCount() < QuoteColumnCount)
        gridModel->setColCount(QuoteColumnCount);
    gridModel->setColWidth(0, 30);
    for (int col = 0; col < gridModel->gridColCount(); ++col) {
        if (col == QcQty || (col >= QcStructCost && col <= QcProfit))
            gridModel->setColAlignment(col, platform::GridAlign::Right);
        else if (col == QcUnit)
            gridModel->setColAlignment(col, platform::GridAlign::Center);
    }
    const QStringList hints = QuoteHeaderHints();
    for (int col = 1; col < hints.size() && col < gridModel->gridColCount(); ++col)
        gridModel->setHeaderHint(col, hints[col]);
    gridModel->numberRows();
    advgrid->endUpdate();
}

void TfrmSaleQuote::fillLists() {
    refill(edzhidan, QuoteDistinctValues(QStringLiteral("fzhidan")));
    refill(edjingshou, QuoteDistinctValues(QStringLiteral("fjingshou")));
    refill(edyewuyuan, QuoteDistinctValues(QStringLiteral("fyewuyuan")));
    refill(edcs, CustomerNames());
}

void TfrmSaleQuote::NewDocumentFields() {
    edvaliddate->setDate(QDate::currentDate().addDays(7));
    for (QLineEdit* e : {edcontractno, edaddress, edchepai, edmemo})
        e->clear();
    for (QComboBox* c : {edzhidan, edjingshou, edyewuyuan})
        c->setEditText(QString());
    fillLists();
}

QuoteContext TfrmSaleQuote::context() const {
    return databaseQuoteContext(edcs->currentText());
}

QuoteHeader TfrmSaleQuote::header() const {
    QuoteHeader h;
    h.customer = edcs->currentText();
    h.contractNo = edcontractno->text();
    h.billNo = edBillNo->text();
    h.date = eddate->date();
    h.validDate = edvaliddate->date();
    h.challenge = edchallange->text();
    h.address = edaddress->text();
    h.chepai = edchepai->text();
    h.memo = edmemo->text();
    h.zhidan = edzhidan->currentText();
    h.jingshou = edjingshou->currentText();
    h.yewuyuan = edyewuyuan->currentText();
    return h;
}

bool TfrmSaleQuote::advgridCellValidate(int col, int row, QString& text) {
    QuoteLine line = quoteLineFromGrid(*gridModel, row);
    line[col] = text;
    const bool refresh = applyQuoteCellRule(line, col, context());
    text = line[col];
    // The edited cell too, so that the totals below see the new text.
    quoteLineToGrid(*gridModel, row, line);
    if (refresh) {
        refreshTotals();
        showRecentPricesOf(row);
    }
    return true;
}

void TfrmSaleQuote::advgridCellChanging(int col, int row) {
    if (row < 1)
        return;
    chooseEditor(col, row);
    showRecentPricesOf(row);
}

void TfrmSaleQuote::chooseEditor(int col, int row) {
    platform::GridEditor editor;
    const QString source = SysParas.BillColumnSource;
    switch (col) {
    case QcName:
    case QcModel:
    case QcColor:
    case QcPack:
    case QcUnit:
    case QcCompany:
        editor.kind = platform::GridEditorKind::Combo;
        editor.items = QuoteColumnItems(col, QString(), source);
        break;
    case QcSpec: {
        const QString model = gridModel->cell(QcModel, row).trimmed();
        if (!model.isEmpty()) {
            editor.kind = platform::GridEditorKind::Combo;
            editor.items = QuoteColumnItems(col, model, source);
        }
        break;
    }
    default:
        if (isQuoteNumberColumn(col))
            editor.kind = platform::GridEditorKind::Float;
        break;
    }
    gridModel->setCellEditor(col, row, editor);
}

void TfrmSaleQuote::refreshTotals() {
    const QuoteTotals t = quoteTotals(*gridModel);
    pqty->setText(t.qty);
    pamount->setText(t.amount);
    plirun->setText(t.profit);
    pdaxie->setText(t.capitals);
}

void TfrmSaleQuote::showRecentPricesOf(int row) {
    const QString model = gridModel->cell(QcModel, row).trimmed();
    const QString specification = gridModel->cell(QcSpec, row).trimmed();
    if ((model + specification).isEmpty())
        return;
    pjinqijiage->ShowRecentPrices(model, specification, gridModel->cell(QcPrice, row).trimmed());
}

void TfrmSaleQuote::sprecalcClick() {
    focusCustomer();
    const QuoteContext ctx = context();
    gridModel->beginUpdate();
    for (int row = 1; row <= gridModel->lastDataRow(); ++row) {
        QuoteLine line = quoteLineFromGrid(*gridModel, row);
        recalcQuoteLine(line, ctx);
        quoteLineToGrid(*gridModel, row, line);
    }
    gridModel->endUpdate();
}

void TfrmSaleQuote::WMProductSelected(int modelId) {
    QuoteLines lines = quoteLinesFromGrid(*gridModel);
    if (pickNeedsNewLine(lines))
        addLineRow(*gridModel);
    const int row = pickTargetIndex(lines) + 1;
    const auto product = ReadPickedProduct(modelId);
    if (!product)
        return;
    QuoteLine line = quoteLineFromGrid(*gridModel, row);
    fillPickedProduct(line, *product, context());
    quoteLineToGrid(*gridModel, row, line);
}

void TfrmSaleQuote::LoadQuote() {
    const QuoteDocument doc = LoadQuoteDocument(FCurrentID, QuoteSettings::fromSysParas());
    const QuoteHeader& h = doc.header;
    if (!doc.lines.empty()) {
        edcs->setEditText(h.customer);
        edcontractno->setText(h.contractNo);
        edchallange->setText(h.challenge);
        edBillNo->setText(h.billNo);
        edaddress->setText(h.address);
        edchepai->setText(h.chepai);
        edmemo->setText(h.memo);
        if (h.date.isValid())
            eddate->setDate(h.date);
        if (h.validDate.isValid())
            edvaliddate->setDate(h.validDate);
        edzhidan->setEditText(h.zhidan);
        edjingshou->setEditText(h.jingshou);
        edyewuyuan->setEditText(h.yewuyuan);
    }
    quoteLinesToGrid(*gridModel, doc.lines);
    refreshTotals();
}

bool TfrmSaleQuote::SaveQuote() {
    focusCustomer();
    QuoteDocument doc;
    doc.currentId = FCurrentID;
    doc.header = header();
    doc.lines = quoteLinesFromGrid(*gridModel);
    const QuoteSaveResult r = SaveQuoteDocument(doc, SysParas.NameModelSpecRule);
    if (!r.saved()) {
        platform::showInfo(this, r.refusal.message);
        switch (r.refusal.field) {
        case QuoteRefusal::Field::Customer:
            edcs->setFocus();
            break;
        case QuoteRefusal::Field::Grid:
            if (r.refusal.line >= 0) {
                advgrid->setFocus();
                advgrid->setCurrentCell(r.refusal.column, r.refusal.line + 1);
            }
            break;
        default:
            break;
        }
        return false;
    }
    // Written: only now does the window take the key, number and lines.
    FCurrentID = r.interId;
    edBillNo->setText(r.billNo);
    setTitle(true);
    quoteLinesToGrid(*gridModel, r.lines);
    if (SysParas.SaveSuccessHint == QLatin1String("1"))
        platform::showInfo(this, QStringLiteral("销售(报价)单保存成功。"));
    return true;
}

void TfrmSaleQuote::PrintQuote(bool print, bool flag) {
    const QuotePrintData data = BuildQuotePrint(FCurrentID, header());
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, print, flag);
}

void TfrmSaleQuote::resizeEvent(QResizeEvent* event) {
    DocumentEditor::resizeEvent(event);
    if (pjinqijiage)
        pjinqijiage->placeInCorner();
}

void TfrmSaleQuote::showEvent(QShowEvent* event) {
    DocumentEditor::showEvent(event);
    pjinqijiage->show();
    pjinqijiage->placeInCorner();
}

void registerQuoteWindow() {
    core::registerWindow(QStringLiteral("quote"), [] { return new TfrmSaleQuote; });
}

}  // namespace sales
