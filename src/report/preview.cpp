/*
 * The print-preview dialog: a toolbar of commands, a scroll box holding one TReportControl page,
 * and a status bar showing the page and zoom. Pages come from the runtime's page files, loaded one
 * at a time by showPage; the navigation and zoom commands change m_currentPage or m_zoom, then
 * reload or rescale the control and re-centre it through placeControl. Commands that open other
 * windows or print hold m_busy through BusyScope, so nothing re-enters them from the nested event
 * loops; afterwards the pages are rebuilt from the runtime and shown again from the first page.
 * InstallReportWindows puts the dialog and printing into the runtime's hooks, and a test hook,
 * when one is set, runs once the modal loop has started and then closes the window.
 */
#include "report/preview.h"

#include "platform/messages.h"
#include "report/designer/designfiles.h"
#include "report/columnwidths.h"
#include "report/marginform.h"
#include "report/pagebuilder.h"
#include "report/printing.h"
#include "report/progresswindow.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A function-local static, so one hook exists for the program; SetPreviewTestHook fills it and
// runMaximised reads it, and an empty function means no hook runs.
std::function<void(TPreviewForm&)>& previewTestHook() {
    static std::function<void(TPreviewForm&)> hook;
    return hook;
}

// TColor values of the window and the scroll box behind the page.
constexpr TColor kWindowColor = 8421440;
constexpr TColor kScrollColor = 14284791;

// Buttons are appended to the bar in call order, so the toolbar reads left to right as the
// constructor calls this. SP_CustomBase stands for no icon: only a real icon puts the text beside
// it. An empty hint leaves no tooltip.
QToolButton* toolButton(QWidget* parent, QHBoxLayout* bar, const QString& text, const QString& hint,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setText(text);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setMinimumHeight(24);
    bar->addWidget(b);
    return b;
}

// Keeps a flag set while a command runs, so that a second build cannot start
// inside the first (the print dialog and page setup run event loops).
struct BusyScope {
    // The flag is cleared, not restored, on destruction, so every command checks m_busy before
    // making a scope rather than nesting one.
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    bool& m_flag;
};

}  // namespace

