/*
 * The statistics window holds a title panel with the generate command, the key filter, a
 * date-shortcut menu and the range, then a bar with the export button, then five tab pages, each
 * with an optional radio bar and a grid. Generating finds the report for the current page and its
 * checked choice through findStatisticsReport, shows that report's empty layout, then computes the
 * rows with a busy indicator and keeps each page's result in m_results. Double-clicks on record
 * pages and the receivables page's button read those kept results and open documents or statement
 * windows. While a listing is being made, m_generating blocks both a second generate and closing.
 */
#include "sales/statistics/salereport.h"

#include "core/bases.h"
#include "core/dateshortcutmenu.h"
#include "core/datafunctions.h"
#include "core/gridexport.h"
#include "core/listing/listingfill.h"
#include "core/listing/listingrun.h"
#include "core/salesroutines.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/datebox.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "sales/documentframe.h"
#include "sales/documentlists.h"
#include "sales/documentopener.h"
#include "sales/statistics/statisticsreports.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// One tab: object name, caption, grid object name, radio choices as (object name, caption) in the
// order that gives selectedChoice its index, and an optional line of bar text.
struct PageInfo {
    const char* name;
    const char* caption;
    const char* grid;
    QList<std::pair<const char*, const char*>> choices;  // object name, caption
    const char* barText;
};

// The array index is the tab index, and the page constants (BillRecordsPage, ReceivablesPage, and
// so on) index it; the choice order must match the choice constants, such as ReceivablesByCustomer
// at 0 and ReceivablesByContract at 1.
const std::array<PageInfo, TfrmSaleReport::kPageCount>& pages() {
    static const std::array<PageInfo, TfrmSaleReport::kPageCount> p = {{
        {"tsjilu", "送货-记录表", "advgrid1", {}, nullptr},
        {"tshuizong",
         "送货-汇总表",
         "advgrid2",
         {{"rbcs", "按客户"},
          {"rbcp", "按产品"},
          {"rbcscp", "按客户-产品"},
          {"rbcpcs", "按产品-客户"},
          {"rbcsht", "按客户-合同"},
          {"rbcskp", "按客户-开票情况"},
          {"rbcsfp", "按客户-发票号"}},
         nullptr},
        {"TabSheet1", "报价-记录表", "advgrid3", {{"rbhetong", "统计合同项"}, {"rbnonhetong", "统计非合同项"}, {"rball", "全部统计"}}, nullptr},
        {"TabSheet3", "回款-记录表", "advgrid5", {}, nullptr},
        {"tsyingshou",
         "客户(合同)应收款统计",
         "advgrid7",
         {{"rbcs2", "按客户"}, {"rbht2", "按合同"}},
         " 此处汇总报表与日期条件无关，但明细报表考虑日期"},
    }};
    return p;
}

// The document kind a record page opens.
std::optional<DocumentType> documentOfPage(int page) {
    // Only the three record pages open a document; the summary and receivables pages get nullopt,
    // so gridDblClick ignores them.
    switch (page) {
    case BillRecordsPage:
        return DocumentType::Bill;
    case QuoteRecordsPage:
        return DocumentType::Quote;
    case PaymentRecordsPage:
        return DocumentType::Payment;
    default:
        return std::nullopt;
    }
}

QWidget* panel(QWidget* parent, const QColor& colour, const QColor& text) {
    auto* w = new QWidget(parent);
    // Without auto-fill the Window colour of the palette would not be painted behind the children.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    w->setPalette(pal);
    return w;
}

}  // namespace

