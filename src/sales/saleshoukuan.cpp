/*
 * Implements the payment window declared in saleshoukuan.h. form() gathers the boxes into a
 * PaymentDocument for saving, printing and inputTexts, and LoadShoukuan puts a stored one back.
 * Leaving the customer, contract or invoice box, caught in eventFilter, runs a look-up that shows
 * that number's amount owed in a panel and replaces the lists of the dependent boxes;
 * double-clicking a panel copies its amount into the amount box. The list below holds the payments
 * of the chosen days with a footer sum, and double-clicking a row sets FCurrentID and reopens the
 * form on that payment. Saving through 保存 then reruns the list and the look-ups.
 */
#include "sales/saleshoukuan.h"

#include "core/datafunctions.h"
#include "core/dateshortcutmenu.h"
#include "core/gridfill.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/datebox.h"
#include "platform/packedlist.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/typeahead.h"
#include "platform/messages.h"
#include "sales/documentlists.h"
#include "sales/paymentlookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace sales {

namespace {

// The key of the list's settings rows, used both to fill the grid and to find its columns in
// listColumnOf.
const QString kListKey = QStringLiteral("cqsaleshoukuan");
const QString kOpenQuestion = QStringLiteral("确实要对此回款单进行编辑吗？");
const QString kHeaderHint = QStringLiteral("双击修改某笔回款");

// Only the three name boxes pass true and drop their list open while typing.
QComboBox* listBox(QWidget* parent, const char* name, bool dropDownWhileTyping) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // NoInsert keeps typed text out of the list; the lists change only through refill.
    box->setInsertPolicy(QComboBox::NoInsert);
    platform::setLongListPolicy(box);  // a busy customer's thousands of invoice numbers
    if (dropDownWhileTyping)
        platform::setDropDownWhileTyping(box);
    return box;
}

// New items; what the user typed stays.
void refill(QComboBox* box, const QStringList& items) {
    // Clearing an editable combo box also empties its edit text, so the text is saved first and
    // put back after the new items.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

QLabel* captionPanel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
}

QLabel* amountPanel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(30);
    QFont f = l->font();
    f.setBold(true);
    // The owed amounts are bold, red and three points larger than the default font.
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    l->setToolTip(QStringLiteral("双击填入收款金额"));
    return l;
}

}  // namespace

TfrmSaleShoukuan::TfrmSaleShoukuan(QWidget* parent) : DocumentFrame(paymentKind(), parent) {
    setObjectName(QStringLiteral("frmSaleShoukuan"));
    setWindowTitle(QStringLiteral("销售回款单"));
    buildForm();
    buildList();

    // 保存 also brings the list and the amounts up to date; preview and
    // print save without that.
    disconnect(spsavebill, &QToolButton::clicked, this, nullptr);
    // The disconnect above drops every connection from the save button's click to this frame, so a
    // click now runs only spsavebillClick, the save followed by the refresh.
    connect(spsavebill, &QToolButton::clicked, this, [this] { spsavebillClick(); });

    // Set up at creation, so that an opener can set FCurrentID and call
    // ApplyDocumentMode before the window is shown.
    guarded([this] {
        eddate->setDate(QDate::currentDate());
        fillLists();
    });
    ApplyDocumentMode();
    // pm was built with sbsearchClick as its callback; the month shortcut is applied after the
    // document mode is set.
    guarded([this] { pm->apply(core::DateShortcut::Month); });
}

