/*
 * Runs the dialog that picks open quote lines to import. It lists quote lines between two dates,
 * optionally for one customer, whose fqty exceeds foutqty and whose contract number is not empty,
 * grouped by quote with a check box per line. Refresh rebuilds m_listing and fills the grid from
 * it. Import maps the checked grid rows back through m_listing and refuses an empty choice or
 * lines of two or more customers. It then leaves the chosen keys in QuoteInterIDs and
 * QuoteEntryIDs with Confirmed set before accepting. m_listing must stay in step with the grid,
 * because its row kinds tell which grid rows are lines.
 */
#include "sales/importquote.h"

#include "core/datafunctions.h"
#include "core/dateshortcutmenu.h"
#include "core/listing/listingcompute.h"
#include "core/listing/listingfill.h"
#include "platform/packedlist.h"
#include "platform/database.h"
#include "platform/datebox.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/documentframe.h"
#include "sales/documentlists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

namespace {
// Grid columns read here are key in 1, entry in 2 and the check box in 3, the listing's first
// three columns.
constexpr int kCheckColumn = 3;
const QString kDay = QStringLiteral("yyyy-MM-dd");
}  // namespace

core::listing::Listing openQuoteLinesListing() {
    using namespace core::listing;
    Listing l;
    // Grouped on statement field 0, FInterID, so the lines of one quote belong to one group.
    l.grouped = true;
    l.keyFields = {0};
    l.columns = {keyColumn(QStringLiteral("INTERID")),
                 textColumn(QStringLiteral("ENTRYID"), 1).hide(),
                 checkBoxColumn(QStringLiteral("选择")).centred(),
                 textColumn(QStringLiteral("客户"), 2).repeated(),
                 dateColumn(QStringLiteral("日期"), 3).repeated(),
                 textColumn(QStringLiteral("单号"), 4).repeated(),
                 textColumn(QStringLiteral("合同号"), 5).repeated(),
                 textColumn(QStringLiteral("型号"), 6),
                 textColumn(QStringLiteral("规格"), 7),
                 textColumn(QStringLiteral("颜色"), 8),
                 textColumn(QStringLiteral("包装"), 9),
                 numberColumn(QStringLiteral("数量"), 10, NumberFormat::Qty)
                     .summed(NumberFormat::Qty)
                     .totalled(),
                 textColumn(QStringLiteral("单位"), 11).centred(),
                 numberColumn(QStringLiteral("未出数量"), 12, NumberFormat::Qty)
                     .summed(NumberFormat::Qty)
                     .totalled()};
    l.captionColumn = 4;
    l.subtotalCaption = QStringLiteral("本单小计");
    l.footerCaption = QStringLiteral("所有合计");
    return l;
}

core::listing::Statement openQuoteLinesStatement(const QDate& from, const QDate& to,
                                       const QString& customer) {
    core::listing::Statement st;
    // Only lines with fqty above foutqty and a non-empty fcontractno are offered.
    st.sql = QStringLiteral(
        "SELECT FInterID, FEntryID, fcs, FDate, fbillno, fcontractno, fxinghao, fguige, fcolor, "
        "fpack, fqty, funit, (fqty-foutqty) AS leftqty FROM cqsalequote "
        "WHERE fdate >= ? AND fdate < ? AND (fqty-foutqty) > 0 AND fcontractno <> ''");
    // The end date is made exclusive by adding a day, so with to on the 31st the bound limit is
    // the next day's date. Any stored time on the 31st still passes the < test.
    st.params = {from.toString(kDay), to.addDays(1).toString(kDay)};
    // An empty customer means all customers; the caller passes the box text trimmed.
    if (!customer.isEmpty()) {
        st.sql += QStringLiteral(" AND fcs = ?");
        st.params << customer;
    }
    // Ordering by key and then entry keeps each quote's lines together for the grouping and in
    // line order within it.
    st.sql += QStringLiteral(" ORDER BY FInterID ASC, FEntryID ASC");
    return st;
}