TfrmSaleReport::TfrmSaleReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSaleReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("统计报表"));
    setMinimumWidth(kMinWidth);
    resize(kMinWidth + 200, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title panel: title, generate command, filter and date range.
    QWidget* title = panel(this, QColor(0xd4, 0xd0, 0xc8), QColor(0x80, 0x00, 0x00));
    title->setObjectName(QStringLiteral("ptitlePanel"));
    title->setFixedHeight(61);
    auto* titleRows = new QVBoxLayout(title);
    titleRows->setContentsMargins(6, 2, 6, 2);
    titleRows->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    auto* inputRow = new QHBoxLayout;
    titleRows->addLayout(titleRow);
    titleRows->addLayout(inputRow);
    ptitle = new QLabel(QStringLiteral("   统计报表"), title);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    QFont f = ptitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    ptitle->setFont(f);
    titleRow->addWidget(ptitle);
    titleRow->addStretch(1);
    sbsearch = documentCommandButton(QStringLiteral("生成报表"), QStringLiteral("搜索"), title);
    sbsearch->setObjectName(QStringLiteral("sbsearch"));
    titleRow->addWidget(sbsearch);

    lcscaption = new QLabel(QStringLiteral("客户名称:"), title);
    lcscaption->setObjectName(QStringLiteral("lcscaption"));
    inputRow->addSpacing(12);
    inputRow->addWidget(lcscaption);
    edcs = new QComboBox(title);
    edcs->setObjectName(QStringLiteral("edcs"));
    edcs->setEditable(true);
    edcs->setInsertPolicy(QComboBox::NoInsert);
    edcs->completer()->setCompletionMode(QCompleter::PopupCompletion);
    edcs->completer()->setFilterMode(Qt::MatchContains);
    platform::setLongListPolicy(edcs, 16);
    inputRow->addWidget(edcs);
    spb = new QToolButton(title);
    spb->setObjectName(QStringLiteral("spb"));
    spb->setText(QStringLiteral("快捷日期"));
    inputRow->addWidget(spb);
    inputRow->addWidget(new QLabel(QStringLiteral("从"), title));
    // Both pickers open on 2 January 2009, as the window was designed.
    dtpfrom = platform::dayBox(title, "dtpfrom");
    dtpend = platform::dayBox(title, "dtpend");
    dtpfrom->setDate(QDate(2009, 1, 2));
    dtpend->setDate(QDate(2009, 1, 2));
    inputRow->addWidget(dtpfrom);
    inputRow->addWidget(new QLabel(QStringLiteral("到"), title));
    inputRow->addWidget(dtpend);
    inputRow->addStretch(1);
    layout->addWidget(title);

    QWidget* bar = panel(this, QColor(0xe8, 0xe8, 0xe8), Qt::black);
    bar->setObjectName(QStringLiteral("Panel5"));
    bar->setFixedHeight(22);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 4, 0);
    barRow->addWidget(new QLabel(QStringLiteral("  选择相应的报表进行统计"), bar));
    barRow->addStretch(1);
    sbexcel = new QToolButton(bar);
    sbexcel->setObjectName(QStringLiteral("sbexcel"));
    sbexcel->setText(QStringLiteral("EXCEL"));
    sbexcel->setToolTip(QStringLiteral("导出EXCEL"));
    sbexcel->setAutoRaise(true);
    barRow->addWidget(sbexcel);
    layout->addWidget(bar);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    // buildPage fills grids, views and choices for each index, and the connections below index
    // these, so the tabs must be built first.
    for (int p = 0; p < kPageCount; ++p)
        pc->addTab(buildPage(p), QString::fromUtf8(pages()[size_t(p)].caption));
    layout->addWidget(pc, 1);

    // A picked shortcut sets both pickers and calls sbsearchClick directly, without going through
    // guarded().
    pm = new core::DateShortcutMenu(dtpfrom, dtpend, [this] { sbsearchClick(); }, this);
    pm->attachButton(spb, true);
    // On the page control itself: right clicks on the tabs, the choice bars and
    // the grids, which keep no menu of their own, reach it.
    pm->attachContextMenu(pc);

    connect(sbsearch, &QToolButton::clicked, this, [this] { guarded([this] { sbsearchClick(); }); });
    connect(sbexcel, &QToolButton::clicked, this, [this] { guarded([this] { sbexcelClick(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { guarded([this] { pcChange(); }); });
    // choices[ReceivablesPage] holds the buttons in PageInfo order, so index 0 is by customer and
    // 1 is by contract.
    connect(choices[ReceivablesPage][ReceivablesByCustomer], &QRadioButton::clicked, this,
            [this] { guarded([this] { rbcs2Click(); }); });
    connect(choices[ReceivablesPage][ReceivablesByContract], &QRadioButton::clicked, this,
            [this] { guarded([this] { rbht2Click(); }); });
    connect(views[ReceivablesPage], &platform::GridView::buttonClicked, this,
            [this](int col, int row) { guarded([=, this] { advgrid7ButtonClick(col, row); }); });
    // The summary and receivables grids get no double-click; the receivables page uses its button
    // column instead.
    for (int p : {int(BillRecordsPage), int(QuoteRecordsPage), int(PaymentRecordsPage)})
        connect(views[size_t(p)], &platform::GridView::cellDoubleClicked, this,
                [this, p](int, int row) { guarded([=, this] { gridDblClick(p, row); }); });
}

TfrmSaleReport::~TfrmSaleReport() = default;

QWidget* TfrmSaleReport::buildPage(int page) {
    const PageInfo& info = pages()[size_t(page)];
    auto* w = new QWidget(pc);
    w->setObjectName(QString::fromLatin1(info.name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Pages that have neither choices nor bar text, such as the record pages without options, get
    // no bar at all.
    if (!info.choices.isEmpty() || info.barText) {
        QWidget* bar = panel(w, QColor(0x00, 0x00, 0x80), Qt::white);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(6, 2, 6, 2);
        auto* group = new QButtonGroup(bar);
        for (const auto& [name, caption] : info.choices) {
            auto* rb = new QRadioButton(QString::fromUtf8(caption), bar);
            rb->setObjectName(QString::fromLatin1(name));
            QPalette pal = rb->palette();
            pal.setColor(QPalette::WindowText, Qt::white);
            rb->setPalette(pal);
            group->addButton(rb);
            row->addWidget(rb);
            choices[size_t(page)] << rb;
        }
        // The first choice starts checked, so selectedChoice finds a report on the first generate.
        if (!choices[size_t(page)].isEmpty())
            choices[size_t(page)].first()->setChecked(true);
        if (info.barText) {
            auto* text = new QLabel(QString::fromUtf8(info.barText), bar);
            row->addSpacing(12);
            row->addWidget(text);
        }
        row->addStretch(1);
        l->addWidget(bar);
    }
    grids[size_t(page)] = new platform::GridModel(w);
    // Two rows (captions and one empty row) stand until the first listing fills the grid.
    grids[size_t(page)]->setRowCount(2);
    views[size_t(page)] = new platform::GridView(grids[size_t(page)], w);
    views[size_t(page)]->setObjectName(QString::fromLatin1(info.grid));
    views[size_t(page)]->setRowSelect(true);
    views[size_t(page)]->setDefaultRowHeight(21);
    l->addWidget(views[size_t(page)], 1);
    return w;
}

void TfrmSaleReport::guarded(const std::function<void()>& command) {
    platform::runGuarded([&] {
        command();
        return true;
    });
}

void TfrmSaleReport::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The start-up setup runs on the first show only; later shows keep the page, the list and the
    // listings.
    if (!m_shown) {
        m_shown = true;
        guarded([this] { FormShow(); });
    }
}

void TfrmSaleReport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() < kMinWidth)
        resize(kMinWidth, height());
}

void TfrmSaleReport::closeEvent(QCloseEvent* event) {
    // A listing being made still needs the window.
    if (m_generating) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmSaleReport::FormShow() {
    {
        // With signals blocked, choosing the first page does not run pcChange; its title and list
        // work is done directly below.
        const QSignalBlocker block(pc);
        pc->setCurrentIndex(BillRecordsPage);
    }
    setTitle();
    if (width() < kMinWidth)
        resize(kMinWidth, height());
    loadCustomerItems();
}

void TfrmSaleReport::setTitle() {
    ptitle->setText(QStringLiteral("   统计报表 - ") + pc->tabText(pc->currentIndex()));
}

void TfrmSaleReport::replaceItems(const QStringList& items) {
    // The typed text stays; only the list changes.
    const QString text = edcs->currentText();
    const QSignalBlocker block(edcs);
    edcs->clear();
    edcs->addItems(items);
    edcs->setEditText(text);
}

void TfrmSaleReport::loadCustomerItems() {
    replaceItems(CustomerNames());
}

// Every page change returns the key box to customer names, and on the receivables page also resets
// the choice to by customer, so the caption and the list agree.
void TfrmSaleReport::pcChange() {
    setTitle();
    lcscaption->setText(QStringLiteral("客户名称:"));
    loadCustomerItems();
    if (pc->currentIndex() == ReceivablesPage) {
        choices[ReceivablesPage][ReceivablesByCustomer]->setChecked(true);
        rbcs2Click();
    }
}

void TfrmSaleReport::rbcs2Click() {
    lcscaption->setText(QStringLiteral("客户名称:"));
    loadCustomerItems();
}

void TfrmSaleReport::rbht2Click() {
    lcscaption->setText(QStringLiteral("合  同  号:"));
    replaceItems(DocumentDistinctValues(QStringLiteral("cqsalebill"), QStringLiteral("fcontractno"), false));
}

// Returns 0 for a page without choices, so it matches the report table's single entry; for
// example, with 按合同 checked on the receivables page it returns 1, and it returns -1 only when no
// button is checked.
int TfrmSaleReport::selectedChoice(int page) const {
    const QList<QRadioButton*>& list = choices[size_t(page)];
    if (list.isEmpty())
        return 0;
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->isChecked())
            return i;
    return -1;
}

void TfrmSaleReport::sbsearchClick() {
    // A second request while one is running is dropped, for example one from the date-shortcut
    // menu during a busy computation.
    if (m_generating)
        return;
    // The destructor clears the flag and enables the button again even when a step throws.
    struct Running {
        TfrmSaleReport* w;
        explicit Running(TfrmSaleReport* window) : w(window) {
            w->m_generating = true;
            w->sbsearch->setEnabled(false);
        }
        ~Running() {
            w->m_generating = false;
            w->sbsearch->setEnabled(true);
        }
    } running(this);

    if (personalCostBackFillDue(QDate::currentDate()))
        core::SyncBillPersonalCost();
    // The filter is trimmed the same way as the statement keys; ReportInputs holds from, to and
    // the filter in that order.
    const ReportInputs inputs{dtpfrom->date(), dtpend->date(), core::TrimKey(edcs->currentText())};
    const int page = pc->currentIndex();
    const int choice = selectedChoice(page);
    const StatisticsReport* report = choice < 0 ? nullptr : findStatisticsReport(page, choice);
    if (!report)
        return;  // no choice selected: nothing is built

    // The description and the statement are made here, the rows away from
    // the window's thread.
    const core::listing::Listing listing = report->listing(platform::Database::instance());
    // The report's empty layout first: a refused filter text or a failing
    // statement must not leave the last listing standing under the new inputs.
    showResult(page, choice, core::listing::setUpListing(listing));
    const core::listing::Statement statement = report->statement(inputs);
    // The computed result replaces the empty layout shown above on the same page.
    showResult(page, choice,
               core::listing::computeListingBusy(listing, statement, core::listing::Formats::fromSysParas(), this));
}

void TfrmSaleReport::showResult(int page, int choice, core::listing::ListingResult result) {
    platform::GridView* view = views[size_t(page)];
    view->beginUpdate();
    core::listing::fillGrid(*grids[size_t(page)], result);
    view->endUpdate();
    if (page == PaymentRecordsPage)
        // The payments keep the widths of their grid settings; only the row
        // numbers, which the settings do not cover, are fitted.
        view->autoSizeColumn(0, 30);
    else
        view->autoSizeColumns();
    // The result is kept after the grid is filled; gridDblClick maps grid rows onto these rows.
    m_results[size_t(page)] = std::move(result);
    // The choice is recorded with the receivables listing, so the button opens the kind of
    // statement that the shown rows were built for.
    if (page == ReceivablesPage)
        m_receivablesChoice = choice;
}

void TfrmSaleReport::gridDblClick(int page, int row) {
    const std::optional<DocumentType> type = documentOfPage(page);
    const core::listing::ListingResult& r = m_results[size_t(page)];
    // Grid row 0 holds the captions, so grid row n is listing row n-1; a row past the listing is
    // the footer or empty.
    if (!type || row < 1 || row > int(r.rows.size()))
        return;
    // Subtotal rows, the footer and an empty listing open nothing.
    if (r.rows.kind(size_t(row - 1)) != core::listing::RowKind::Detail)
        return;
    // On the bill and quote pages the ID key column follows the row number column, so it is column
    // 1.
    int keyColumn = 1;
    if (page == PaymentRecordsPage) {
        // The payment's identifier wherever the grid settings put it.
        const QStringList fields = core::SplitByComma(
            core::GetGridSettingColumn(QStringLiteral("cqsaleshoukuan"), QStringLiteral("ffieldname")));
        keyColumn = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].trimmed().compare(QLatin1String("finterid"), Qt::CaseInsensitive) == 0)
                keyColumn = i + 1;
        // Without an finterid field in the settings, no payment can be opened.
        if (keyColumn < 0)
            return;
    }
    const QString key = grids[size_t(page)]->cell(keyColumn, row).trimmed();
    if (key.isEmpty())
        return;
    OpenStoredDocument(*type, key);
}