TPreviewForm::TPreviewForm(TReportRunTime& runtime, QWidget* parent) : QDialog(parent), m_rt(runtime) {
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    resize(715, 550);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kWindowColor));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(29);
    toolbar->setAutoFillBackground(true);
    // The application palette keeps the toolbar from taking the window colour set above.
    toolbar->setPalette(QApplication::palette());
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(2);
    PrintBtn = toolButton(toolbar, bar, QStringLiteral("打印"), QString());
    SpeedButton1 = toolButton(toolbar, bar, QStringLiteral("打印设置"), QStringLiteral("打印设置"));
    SpeedButton2 = toolButton(toolbar, bar, QStringLiteral("中止打印"), QStringLiteral("中止打印"));
    SpeedButton6 = toolButton(toolbar, bar, QStringLiteral("100%"), QStringLiteral("原始大小"));
    SpeedButton3 = toolButton(toolbar, bar, QStringLiteral("适合"), QStringLiteral("最适合的宿放比例"));
    SpeedButton4 = toolButton(toolbar, bar, QStringLiteral("放大"), QStringLiteral("放大"));
    SpeedButton5 = toolButton(toolbar, bar, QStringLiteral("缩小"), QStringLiteral("缩小"));
    PrevPageBtn = toolButton(toolbar, bar, QString(), QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward);
    NextPageBtn = toolButton(toolbar, bar, QString(), QStringLiteral("下一页"), QStyle::SP_MediaSeekForward);
    But1 = toolButton(toolbar, bar, QString(), QStringLiteral("第一页"), QStyle::SP_MediaSkipBackward);
    But2 = toolButton(toolbar, bar, QString(), QStringLiteral("最后一页"), QStyle::SP_MediaSkipForward);
    // These four keep only their icons; their names are in the tooltips.
    for (QToolButton* b : {But1, PrevPageBtn, NextPageBtn, But2})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    EditVltk = toolButton(toolbar, bar, QStringLiteral("修改模板"), QStringLiteral("修改模板"));
    bar->addStretch();
    CloseBtn = toolButton(toolbar, bar, QStringLiteral("关闭"), QStringLiteral("关闭"));
    QFont bold = CloseBtn->font();
    bold.setBold(true);
    CloseBtn->setFont(bold);
    CloseBtn->setMinimumWidth(60);
    // Abort is enabled only while PrintBtnClick runs a print job.
    SpeedButton2->setEnabled(false);
    PrevPageBtn->setEnabled(false);
    But1->setEnabled(false);
    EditVltk->setVisible(m_rt.EditVlt);

    m_scroll = new QScrollArea(this);
    // Not resizable: placeControl sets the canvas size itself, so scroll bars appear once the page
    // outgrows the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    QPalette sp = m_scroll->palette();
    sp.setColor(QPalette::Window, ToQColor(kScrollColor));
    m_scroll->setPalette(sp);
    m_scroll->setAutoFillBackground(true);
    m_canvas = new QWidget;
    m_canvas->setAutoFillBackground(true);
    m_canvas->setPalette(sp);
    ReportControl1 = new TReportControl(m_canvas);
    ReportControl1->SetCreportEdit(false);
    ReportControl1->SetPageMouse(true);
    // In-place editing on the page goes with the edit-template command.
    ReportControl1->SetEditAllowed(m_rt.EditVlt);
    ReportControl1->setEnabled(m_rt.EnableEdit);
    m_scroll->setWidget(m_canvas);
    // The page is centred whenever the scroll box changes size, which happens
    // after the window's own resize has been handled.
    m_scroll->viewport()->installEventFilter(this);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(500);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel = new QLabel(this);
    status->addWidget(m_pageLabel);
    status->addWidget(m_zoomLabel);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(15, 0, 14, 0);
    middle->addWidget(m_scroll);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(toolbar);
    all->addLayout(middle, 1);
    all->addWidget(status);

    connect(PrintBtn, &QToolButton::clicked, this, &TPreviewForm::PrintBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPreviewForm::PageSetupClick);
    // The abort button stays enabled only while AbortPrinting returns false.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2->setEnabled(!AbortPrinting()); });
    connect(SpeedButton6, &QToolButton::clicked, this, &TPreviewForm::Zoom100);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPreviewForm::ZoomToFit);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPreviewForm::ZoomIn);
    connect(SpeedButton5, &QToolButton::clicked, this, &TPreviewForm::ZoomOut);
    connect(PrevPageBtn, &QToolButton::clicked, this, &TPreviewForm::PrevPageBtnClick);
    connect(NextPageBtn, &QToolButton::clicked, this, &TPreviewForm::NextPageBtnClick);
    connect(But1, &QToolButton::clicked, this, &TPreviewForm::But1Click);
    connect(But2, &QToolButton::clicked, this, &TPreviewForm::But2Click);
    connect(EditVltk, &QToolButton::clicked, this, &TPreviewForm::EditVltkClick);
    // Rejecting ends the exec() in runMaximised.
    connect(CloseBtn, &QToolButton::clicked, this, &QDialog::reject);
    connect(ReportControl1, &TReportControl::mouseReleased, this, &TPreviewForm::ReportControl1MouseUp);
    connect(ReportControl1, &TReportControl::edgeDragged, this, &TPreviewForm::ColumnWidthFeedback);

    showPage();
    updateStatus();
}

TPreviewForm::~TPreviewForm() = default;

// On page 3 of 12 this gives "第3／12页".
QString TPreviewForm::PageText() const {
    return QStringLiteral("第%1／%2页").arg(m_currentPage).arg(m_pageCount);
}

void TPreviewForm::SetPreviewMode(bool on) {
    ReportControl1->SetPreviewMode(on);
}

// A count below 1 becomes 1, so there is always a page; a current page past the new end goes back
// to 1, e.g. a count of 5 while on page 8 shows page 1.
void TPreviewForm::SetPageCount(int count) {
    m_pageCount = std::max(count, 1);
    if (m_currentPage > m_pageCount)
        m_currentPage = 1;
    updatePageButtons();
    updateStatus();
    showPage();
}

// On page 1 of 3, previous and first are off and next and last are on; on page 3 of 3, next and
// last are off.
void TPreviewForm::updatePageButtons() {
    const bool first = m_currentPage <= 1;
    const bool last = m_currentPage >= m_pageCount;
    PrevPageBtn->setEnabled(!first);
    But1->setEnabled(!first);
    // On a report of one page "下一页" and "最后一页" stay enabled and do nothing.
    NextPageBtn->setEnabled(!last || m_pageCount == 1);
    But2->setEnabled(!last || m_pageCount == 1);
}

void TPreviewForm::updateStatus() {
    m_pageLabel->setText(PageText());
    m_zoomLabel->setText(QStringLiteral("%1%").arg(ReportControl1->Zoom()));
}