void TfrmSaleShoukuan::buildForm() {
    edamount = new QLineEdit(this);
    edamount->setObjectName(QStringLiteral("edamount"));
    {
        QFont f = edamount->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 6);
        edamount->setFont(f);
    }
    edmemo = new QLineEdit(this);
    edmemo->setObjectName(QStringLiteral("edmemo"));
    edInvoiceNo = listBox(this, "edInvoiceNo", false);
    edcontractno = listBox(this, "edcontractno", false);
    edcontractno->setToolTip(QStringLiteral("输入完整的合同号，有利于按合同号跟踪收款情况"));
    edoutstockno = listBox(this, "edoutstockno", false);
    edoutstockno->setToolTip(QStringLiteral("输入完整的出库单号，有利于按出库单号跟踪收款情况"));
    edzhidan = listBox(this, "edzhidan", true);
    edjingshou = listBox(this, "edjingshou", true);
    edyewuyuan = listBox(this, "edyewuyuan", true);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    // Each pair takes two grid columns: label at pair*2, field at pair*2+1, spanning to the right.
    // For example put(2, 2, ...) puts the label in column 4 and the box in column 5, and the
    // memo's span of 5 covers columns 1 to 5.
    auto put = [&](int row, int pair, const QString& label, QWidget* w, int span = 1) {
        auto* l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(w);
        form->addWidget(l, row, pair * 2);
        form->addWidget(w, row, pair * 2 + 1, 1, span);
    };
    put(0, 0, QStringLiteral("客户名称:"), edcs, 3);
    put(0, 2, QStringLiteral("收款单号:"), edBillNo);
    put(1, 0, QStringLiteral("收款日期:"), eddate);
    put(1, 1, QStringLiteral("收款金额:"), edamount, 3);
    put(2, 0, QStringLiteral("发  票  号:"), edInvoiceNo);
    put(2, 1, QStringLiteral("合  同  号:"), edcontractno);
    put(2, 2, QStringLiteral("送库单号:"), edoutstockno);
    put(3, 0, QStringLiteral("备       注:"), edmemo, 5);
    put(4, 0, QStringLiteral("制单人:"), edzhidan);
    put(4, 1, QStringLiteral("经手人:"), edjingshou);
    put(4, 2, QStringLiteral("业务员:"), edyewuyuan);
    // Only the field columns stretch; label columns keep their natural width.
    for (int c : {1, 3, 5})
        form->setColumnStretch(c, 1);

    // The three amounts still owed, one above the other at the right.
    pcs = amountPanel("pcs", this);
    pht = amountPanel("pht", this);
    pfp = amountPanel("pfp", this);
    auto* owed = new QVBoxLayout;
    owed->setSpacing(0);
    const std::pair<QString, QLabel*> panels[] = {{QStringLiteral("此客户欠款"), pcs},
                                                  {QStringLiteral("此合同欠款"), pht},
                                                  {QStringLiteral("此发票欠款"), pfp}};
    for (const auto& [caption, panel] : panels) {
        owed->addWidget(captionPanel(caption, this));
        owed->addWidget(panel);
        owed->addSpacing(3);
    }
    owed->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addLayout(form, 1);
    row->addSpacing(8);
    auto* owedBox = new QWidget(this);
    owedBox->setLayout(owed);
    owedBox->setFixedWidth(170);
    row->addWidget(owedBox);
    headerArea()->addLayout(row);

    QWidget* order[] = {edcs,         eddate,       edamount, edInvoiceNo, edcontractno,
                        edoutstockno, edmemo,       edzhidan, edjingshou,  edyewuyuan};
    // Chains each box to the next, so the ten boxes give nine tab links from the customer box to
    // the salesperson box.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TfrmSaleShoukuan::buildList() {
    auto* plist = new QFrame(this);
    plist->setObjectName(QStringLiteral("plist"));
    plist->setFrameShape(QFrame::StyledPanel);
    auto* caption = captionPanel(QStringLiteral(" 近期收款记录"), plist);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    spkuaijie = documentCommandButton(QStringLiteral("快捷日期"), QString(), plist);
    spkuaijie->setObjectName(QStringLiteral("spkuaijie"));
    spkuaijie->setAutoRaise(false);
    dtpfrom = platform::dayBox(plist, "dtpfrom");
    dtpto = platform::dayBox(plist, "dtpto");
    sbsearch = documentCommandButton(QStringLiteral("搜索"), QStringLiteral("搜索"), plist);
    sbsearch->setObjectName(QStringLiteral("sbsearch"));
    sbsearch->setAutoRaise(false);
    // The search runs inside guarded, as do the shortcut menu's callback and the grid's
    // double-click below.
    connect(sbsearch, &QToolButton::clicked, this, [this] { guarded([this] { sbsearchClick(); }); });

    pm = new core::DateShortcutMenu(dtpfrom, dtpto, [this] { guarded([this] { sbsearchClick(); }); },
                                    this);
    pm->setObjectName(QStringLiteral("pm"));
    pm->attachButton(spkuaijie, true);

    gridModel = new platform::GridModel(this);
    // The list is read-only; a payment is changed by double-clicking its row, which opens it in
    // the form above.
    gridModel->setEditable(false);
    advgrid = new platform::GridView(gridModel, plist);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);
    connect(advgrid, &platform::GridView::cellDoubleClicked, this,
            [this](int col, int row) { guarded([=, this] { advgridDblClickCell(col, row); }); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    // Its own spacing: the list's layout below has none, so "从" and "到"
    // would touch the date boxes.
    bar->setSpacing(4);
    bar->addWidget(spkuaijie);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(QStringLiteral("从"), plist));
    bar->addWidget(dtpfrom);
    bar->addWidget(new QLabel(QStringLiteral("到"), plist));
    bar->addWidget(dtpto);
    bar->addWidget(sbsearch);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(plist);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addLayout(bar);
    layout->addWidget(advgrid, 1);
    bodyArea()->addWidget(plist, 1);
}

