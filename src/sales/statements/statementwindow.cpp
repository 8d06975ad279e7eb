/*
 * The two statement-of-account windows, one per StatementKind, each with a key box, two day
 * pickers, three commands and a read-only grid. Showing a window through show() centres it and
 * builds the statement, so an opener must fill `edcs`, `dtpfrom` and `dtpend` before calling
 * show(). A build first empties the grid, refuses a blank key with a message, then fills the grid
 * from buildStatement and hides TYPE and ID. Double-clicking a bill or payment row opens the
 * stored document by its FInterID, and export writes the grid to a workbook sheet named after the
 * key and the days.
 */
#include "sales/statements/statementwindow.h"

#include "core/commandbutton.h"
#include "core/datafunctions.h"
#include "core/gridexport.h"
#include "core/listing/listingfill.h"
#include "core/mainwindow.h"
#include "core/windowregistry.h"
#include "platform/datebox.h"
#include "platform/eventguard.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/messages.h"
#include "sales/documentopener.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

StatementWindow::StatementWindow(StatementKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind) {
    setObjectName(kind == StatementKind::Customer ? QStringLiteral("frmSaleReportShoukuanDetail")
                                                  : QStringLiteral("frmSaleReportShoukuanDetail2"));
    // Freed when closed: a long day of statements must not pile up hidden windows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StatementCaption(kind));

    lcscaption = new QLabel(StatementKeyLabel(kind), this);
    edcs = new QComboBox(this);
    // The names "edcs", "dtpfrom" and "dtpend" are how the statistics window finds these controls
    // with findChild when it holds the window only as a QWidget, so they must stay as they are.
    edcs->setObjectName(QStringLiteral("edcs"));
    edcs->setEditable(true);
    // Typed text is never added to the list, so the list stays the set loaded from
    // StatementKeyItems.
    edcs->setInsertPolicy(QComboBox::NoInsert);
    edcs->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The popup offers every item that contains the typed text anywhere, not only items that begin
    // with it.
    edcs->completer()->setFilterMode(Qt::MatchContains);
    platform::setLongListPolicy(edcs, 20);  // every customer or contract of the file
    dtpfrom = platform::dayBox(this, "dtpfrom");
    dtpend = platform::dayBox(this, "dtpend");
    sbsearch = core::commandButton(this, "sbsearch", QStringLiteral("生成报表"), QStringLiteral("生成报表"),
                                   QStyle::SP_BrowserReload);
    sbexcel = core::commandButton(this, "sbexcel", QStringLiteral("导出"), QStringLiteral("导出EXCEL"),
                                  QStyle::SP_DialogSaveButton);
    SpeedButton1 = core::commandButton(this, "SpeedButton1", QStringLiteral("退出"), QStringLiteral("退出"),
                                       QStyle::SP_DialogCloseButton);
    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    advgrid = new platform::GridView(m_grid, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);

    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(lcscaption);
    keyRow->addWidget(edcs, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日期:    从"), this));
    dateRow->addWidget(dtpfrom);
    dateRow->addWidget(new QLabel(QStringLiteral("到"), this));
    dateRow->addWidget(dtpend);
    dateRow->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    for (QToolButton* b : {sbsearch, sbexcel, SpeedButton1})
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(keyRow);
    layout->addLayout(dateRow);
    layout->addLayout(commands);
    layout->addWidget(advgrid, 1);
    // Wider than the classic 520 by 395 so that the balance column shows
    // without scrolling; the user may resize it.
    setMinimumSize(520, 395);
    resize(800, 520);

    // The build runs through command() because buildStatement and the queries may throw; export
    // guards itself inside sbexcelClick, and closing needs no guard.
    connect(sbsearch, &QToolButton::clicked, this, [this] { command([this] { sbsearchClick(); }); });
    connect(sbexcel, &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Row 0 is the caption row; advgridDblClick checks the row again, and also rejects the footer
    // and the opening row.
    connect(advgrid, &platform::GridView::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            command([this] { advgridDblClick(); });
    });

    // FormCreate: the key list.
    command([this] { edcs->addItems(StatementKeyItems(m_kind)); });
    edcs->setEditText(QString());
    // Until the first build the grid shows captions, one empty row and an empty footer.
    SetupStatementGrid();
}

// `f` is captured by reference, so runGuarded must call it before it returns, which it does here
// synchronously.
void StatementWindow::command(const std::function<void()>& f) {
    platform::runGuarded([&] {
        f();
        return true;
    });
}

void StatementWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from the task
    // bar; only the programme's own show() builds the statement again.
    if (event->spontaneous())
        return;  // restored from the task bar: the statement stays
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Each show() rebuilds from whatever the key box and pickers hold at that moment.
    command([this] { sbsearchClick(); });
}