QList<QuoteLineRef> checkedQuoteLines(const platform::GridModel& grid,
                                      const core::listing::ListingResult& listing) {
    QList<QuoteLineRef> out;
    // Listing row i is shown in grid row i + 1. Only detail rows are read, so subtotal and footer
    // rows never count as lines even if checked.
    for (size_t i = 0; i < listing.rows.size(); ++i) {
        if (listing.rows[i].kind != core::listing::RowKind::Detail)
            continue;
        const int row = int(i) + 1;
        if (!grid.isChecked(kCheckColumn, row))
            continue;
        const QString key = grid.cell(1, row).trimmed();
        const QString entry = grid.cell(2, row).trimmed();
        // A checked row without a key or entry text is skipped rather than turned into key 0.
        if (key.isEmpty() || entry.isEmpty())
            continue;
        out.push_back({key.toLongLong(), entry.toLongLong()});
    }
    return out;
}

int customersOfQuotes(const QList<QuoteLineRef>& lines) {
    // One statement over all chosen quotes, so the customer names compare as
    // the database compares them: "abc" and "ABC" are one customer.
    QStringList keys;
    // Each quote key is bound once. For example, lines (5,1), (5,2) and (7,1) bind the JSON array
    // "[5,7]", which json_each expands inside the statement.
    QSet<qlonglong> seen;
    for (const QuoteLineRef& l : lines)
        if (!seen.contains(l.interId)) {
            seen.insert(l.interId);
            keys << QString::number(l.interId);
        }
    // No chosen lines means no customers, and no query is run.
    if (keys.isEmpty())
        return 0;
    return platform::Database::instance()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT fcs FROM cqsalequote "
                               "WHERE FInterID IN (SELECT value FROM json_each(?)))"),
                {QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']')})
        .toInt();
}

TfrmImportQuote::TfrmImportQuote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportQuote"));
    setWindowTitle(QStringLiteral("从报价单引入 - (只能引入在报价单中录入了合同号的)"));
    setMinimumWidth(kMinWidth);
    resize(kMinWidth, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    const DocumentTitlePanel t = documentTitlePanel(QStringLiteral(" 从报价单引入"), this);
    QWidget* title = t.panel;
    QHBoxLayout* titleRow = t.row;
    pResult = t.title;
    sprefresh = documentCommandButton(QStringLiteral("刷新(&R)"), QStringLiteral("刷新"), title);
    spImport = documentCommandButton(QStringLiteral("引入(&I)"),
                                     QStringLiteral("引入选中的报价单"), title);
    spExit = documentCommandButton(QStringLiteral("退出(&E)"), QStringLiteral("退出此引入界面"),
                                   title);
    sprefresh->setObjectName(QStringLiteral("sprefresh"));
    spImport->setObjectName(QStringLiteral("spImport"));
    spExit->setObjectName(QStringLiteral("spExit"));
    for (QToolButton* b : {sprefresh, spImport, spExit})
        titleRow->addWidget(b);
    layout->addWidget(title);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(new QLabel(QStringLiteral("客户名称:"), this));
    edcs = documentCustomerBox(this);
    bar->addWidget(edcs);
    spb = new QToolButton(this);
    spb->setObjectName(QStringLiteral("spb"));
    spb->setText(QStringLiteral("快捷日期"));
    bar->addWidget(spb);
    bar->addWidget(new QLabel(QStringLiteral("从"), this));
    dtpfrom = platform::dayBox(this, "dtpfrom");
    dtpend = platform::dayBox(this, "dtpend");
    bar->addWidget(dtpfrom);
    bar->addWidget(new QLabel(QStringLiteral("到"), this));
    bar->addWidget(dtpend);
    bar->addStretch(1);
    layout->addLayout(bar);

    gridModel = new platform::GridModel(this);
    advgrid = new platform::GridView(gridModel, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    layout->addWidget(advgrid, 1);

    // The shortcut menu's callback clicks refresh, so choosing a period reloads the list.
    pm = new core::DateShortcutMenu(dtpfrom, dtpend, [this] { sprefresh->click(); }, this);
    pm->attachButton(spb, false);

    // Refresh and import run inside platform::runGuarded; exit only closes the dialog.
    connect(sprefresh, &QToolButton::clicked, this, [this] { guarded([this] { sprefreshClick(); }); });
    connect(spImport, &QToolButton::clicked, this, [this] { guarded([this] { spImportClick(); }); });
    connect(spExit, &QToolButton::clicked, this, [this] { spExitClick(); });
    // Both the combo box and its line edit are filtered, because key presses reach the editable
    // line edit while the focus-out test below watches the box itself.
    edcs->installEventFilter(this);
    if (edcs->lineEdit())
        edcs->lineEdit()->installEventFilter(this);
    SetupImportGrid();
}

bool TfrmImportQuote::guarded(const std::function<void()>& command) {
    return platform::runGuarded([&] {
        command();
        return true;
    });
}

void TfrmImportQuote::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Customers and the first listing load on the first show only; later shows keep whatever
    // filter and results the user has.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] {
        platform::setLongListRows(edcs, CustomerRows());
        // Opens on this month's open lines.
        pm->apply(core::DateShortcut::Month);
    });
}