void TfrmSaleReport::advgrid7ButtonClick(int col, int row) {
    // Column 1 holds the customer name or contract number, because column 0 holds the row numbers.
    const QString key = core::TrimKey(grids[ReceivablesPage]->cell(1, row));
    if (key.isEmpty())
        return;
    // The listing's own kind: the choice may have changed since it was built.
    const bool byCustomer = m_receivablesChoice == ReceivablesByCustomer;
    // These names are the ones registerStatementWindows registers; the factory creates the window
    // without showing it.
    const core::WindowFactory factory =
        core::windowFactory(byCustomer ? QStringLiteral("statementcustomer") : QStringLiteral("statementcontract"));
    if (!factory)
        return;  // the statements are not part of this build
    QWidget* statement = factory();
    if (!statement)
        return;
    // The statement reads its key and days from these three controls when shown.
    if (auto* box = statement->findChild<QComboBox*>(QStringLiteral("edcs")))
        box->setEditText(key);
    if (auto* from = statement->findChild<QDateEdit*>(QStringLiteral("dtpfrom")))
        from->setDate(dtpfrom->date());
    if (auto* to = statement->findChild<QDateEdit*>(QStringLiteral("dtpend")))
        to->setDate(dtpend->date());
    // The flag is set before show(), because show() builds the statement and a flag change on a
    // visible window would hide it.
    statement->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    statement->show();
}

void TfrmSaleReport::sbexcelClick() {
    struct Disabled {
        QToolButton* b;
        explicit Disabled(QToolButton* button) : b(button) { b->setEnabled(false); }
        ~Disabled() { b->setEnabled(true); }
    } disabled(sbexcel);
    core::TSAVEGRID target;
    // The sheet takes the title text, which names the current page.
    target.SheetName = ptitle->text();
    core::ExportGridToExcel(*grids[size_t(pc->currentIndex())], target, this);
}

void registerStatisticsWindow() {
    // Created without a parent, unlike the statement windows, which are owned by the main window.
    core::registerWindow(QStringLiteral("statistics"), [] { return new TfrmSaleReport; });
}

}  // namespace sales