void TfrmSaleShoukuan::fillLists() {
    // The name lists come from values already stored on payments, so names saved meanwhile appear
    // after a refill.
    refill(edzhidan, PaymentNames(QStringLiteral("fzhidan")));
    refill(edjingshou, PaymentNames(QStringLiteral("fjingshou")));
    refill(edyewuyuan, PaymentNames(QStringLiteral("fyewuyuan")));
    platform::setLongListRows(edcs, CustomerRows());
}

void TfrmSaleShoukuan::NewDocumentFields() {
    // Only the edit texts are emptied; the contract, invoice and delivery lists keep their items
    // from the last look-up, and the three owed panels are not touched here.
    for (QComboBox* c : {edInvoiceNo, edcontractno, edoutstockno, edzhidan, edjingshou, edyewuyuan})
        c->setEditText(QString());
    edamount->clear();
    edmemo->clear();
    fillLists();
}

QStringList TfrmSaleShoukuan::inputTexts() const {
    const PaymentDocument d = form();
    // Eight payment fields follow the base's texts, in a fixed order.
    return DocumentFrame::inputTexts() + QStringList{d.amount,     d.invoiceNo, d.contractNo, d.outstockNo,
                                                     d.memo,       d.zhidan,    d.jingshou,   d.yewuyuan};
}

PaymentDocument TfrmSaleShoukuan::form() const {
    PaymentDocument d;
    // Nothing is checked here; SavePaymentDocument decides whether the values are accepted.
    d.currentId = FCurrentID;
    d.customer = edcs->currentText();
    d.date = eddate->date();
    d.amount = edamount->text();
    d.billNo = edBillNo->text();
    d.invoiceNo = edInvoiceNo->currentText();
    d.contractNo = edcontractno->currentText();
    d.outstockNo = edoutstockno->currentText();
    d.memo = edmemo->text();
    d.zhidan = edzhidan->currentText();
    d.jingshou = edjingshou->currentText();
    d.yewuyuan = edyewuyuan->currentText();
    return d;
}

void TfrmSaleShoukuan::edcsExit() {
    // An empty key after trimming leaves the panel and the lists as they were.
    const QString c = core::TrimKey(edcs->currentText());
    if (c.isEmpty())
        return;
    // Shows the customer's amount owed and replaces both the contract and the invoice lists with
    // that customer's numbers that still owe.
    pcs->setText(core::GetOutstandingAmount(c, core::ByCustomer));
    refill(edcontractno, OwingContractsOfCustomer(c));
    refill(edInvoiceNo, OwingInvoicesOfCustomer(c));
}

