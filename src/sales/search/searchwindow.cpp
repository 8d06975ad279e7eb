/*
 * Implements the search window: a title panel with customer, day range, date shortcut menu, kind
 * buttons and search button above a read-only, row-select grid with delete and export buttons.
 * Each search first shows the empty layout of the chosen kind, then fills the grid from
 * runDocumentSearch. m_listed and m_paymentFields record which layout the grid holds, so
 * double-click and delete read the key from the right column even after the radio buttons change.
 * Handlers run through command, which wraps them in platform::runGuarded, and the first showing
 * sets today's dates, loads the customers and searches through the two-day shortcut.
 */
#include "sales/search/searchwindow.h"

#include "core/commandbutton.h"
#include "core/datafunctions.h"
#include "core/dateshortcutmenu.h"
#include "core/gridexport.h"
#include "core/listing/listingcompute.h"
#include "core/listing/listingfill.h"
#include "core/windowregistry.h"
#include "platform/datebox.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/messages.h"
#include "platform/packedlist.h"
#include "sales/documentframe.h"
#include "sales/documentlists.h"
#include "sales/documentopener.h"
#include "sales/search/documentsearch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace sales {

namespace {

// Keeps widgets disabled while it lives, also through an error.
class DisabledWhile {
public:
    // Disables each widget at once and keeps a QPointer to it, so a widget destroyed before the
    // scope ends is skipped when enabling again.
    explicit DisabledWhile(std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->setEnabled(false);
            m_widgets << w;
        }
    }
    // Runs on every scope exit, including when the guarded code throws, and re-enables only the
    // widgets that still exist.
    ~DisabledWhile() {
        for (const QPointer<QWidget>& w : m_widgets)
            if (w)
                w->setEnabled(true);
    }

private:
    QList<QPointer<QWidget>> m_widgets;
};

}  // namespace