void StatementWindow::SetupStatementGrid() {
    // m_result is reset together with the grid, so statement() never describes rows that the grid
    // no longer shows.
    m_result = emptyStatement();
    core::listing::fillGrid(*m_grid, m_result.listing);
    advgrid->autoSizeColumns();
}

void StatementWindow::sbsearchClick() {
    // Emptying first means a refused key or a failing build leaves an empty statement behind, not
    // the previous one under the new inputs.
    SetupStatementGrid();
    const QString key = core::TrimKey(edcs->currentText());
    // Refusing here keeps the blank key from reaching buildStatement, which would throw
    // std::invalid_argument; instead the user sees the message and focus returns to the key box.
    if (const QString refusal = StatementKeyRefusal(m_kind, key); !refusal.isEmpty()) {
        platform::showInfo(this, refusal);
        edcs->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor even when buildStatement throws, so the wait cursor never
    // stays on.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    m_result = buildStatement(StatementInputs{m_kind, key, dtpfrom->date(), dtpend->date()},
                              core::listing::Formats::fromSysParas());
    fillStatementGrid(*m_grid, m_result);
    advgrid->autoSizeColumns();
    // autoSizeColumns would widen TYPE and ID again, so their zero widths are set after it runs.
    m_grid->setColWidth(StType, 0);
    m_grid->setColWidth(StId, 0);
}

void StatementWindow::advgridDblClick() {
    const int row = advgrid->currentRow();
    if (row < 1 || m_grid->isFooterRow(row))
        return;
    // The opening row has no FInterID, so an empty ID is how it is told apart from the bills,
    // which share its TYPE "1".
    const QString id = m_grid->cell(StId, row).trimmed();
    if (id.isEmpty())
        return;  // the opening row
    const QString type = m_grid->cell(StType, row).trimmed();
    // Only the types "1" and "2" open a document; any other text is ignored.
    if (type == QLatin1String("2"))
        OpenStoredDocument(DocumentType::Payment, id);
    else if (type == QLatin1String("1"))
        OpenStoredDocument(DocumentType::Bill, id);
}

void StatementWindow::sbexcelClick() {
    // The button stays disabled while the export runs, so a second click cannot start another
    // export; it is enabled again once command() returns.
    sbexcel->setEnabled(false);
    command([this] {
        // The sheet name takes the key text exactly as typed, untrimmed, and the pickers' current
        // days, which differ from the grid's statement if they were changed after the build.
        const QString sheet = StatementSheetName(edcs->currentText(), dtpfrom->date(), dtpend->date());
        core::ExportGridToExcel(*m_grid, core::TSAVEGRID{QString(), sheet}, this);
    });
    sbexcel->setEnabled(true);
}

void StatementWindow::SpeedButton1Click() {
    close();
}

StatementWindow* OpenStatementWindow(StatementKind kind, const QString& key, const QDate& from, const QDate& to) {
    QWidget* owner = TfrmMain::instance();
    // The static_cast gives both branches of the conditional the same type.
    StatementWindow* w = kind == StatementKind::Customer
                             ? static_cast<StatementWindow*>(new TfrmSaleReportShoukuanDetail(owner))
                             : new TfrmSaleReportShoukuanDetail2(owner);
    w->edcs->setEditText(key);
    w->dtpfrom->setDate(from);
    w->dtpend->setDate(to);
    // The flag is set before show(), because changing window flags on a visible widget hides it.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->show();
    return w;
}

void registerStatementWindows() {
    // Owned by the main window (so they go with it) but windows of their own.
    core::registerWindow(QStringLiteral("statementcustomer"),
                         [] { return new TfrmSaleReportShoukuanDetail(TfrmMain::instance()); });
    core::registerWindow(QStringLiteral("statementcontract"),
                         [] { return new TfrmSaleReportShoukuanDetail2(TfrmMain::instance()); });
}

}  // namespace sales