void TfrmSaleShoukuan::edcontractnoExit() {
    const QString k = core::TrimKey(edcontractno->currentText());
    if (k.isEmpty())
        return;
    pht->setText(core::GetOutstandingAmount(k, core::ByContract));
    // The delivery-number list is replaced by the bill numbers of this contract.
    refill(edoutstockno, BillNumbersOfContract(k));
}

void TfrmSaleShoukuan::edInvoiceNoExit() {
    const QString i = core::TrimKey(edInvoiceNo->currentText());
    if (i.isEmpty())
        return;
    pfp->setText(core::GetOutstandingAmount(i, core::ByInvoice));
    // Replaces the contract list set by edcsExit with the customer's contracts that still owe on
    // this invoice.
    refill(edcontractno, OwingContractsOfCustomerInvoice(core::TrimKey(edcs->currentText()), i));
}

void TfrmSaleShoukuan::lookupsAfterLoad() {
    // Customer first and invoice last, so when an invoice is given the contract list ends up
    // narrowed to that invoice; each step with an empty box changes nothing.
    edcsExit();
    edcontractnoExit();
    edInvoiceNoExit();
}

void TfrmSaleShoukuan::copyPanel(QLabel* panel) {
    // An empty panel leaves the amount box unchanged.
    const QString text = panel->text().trimmed();
    if (!text.isEmpty())
        edamount->setText(text);
}

void TfrmSaleShoukuan::pcsDblClick() {
    copyPanel(pcs);
}
void TfrmSaleShoukuan::phtDblClick() {
    copyPanel(pht);
}
void TfrmSaleShoukuan::pfpDblClick() {
    copyPanel(pfp);
}

int TfrmSaleShoukuan::listColumnOf(const QString& field, int fallback) const {
    // The settings' field names are compared trimmed and case-insensitively, and position i gives
    // grid column i+1. For example with fields "finterid,fdate,famount" famount is at position 2
    // and so column 3; a field not listed returns the fallback.
    const QStringList fields =
        core::GetGridSettingColumn(kListKey, QStringLiteral("ffieldname")).split(QLatin1Char(','));
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].trimmed().compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    return fallback;
}

void TfrmSaleShoukuan::sbsearchClick() {
    platform::GridModel& g = *gridModel;
    g.beginUpdate();
    g.setFooterVisible(false);
    core::FillGrid(g, PaymentListStatement(dtpfrom->date(), dtpto->date()), kListKey);
    const int amountCol = listColumnOf(QStringLiteral("famount"), 8);
    // The sum is taken before the extra row is added, so the footer's own cell is not part of it.
    const QString sum = core::SumGridColumn(g, amountCol);
    // One row is added to hold the footer, and footerRow then gives its index for the sum and its
    // alignment.
    g.setRowCount(g.gridRowCount() + 1);
    g.setFooterVisible(true);
    const int footer = g.footerRow();
    g.setCell(amountCol, footer, sum);
    g.setCellAlignment(amountCol, footer, platform::GridAlign::Right);
    // Every column from 1 gets the same hint telling the user to double-click to edit.
    for (int col = 1; col < g.gridColCount(); ++col)
        g.setHeaderHint(col, kHeaderHint);
    g.endUpdate();
}

void TfrmSaleShoukuan::advgridDblClickCell(int col, int row) {
    Q_UNUSED(col);
    // Row 0 is the header row; a double-click there opens the grid settings instead of a payment.
    if (row == 0) {
        openGridSettings();
        return;
    }
    if (gridModel->isFooterRow(row))
        return;
    // The key is read from the finterid column, or column 1 when the settings do not list it; the
    // footer row and rows with an empty key are skipped before the question.
    const QString key = gridModel->cell(listColumnOf(QStringLiteral("finterid"), 1), row).trimmed();
    if (key.isEmpty())
        return;
    if (!platform::askYesNo(this, kOpenQuestion))
        return;
    // FCurrentID changes only after the user answers yes, and ApplyDocumentMode then loads that
    // payment.
    FCurrentID = key;
    ApplyDocumentMode();
}