// Builds the widgets only; dates, the customer list and the first search wait for FormShow.
// WA_DeleteOnClose destroys a closed window, and each registry call makes a new one.
Tfrmsalebillmanagement::Tfrmsalebillmanagement(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmsalebillmanagement"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("查找历史单据"));
    setMinimumWidth(kMinWidth);

    // Title panel with the filters and commands.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
    pal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(pal);
    pResult = new QLabel(QStringLiteral(" 历史单据 - 查找"), panel);
    pResult->setObjectName(QStringLiteral("pResult"));
    QFont f = pResult->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    pResult->setFont(f);

    edcs = new QComboBox(panel);
    edcs->setObjectName(QStringLiteral("edcs"));
    edcs->setEditable(true);
    // Typed text is never added to the list; the completer pops up every customer whose name
    // contains the typed text anywhere.
    edcs->setInsertPolicy(QComboBox::NoInsert);
    edcs->setMinimumWidth(180);
    edcs->completer()->setCompletionMode(QCompleter::PopupCompletion);
    edcs->completer()->setFilterMode(Qt::MatchContains);
    platform::setLongListPolicy(edcs, 20);  // every customer of the file
    dtpfrom = platform::dayBox(panel, "dtpfrom");
    dtpto = platform::dayBox(panel, "dtpto");
    spkuaijie = core::commandButton(panel, "spkuaijie", QStringLiteral("快捷日期"), QStringLiteral("快捷日期"),
                                    QStyle::SP_FileDialogDetailedView);
    rbquote = new QRadioButton(QStringLiteral("报价单"), panel);
    rbquote->setObjectName(QStringLiteral("rbquote"));
    rboutstock = new QRadioButton(QStringLiteral("送货(出库)单"), panel);
    rboutstock->setObjectName(QStringLiteral("rboutstock"));
    rbshoukuan = new QRadioButton(QStringLiteral("收款单"), panel);
    rbshoukuan->setObjectName(QStringLiteral("rbshoukuan"));
    // Bills are the default kind; the button group keeps the three buttons exclusive.
    rboutstock->setChecked(true);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* r : {rbquote, rboutstock, rbshoukuan}) {
        kinds->addButton(r);
        QPalette rp = r->palette();
        rp.setColor(QPalette::WindowText, Qt::white);
        r->setPalette(rp);
    }
    sbsearch = core::commandButton(panel, "sbsearch", QStringLiteral("搜索"), QStringLiteral("搜索"),
                                   QStyle::SP_FileDialogContentsView);

    auto* filters = new QHBoxLayout;
    auto label = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        return l;
    };
    filters->addWidget(label(QStringLiteral("客户名称:")));
    filters->addWidget(edcs, 1);
    filters->addSpacing(8);
    filters->addWidget(label(QStringLiteral("从")));
    filters->addWidget(dtpfrom);
    filters->addWidget(label(QStringLiteral("到")));
    filters->addWidget(dtpto);
    filters->addWidget(spkuaijie);
    filters->addSpacing(8);
    for (QRadioButton* r : {rbquote, rboutstock, rbshoukuan})
        filters->addWidget(r);
    filters->addWidget(sbsearch);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(pResult);
    panelLayout->addLayout(filters);

    // The list with its commands.
    auto* caption = new QLabel(QStringLiteral("   单据列表 (双击打开)"), this);
    sbdelete = core::commandButton(this, "sbdelete", QString(), QStringLiteral("删除选中的单据"), QStyle::SP_TrashIcon);
    sbexcel = core::commandButton(this, "sbexcel", QString(), QStringLiteral("导出EXCEL"), QStyle::SP_DialogSaveButton);
    auto* listBar = new QHBoxLayout;
    listBar->addWidget(caption, 1);
    listBar->addWidget(sbdelete);
    listBar->addWidget(sbexcel);
    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    advgrid = new platform::GridView(m_grid, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(panel);
    layout->addLayout(listBar);
    layout->addWidget(advgrid, 1);

    // The shortcut menu writes both dates, then searches through command, the same as the search
    // button.
    pm = new core::DateShortcutMenu(dtpfrom, dtpto, [this] { command([this] { sbsearchClick(); }); }, this);
    pm->attachButton(spkuaijie, /*rightClickToo=*/true);
    connect(sbsearch, &QToolButton::clicked, this, [this] { command([this] { sbsearchClick(); }); });
    connect(kinds, &QButtonGroup::buttonClicked, this, [this] { command([this] { kindChosen(); }); });
    connect(sbdelete, &QToolButton::clicked, this, [this] { command([this] { sbdeleteClick(); }); });
    // Export is not wrapped here because sbexcelClick wraps its own work inside the scope that
    // disables its widgets.
    connect(sbexcel, &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(advgrid, &platform::GridView::cellDoubleClicked, this,
            [this](int, int row) {
                // Row 0 holds the column captions, so a double-click there does nothing.
                if (row > 0)
                    command([this] { advgridDblClick(); });
            });
    // Enter in the last-day picker searches.
    dtpto->installEventFilter(this);
    // The filter is also installed on the date edit's inner line edits, so Enter is caught
    // whichever of them receives the key.
    for (QObject* child : dtpto->children())
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->installEventFilter(this);
}

void Tfrmsalebillmanagement::command(const std::function<void()>& f) {
    // f's work is the only effect; runGuarded sees true whenever f returns normally.
    platform::runGuarded([&] {
        f();
        return true;
    });
}

bool Tfrmsalebillmanagement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and keypad Enter search; returning true consumes the key so the date edit
        // does not act on it too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            command([this] { sbsearchClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfrmsalebillmanagement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised child shows it again; only the first showing sets up.
    if (event->spontaneous() || std::exchange(m_hiddenByMinimize, false) || m_shown)
        return;
    // Reached only for a non-spontaneous show. std::exchange has then cleared the minimise flag
    // while testing it, so a restore skips setup just once, and m_shown stops any later showing
    // from repeating it.
    m_shown = true;
    command([this] { FormShow(); });
}

void Tfrmsalebillmanagement::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only inside an MDI sub-window: a hide caused by minimising or shading is recorded so the
    // matching show is not taken for the first one.
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        m_hiddenByMinimize = frame->isMinimized() || frame->isShaded();
}

void Tfrmsalebillmanagement::FormShow() {
    // Both dates start at today before the shortcut menu replaces them.
    dtpfrom->setDate(QDate::currentDate());
    dtpto->setDate(QDate::currentDate());
    dtpfrom->setFocus();
    platform::setLongListRows(edcs, CustomerRows());  // the typed text stays
    // A window narrower than kMinWidth is widened to it, keeping its height.
    if (width() < kMinWidth)
        resize(kMinWidth, height());
    // The kind is reset to bills before the shortcut triggers its search, so the first list shown
    // is bills.
    rboutstock->setChecked(true);
    pm->apply(core::DateShortcut::TwoDays);  // yesterday and today, then the search
}

// Falls back to bills when neither the quote nor the payment button is checked.
DocumentType Tfrmsalebillmanagement::selectedKind() const {
    if (rbquote->isChecked())
        return DocumentType::Quote;
    if (rbshoukuan->isChecked())
        return DocumentType::Payment;
    return DocumentType::Bill;
}

void Tfrmsalebillmanagement::kindChosen() {
    // Choosing a kind searches at once with the current customer text and dates.
    sbsearchClick();
}