bool TfrmImportQuote::eventFilter(QObject* watched, QEvent* event) {
    const bool box = watched == edcs || watched == edcs->lineEdit();
    if (box && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
            !edcs->view()->isVisible()) {
            dtpfrom->setFocus();  // leaving the box refreshes the list
            return true;
        }
    }
    if (watched == edcs && event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Only leaving the box for another control, not its own popup.
        if (fe->reason() != Qt::PopupFocusReason && isVisible())
            sprefresh->click();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmImportQuote::SetupImportGrid() {
    // Resets to an empty listing that carries only the column layout. The grid then shows headers,
    // three blank rows and the footer, and earlier checks are gone.
    m_listing = core::listing::ListingResult{openQuoteLinesListing(), {}};
    advgrid->beginUpdate();
    core::listing::fillGrid(*gridModel, m_listing);
    gridModel->setRowCount(3);
    gridModel->setFooterVisible(true);
    advgrid->endUpdate();
    advgrid->autoSizeColumns();
}

void TfrmImportQuote::sprefreshClick() {
    // Clearing first means that a failing query leaves an empty grid and listing, not the previous
    // lines with stale checks.
    SetupImportGrid();
    const core::listing::Statement st =
        openQuoteLinesStatement(dtpfrom->date(), dtpend->date(), core::TrimKey(edcs->currentText()));
    // m_listing is replaced here and must match the grid filled next, since checkedQuoteLines maps
    // grid rows through it.
    m_listing = core::listing::computeListing(openQuoteLinesListing(), st,
                                              core::listing::Formats::fromSysParas());
    advgrid->beginUpdate();
    core::listing::fillGrid(*gridModel, m_listing);
    advgrid->endUpdate();
    advgrid->autoSizeColumns();
}

QString TfrmImportQuote::CheckedQuoteIds() const {
    QStringList ids;
    for (const QuoteLineRef& l : checkedQuoteLines(*gridModel, m_listing))
        ids << QString::number(l.interId);
    return ids.join(QLatin1Char(','));
}

void TfrmImportQuote::spImportClick() {
    const QList<QuoteLineRef> lines = checkedQuoteLines(*gridModel, m_listing);
    if (lines.isEmpty()) {
        platform::showError(this, kImportNothingChosen);
        return;
    }
    // Two or more distinct customers refuse the import; lines of one customer pass.
    if (customersOfQuotes(lines) >= 2) {
        platform::showError(this, kImportCustomersDiffer);
        return;
    }
    // Both lists are rebuilt in step, so position i of each names the same quote line.
    QuoteInterIDs.clear();
    QuoteEntryIDs.clear();
    for (const QuoteLineRef& l : lines) {
        QuoteInterIDs << QString::number(l.interId);
        QuoteEntryIDs << QString::number(l.entryId);
    }
    // Confirmed is set before accept, so a caller reading it after the dialog closes sees true
    // only for an import.
    Confirmed = true;
    accept();
}

void TfrmImportQuote::spExitClick() {
    Confirmed = false;
    reject();
}

}  // namespace sales