// The zoom is set after the load, so a newly loaded page is drawn at the current scale before it
// is placed.
void TPreviewForm::showPage() {
    const QString file = m_rt.PageFileName(m_currentPage);
    // A page file that is missing leaves the page shown before; one that is
    // there but cannot be read says so and leaves it too.
    QString error;
    if (!file.isEmpty() && QFileInfo::exists(file) && !ReportControl1->LoadFromFile(file, &error))
        platform::showInfo(this, error);
    ReportControl1->SetScale(m_zoom);
    ReportControl1->setEnabled(m_rt.EnableEdit);
    placeControl();
    updateStatus();
}

// A no-op on the last page, which keeps the enabled buttons of a one-page report harmless.
void TPreviewForm::NextPageBtnClick() {
    if (m_currentPage >= m_pageCount)
        return;
    ++m_currentPage;
    updatePageButtons();
    showPage();
}

void TPreviewForm::PrevPageBtnClick() {
    if (m_currentPage <= 1)
        return;
    --m_currentPage;
    updatePageButtons();
    showPage();
}

void TPreviewForm::But1Click() {
    m_currentPage = 1;
    updatePageButtons();
    showPage();
}

void TPreviewForm::But2Click() {
    m_currentPage = m_pageCount;
    updatePageButtons();
    showPage();
}

// Every zoom command comes through here, so the value is clamped in one place.
void TPreviewForm::applyZoom(long long zoom) {
    // An editor left open would stay where the cell stood before the zoom.
    ReportControl1->CloseEditor();
    m_zoom = ClampZoom(zoom);
    ReportControl1->hide();
    ReportControl1->SetScale(m_zoom);
    placeControl();
    ReportControl1->show();
    updateStatus();
}

// Steps of 10 points; ClampZoom stops them at its limits.
void TPreviewForm::ZoomIn() { applyZoom(m_zoom + 10); }
void TPreviewForm::ZoomOut() { applyZoom(m_zoom - 10); }
void TPreviewForm::Zoom100() { applyZoom(100); }

// A press at another zoom has returned the control to 100; the release only
// notes that, and does not run the zoom command, which would close the
// editor that a double click has just opened.
void TPreviewForm::ReportControl1MouseUp() {
    // No SetScale here, because the control is already at 100 after the press.
    if (m_zoom != 100) {
        m_zoom = 100;
        placeControl();
    }
    updateStatus();
}

int TPreviewForm::FitZoom(const QSize& window, const QSize& page) {
    auto fit = [](long long room, long long extent) -> long long {
        if (extent <= 0 || room >= extent)
            return 100;
        return (long long)std::trunc(double(room) / double(extent) * 100);
    };
    const long long zh = fit(window.height() - 110LL, page.height());
    const long long zw = fit(window.width() - 170LL, page.width());
    return ClampZoom(std::min(zh, zw));
}

void TPreviewForm::ZoomToFit() {
    applyZoom(FitZoom(size(), QSize(ReportControl1->PageWidthPx(), ReportControl1->PageHeightPx())));
}

// With a 600-wide viewport and a 400-wide control, left is (600−400−20)/2 = 90; a control too wide
// for that sits at 23. For a 550-high window and a 300-high control, top is (550−110−300)/2+10 =
// 80, and never below 10. The canvas is at least the viewport, so the background fills it, and
// reaches past the control's right and bottom margins so scrolling can show them.
void TPreviewForm::placeControl() {
    const int cw = m_scroll->viewport()->width();
    const int h = height();
    const int w = ReportControl1->width();
    const int ch = ReportControl1->height();
    const int left = w + 20 < cw ? (cw - w - 20) / 2 : 23;
    const int top = std::max((h - 110 - ch) / 2 + 10, 10);
    ReportControl1->move(left, top);
    m_canvas->resize(std::max(cw, left + w + 23), std::max(m_scroll->viewport()->height(), top + ch + 10));
}

// Never consumes an event; it only re-centres after the viewport's resize.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeControl();
    return QDialog::eventFilter(watched, event);
}

// The base handler runs first because ZoomToFit reads size(); the page is refitted on every
// resize.
void TPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ZoomToFit();
}

// On failure the old pages, count and current page stay, and the runtime's error is shown, or
// kBuildReportError when it gives none.
void TPreviewForm::RebuildCurrentPage() {
    if (m_busy)
        return;
    BusyScope busy(m_busy);
    QString error;
    if (!m_rt.RebuildPreviewPages(&error)) {
        platform::showInfo(this, error.isEmpty() ? kBuildReportError : error);
        return;
    }
    m_pageCount = std::max(m_rt.PageCount(), 1);
    if (m_currentPage > m_pageCount)
        m_currentPage = 1;
    updatePageButtons();
    showPage();
}