void Tfrmsalebillmanagement::sbsearchClick() {
    // Trimmed with the same TrimKey the statement applies, so the refusal check sees the text that
    // would be searched.
    const QString customer = core::TrimKey(edcs->currentText());
    const DocumentType kind = selectedKind();
    // Read before the grid is refilled, so the place can be restored afterwards.
    const int row = advgrid->currentRow();
    const core::listing::Formats formats = core::listing::Formats::fromSysParas();
    // The kind's empty layout first: a refused text or a failing statement
    // must not leave the last list standing under the new inputs.
    m_paymentFields = kind == DocumentType::Payment ? PaymentLayoutFields() : QStringList();
    m_listed = kind;
    showListing(core::listing::setUpListing(DocumentSearchListing(kind, formats)));
    if (const QString refusal = SearchCustomerRefusal(customer); !refusal.isEmpty()) {
        platform::showError(this, refusal);
        edcs->setFocus();
        return;
    }
    // The wait cursor only while the rows are read, not over the refusal box.
    const QCursor busy(Qt::WaitCursor);
    QApplication::setOverrideCursor(busy);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Fills the grid; afterwards, if row 12 was current and the new list has 8 data rows, row 8
    // becomes current, and an empty list leaves the current cell unset.
    showListing(runDocumentSearch(SearchInputs{kind, dtpfrom->date(), dtpto->date(), customer}, formats));
    // Keep the place in the list after a delete or a refresh.
    if (row > 0 && m_grid->lastDataRow() > 0)
        advgrid->setCurrentCell(1, std::min(row, m_grid->lastDataRow()));
}

void Tfrmsalebillmanagement::showListing(const core::listing::ListingResult& r) {
    // Grid column c shows listing column c - 1; column 0 is kept at least 30 wide.
    core::listing::fillGrid(*m_grid, r);
    // The listed widths are the least a column gets; longer texts (dates
    // with their time, long names) widen it so they can be read.
    advgrid->autoSizeColumns();
    m_grid->setColWidth(0, std::max(30, m_grid->colWidth(0)));
    for (int c = 1; c < m_grid->gridColCount(); ++c) {
        const int listed = r.listing.columns.at(c - 1).width;
        // Hidden columns are left as fillGrid set them.
        if (!m_grid->isColHidden(c) && listed > m_grid->colWidth(c))
            m_grid->setColWidth(c, listed);
    }
}

int Tfrmsalebillmanagement::keyColumn() const {
    // For payments the key column depends on the settings; it is -1 when finterid is not among the
    // shown fields, which makes currentKey empty, so open and delete do nothing.
    if (m_listed == DocumentType::Payment)
        return PaymentLayoutColumn(m_paymentFields, QStringLiteral("finterid"));
    return ScKey;
}

QString Tfrmsalebillmanagement::currentKey() const {
    const int row = advgrid->currentRow();
    const int col = keyColumn();
    // The caption row and the footer row carry no document key.
    if (row < 1 || col < 1 || m_grid->isFooterRow(row))
        return {};
    return m_grid->cell(col, row).trimmed();
}

void Tfrmsalebillmanagement::advgridDblClick() {
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    // The list stays as it is: a save in the editor does not search again.
    OpenStoredDocument(m_listed, key);
}

void Tfrmsalebillmanagement::sbdeleteClick() {
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    const int row = advgrid->currentRow();
    // Bills and quotes are named by number and customer, payments by the
    // second and third columns of their layout.
    const QString names = m_listed == DocumentType::Payment
                              ? m_grid->cell(2, row) + QLatin1Char('-') + m_grid->cell(3, row)
                              : m_grid->cell(ScBillNo, row) + QLatin1Char('-') + m_grid->cell(ScCustomer, row);
    // Names example: bill number S001 for customer 电力 gives "S001-电力". The delete runs in its own
    // command, so its failure is handled there and does not stop the refresh below.
    if (platform::askYesNo(this, DeleteDocumentQuestion(m_listed, names)))
        command([&] { DeleteStoredDocument(m_listed, key); });
    // Searches again whether the delete was confirmed, declined or failed; sbsearchClick keeps the
    // row position, clamped to the new list.
    sbsearchClick();
}

void Tfrmsalebillmanagement::sbexcelClick() {
    // The export button and the grid stay disabled until the export returns or fails, so the grid
    // cannot change while it is written.
    DisabledWhile off{sbexcel, advgrid};
    command([this] {
        core::ExportGridToExcel(*m_grid, core::TSAVEGRID{QString(), QStringLiteral("送货单列表")}, this);
    });
}

void registerSearchWindow() {
    // Each call of the factory creates a new window without a parent.
    core::registerWindow(QStringLiteral("search"), [] { return new Tfrmsalebillmanagement; });
}

}  // namespace sales