void TfrmSaleShoukuan::LoadShoukuan() {
    const std::optional<PaymentDocument> d = LoadPaymentDocument(FCurrentID);
    if (!d) {
        // Gone meanwhile (deleted elsewhere): a new payment rather than an
        // edit whose save would bring the old key back.
        const QString missing = FCurrentID;
        // The id is copied first so that the message can still name the key that was asked for
        // after the new payment has been started.
        spnewbillClick();
        // Thrown after the reset, so the form already shows a new payment when the message comes
        // up.
        throw std::runtime_error(
            QStringLiteral("找不到收款单（单据ID %1），可能已被删除。").arg(missing).toStdString());
    }
    edcs->setEditText(d->customer);
    edBillNo->setText(d->billNo);
    edamount->setText(d->amount);
    // An invalid stored date leaves the date box as it was.
    if (d->date.isValid())
        eddate->setDate(d->date);
    edcontractno->setEditText(d->contractNo);
    edInvoiceNo->setEditText(d->invoiceNo);
    edoutstockno->setEditText(d->outstockNo);
    edmemo->setText(d->memo);
    edyewuyuan->setEditText(d->yewuyuan);
    edzhidan->setEditText(d->zhidan);
    edjingshou->setEditText(d->jingshou);
    // The look-ups bring the owed panels and the dependent lists in line with the loaded numbers.
    lookupsAfterLoad();
}

bool TfrmSaleShoukuan::SaveShoukuan() {
    const PaymentSaveResult r = SavePaymentDocument(form());
    if (!r.saved()) {
        // The message is shown and the focus moves to the customer box or the amount box as the
        // refusal says; any other field leaves the focus where it is.
        platform::showInfo(this, r.refusal.message);
        if (r.refusal.field == DocumentRefusal::Field::Customer)
            edcs->setFocus();
        else if (r.refusal.field == DocumentRefusal::Field::Other)
            edamount->setFocus();
        return false;
    }
    // The stored key and bill number are taken so that later saves and prints refer to this
    // payment.
    takeStoredKey(r.interId, r.billNo);
    savedHint();
    return true;
}

void TfrmSaleShoukuan::spsavebillClick() {
    // When the save fails, neither the list nor the amounts are refreshed.
    if (!saveClick())
        return;
    guarded([this] {
        // The list is refreshed before the look-ups, so the new payment appears and the owed
        // amounts are shown again.
        sbsearchClick();
        lookupsAfterLoad();
    });
}

void TfrmSaleShoukuan::PrintShoukuan(bool print, bool flag) {
    // The receipt is built from the boxes as they are now, not from the stored payment.
    runPrint(BuildPaymentPrint(FCurrentID, form()), print, flag);
}

// The frame watches the application's events; the panels' double-clicks and
// the boxes' focus changes arrive here with them.
bool TfrmSaleShoukuan::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == pcs || watched == pht || watched == pfp) {
            // Returns true, so the panel's double-click goes no further once its amount has been
            // copied.
            copyPanel(static_cast<QLabel*>(watched));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving a box; a popup of the box itself or another window taking
        // the focus is not leaving it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Each look-up runs inside guarded, like the other handlers.
            if (watched == edcs)
                guarded([this] { edcsExit(); });
            else if (watched == edcontractno)
                guarded([this] { edcontractnoExit(); });
            else if (watched == edInvoiceNo)
                guarded([this] { edInvoiceNoExit(); });
        }
    }
    // Every other event, including the focus-outs handled above, still goes on to the base frame.
    return DocumentFrame::eventFilter(watched, event);
}

void registerPaymentWindow() {
    core::registerWindow(QStringLiteral("payment"), [] { return new TfrmSaleShoukuan; });
}

}  // namespace sales