void TPreviewForm::PageSetupClick() {
    if (m_busy)
        return;
    bool accepted = false;
    {
        // The braces end the busy scope before RebuildCurrentPage, which would otherwise return at
        // once on m_busy.
        BusyScope busy(m_busy);
        accepted = ShowReportProperties(m_rt.ReportFile(), this);
    }
    if (accepted) {
        RebuildCurrentPage();
        But1Click();
    }
    // The page is refitted even when page setup was cancelled.
    ZoomToFit();
}

// Skipped while busy, when there is no detail line (index 0), while a SetData preview runs, or
// with no report file. The widths of the shown page's table, from the detail line up to
// LinesBeforeFooter, are written to the report file, and the pages are then rebuilt so they show
// the new widths.
void TPreviewForm::ColumnWidthFeedback() {
    const int detail = m_rt.DetailLineIndex();
    if (m_busy || detail == 0 || PreviewFromSetDataRunning() || m_rt.ReportFile().isEmpty())
        return;
    const TReportTable& page = ReportControl1->Table();
    QString error;
    if (!ApplyColumnWidths(m_rt.ReportFile(), CaptureColumnWidths(page, detail, page.LinesBeforeFooter),
                           FirstSumAllLine(), &error)) {
        platform::showInfo(this, error);
        return;
    }
    RebuildCurrentPage();
}

void TPreviewForm::EditVltkClick() {
    if (m_busy)
        return;
    {
        // As in PageSetupClick, the scope ends before the rebuild so the rebuild is not turned
        // away.
        BusyScope busy(m_busy);
        // The picker shows this report's variables.
        PickerVarNames() = m_rt.GetVarNames();
        PickerVarValues() = m_rt.GetVarValues();
        designer::DesignTemplate(m_rt.ReportFile(), this);
    }
    RebuildCurrentPage();
    But1Click();
    ZoomToFit();
}

void TPreviewForm::PrintBtnClick() {
    if (m_busy)
        return;
    // Printing may run event loops; m_busy stops other commands starting inside it, and abort is
    // enabled only for its length.
    BusyScope busy(m_busy);
    SpeedButton2->setEnabled(true);
    m_rt.PrintReport(false);
    SpeedButton2->setEnabled(false);
}

// ---------------------------------------------------------------------------

void SetPreviewTestHook(std::function<void(TPreviewForm&)> hook) {
    // An empty function turns the hook off.
    previewTestHook() = std::move(hook);
}

namespace {

// Maximised and modal; the size is set as well for desktops without a
// window manager to honour the state.
void runMaximised(TPreviewForm& form) {
    // With no screen the window keeps its size and is only asked to maximise.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (const auto& hook = previewTestHook()) {
        // A zero timer fires once exec's loop runs. The hook is copied, so replacing the global
        // meanwhile does not change this run, and the form reference holds because exec blocks in
        // this frame.
        QTimer::singleShot(0, &form, [&form, hook] {
            hook(form);
            form.reject();
        });
    }
    form.exec();
}

}  // namespace

// Until this runs, the runtime's hooks keep whatever they held before; each assignment replaces
// the earlier one.
void InstallReportWindows() {
    RuntimeHooks& hooks = ReportRuntimeHooks();
    hooks.CheckPrinter = [](TReportRunTime&) { return CheckPrinter(); };
    hooks.PrintPages = [](TReportRunTime& rt, bool direct) { PrintPages(rt, direct); };
    // SetPageCount runs before exec, so the first page is loaded and the buttons are set before
    // the window shows.
    hooks.ShowPreview = [](TReportRunTime& rt, bool mode) {
        TPreviewForm form(rt, QApplication::activeWindow());
        form.SetPreviewMode(mode);
        form.SetPageCount(rt.PageCount());
        runMaximised(form);
    };
    // Opened from the SetData lines the window only shows the pages; page
    // setup and printing stay with the preview of PreviewReport.
    hooks.ShowSetDataPreview = [](TReportRunTime& rt) {
        // With no parent, unlike ShowPreview, this window is not tied to the active window.
        TPreviewForm form(rt);
        form.SpeedButton1->setEnabled(false);
        form.PrintBtn->setEnabled(false);
        form.SetPageCount(rt.PageCount());
        form.SetPreviewMode(true);
        runMaximised(form);
    };
    designer::InstallDesigner();
    InstallProgressWindow();
}

}  // namespace report
