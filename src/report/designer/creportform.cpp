/*
 * Runs the template designer window. The constructor builds the small dialogs, the menus and tool
 * bars, and a scroll area holding the report control, then connects the control's signals to the
 * tool-bar display, the popup menu and the saved flag. TableSaved is the state the file commands
 * share: edits clear it, opening, saving and closing set it, and maybeSave consults it before the
 * table is replaced or the window left. Every zoom change goes through ApplyZoom, which clamps
 * ViewZoom, rescales the control and places the page with ScrollBox1Resize.
 */
#include "report/designer/creportform.h"

#include "report/designer/designerdialogs.h"
#include "report/designer/designermessages.h"
#include "report/designer/designfiles.h"
#include "report/designer/recentfiles.h"
#include "report/designer/varfieldlist.h"
#include "report/papersettings.h"
#include "report/printing.h"
#include "report/reportcontrol.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report::designer {

namespace {

const QString kNoFileCaption = QStringLiteral("[无文件名] ");

// One hook serves every designer window; it lives in a function-local static, created on first
// use.
TCreportForm::DialogHook& dialogHook() {
    static TCreportForm::DialogHook hook;
    return hook;
}

}  // namespace

void TCreportForm::SetDialogHook(DialogHook hook) { dialogHook() = std::move(hook); }

// With a hook set, exec() is never called and the hook's result stands for OK; without one, the
// dialog runs modally.
bool TCreportForm::runDialog(QDialog& dialog) {
    if (dialogHook())
        return dialogHook()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

TCreportForm::TCreportForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kNoFileCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setFont(QFont(QStringLiteral("宋体"), 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1024, 740);

    NewTableDialog = new TfrmNewTable(this);
    BorderForm = new TBorderForm(this);
    DiagonalForm = new TDiagonalForm(this);
    ColorForm = new TColorForm(this);
    VSplitForm = new TVSplitForm(this);
    MarginkForm = new TMarginkForm(this);
    VarFieldList = new TfrmVarFieldList(this);

    // buildMenus and buildToolbars create m_menuBar, Panel3 and Panel4, so they must run before
    // the layout takes them. The canvas gets stretch 1 and takes all spare height.
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    buildMenus();
    buildToolbars();
    all->setMenuBar(m_menuBar);
    all->addWidget(Panel3);
    all->addWidget(Panel4);
    all->addWidget(buildCanvas(), 1);
    auto* status = new QStatusBar(this);
    status->setAutoFillBackground(true);
    status->setPalette(QApplication::palette());
    m_status = new QLabel(QStringLiteral("Torvik模板编辑器"), status);
    status->addWidget(m_status);
    all->addWidget(status);

    // These connections need ReportControl1, which buildCanvas created above.
    connect(ReportControl1, &TReportControl::selectionFinished, this, &TCreportForm::ShowCellSettings);
    connect(ReportControl1, &TReportControl::contextMenuWanted, this,
            [this](const QPoint& at) { PopupMenu1->popup(at); });
    connect(ReportControl1, &TReportControl::tableChanged, this, [this] { TableSaved = false; });
    // Esc on an in-place edit gives back the table as it was, saved or not.
    connect(ReportControl1, &TReportControl::editorOpened, this, [this] { m_savedBeforeEdit = TableSaved; });
    connect(ReportControl1, &TReportControl::editCancelled, this, [this] { TableSaved = m_savedBeforeEdit; });
    // A press at another zoom returned the control to 100.
    connect(ReportControl1, &TReportControl::mouseReleased, this, [this] {
        // Only when the control is at 100 while the window still holds another zoom is ViewZoom
        // reset and the page placed again.
        if (ReportControl1->Zoom() == 100 && ViewZoom != 100) {
            ViewZoom = 100;
            ScrollBox1Resize();
        }
    });

    ViewZoom = 100;
    // The page size is computed before ApplyZoom, so the first placement uses it.
    ReportControl1->CalcPageSize();
    ApplyZoom();
}

TCreportForm::~TCreportForm() = default;

QWidget* TCreportForm::buildCanvas() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    m_canvas = new QWidget;
    m_canvas->setAutoFillBackground(true);
    QPalette pal = m_canvas->palette();
    pal.setColor(QPalette::Window, QColor(64, 128, 128));
    m_canvas->setPalette(pal);
    ScrollBox1->setPalette(pal);
    // The control is a child of m_canvas, so ScrollBox1Resize can move it freely inside a canvas
    // larger than itself.
    ReportControl1 = new TReportControl(m_canvas);
    ReportControl1->SetCreportEdit(true);
    ScrollBox1->setWidget(m_canvas);
    // The page is placed again whenever the scroll box changes size, which
    // happens after the window's own resize has been handled.
    ScrollBox1->viewport()->installEventFilter(this);
    return ScrollBox1;
}

// --- zoom and placing -----------------------------------------------------------------

int TCreportForm::FitZoom(const QSize& window, const QSize& page) {
    // fit gives 100 when the page fits or has no extent, otherwise the truncated percentage: 580
    // pixels of room for a 1000-pixel page gives 58.
    auto fit = [](long long room, long long extent) -> long long {
        if (extent <= 0 || room >= extent)
            return 100;
        return (long long)std::trunc(double(room) / double(extent) * 100);
    };
    // The smaller fit wins. For a 1024 by 740 window and an 800 by 1000 page, width gives 100 and
    // height gives 58, so 58 goes to ClampZoom.
    return ClampZoom(std::min(fit(window.height() - 160LL, page.height()), fit(window.width() - 171LL, page.width())));
}

void TCreportForm::ApplyZoom() {
    ViewZoom = ClampZoom(ViewZoom);
    // The control is hidden while it is rescaled and moved, then shown again.
    ReportControl1->hide();
    ReportControl1->SetScale(ViewZoom);
    ScrollBox1Resize();
    ReportControl1->show();
}

void TCreportForm::ScrollBox1Resize() {
    const int cw = ScrollBox1->viewport()->width();
    const int w = ReportControl1->width();
    const int h = ReportControl1->height();
    // When the control plus 20 is narrower than the dialog, it is centred in the viewport, at
    // least 5 from the left; otherwise it sits at 30. For a 1000-wide viewport and a 600-wide
    // control, left is (1000 - 620) / 2 = 190.
    const int left = w + 20 < width() ? std::max((cw - w - 20) / 2, 5) : 30;
    // 150 pixels of dialog height are taken off before halving: a 740-high dialog and a 400-high
    // control give a = 95 and top = 100. A non-positive a gives 5.
    const int a = (height() - h - 150) / 2;
    const int top = a > 0 ? a + 5 : 5;
    ReportControl1->move(left, top);
    // The canvas is never smaller than the viewport and grows to leave 30 pixels right of the
    // control and 10 below it, so scrolling reaches past its edges.
    m_canvas->resize(std::max(cw, left + w + 30), std::max(ScrollBox1->viewport()->height(), top + h + 10));
}

bool TCreportForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's resizes are acted on; every event still passes on to QDialog.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        ScrollBox1Resize();
    return QDialog::eventFilter(watched, event);
}

void TCreportForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each window resize refits the zoom, replacing any zoom set with the buttons.
    ViewZoom = FitZoom(size(), QSize(PageSizeCache().Width, PageSizeCache().Height));
    ApplyZoom();
}

void TCreportForm::SpeedButton8Click() {
    ReportControl1->CloseEditor();
    ViewZoom = FitZoom(size(), QSize(PageSizeCache().Width, PageSizeCache().Height));
    ApplyZoom();
}

void TCreportForm::SpeedButton12Click() {
    ReportControl1->CloseEditor();
    // ApplyZoom clamps ViewZoom, so repeated clicks stop at the limit.
    ViewZoom += 10;
    ApplyZoom();
}

void TCreportForm::SpeedButton15Click() {
    ReportControl1->CloseEditor();
    ViewZoom -= 10;   // held at the control's lowest zoom
    ApplyZoom();
}

// --- files -----------------------------------------------------------------------------

void TCreportForm::setFile(const QString& fileName) {
    CurrentFile = fileName;
    setWindowTitle(fileName.isEmpty() ? kNoFileCaption : fileName);
}

bool TCreportForm::maybeSave() {
    if (TableSaved)
        return true;
    // Yes saves and returns whether the save happened; No lets the caller discard the changes; any
    // other answer cancels.
    switch (AskSave(this)) {
    case QMessageBox::Yes: return N29Click();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void TCreportForm::FileOpenClick() {
    if (!maybeSave())
        return;
    const QString file = ChooseOpenFile(this);
    if (!file.isEmpty())
        FileOpen1(file);
}

bool TCreportForm::FileOpen1(const QString& fileName) {
    // PendingFile holds the name only while the load runs and is cleared on both outcomes.
    PendingFile = DesignerFileFor(fileName);
    QString error;
    if (!ReportControl1->LoadFromFile(PendingFile, &error)) {
        PendingFile.clear();
        Warn(this, error);
        return false;
    }
    setFile(PendingFile);
    RecentFiles().Update(PendingFile);
    PendingFile.clear();
    // The table is now what the file holds.
    TableSaved = true;
    // A loaded file is shown at 100 percent, not fitted to the window.
    ViewZoom = 100;
    ApplyZoom();
    return true;
}

void TCreportForm::FileCloseClick() {
    // A saved table still asks for confirmation; an unsaved one goes through the save question
    // instead.
    if (TableSaved ? !ConfirmOk(this, kCloseFileQuestion) : !maybeSave())
        return;
    ReportControl1->Editor().ForgetLastSelectedCell();
    ReportControl1->CloseEditor();
    ReportControl1->ClearTable();
    PageSizeCache().Width = 0;
    ReportControl1->CalcPageSize();
    setFile(QString());
    PendingFile.clear();
    TableSaved = true;
    ApplyZoom();
}

bool TCreportForm::N29Click() {
    ReportControl1->CloseEditor();
    QString file = CurrentFile;
    // With no current file this acts as save-as; cancelling the name dialog returns false and
    // leaves TableSaved as it was.
    if (file.isEmpty()) {
        file = ChooseSaveFile(this, QString());
        if (file.isEmpty())
            return false;
    }
    QString error;
    if (!ReportControl1->SaveToFile(file, &error)) {
        Warn(this, error);
        return false;
    }
    RecentFiles().Update(file);
    setFile(file);
    TableSaved = true;
    return true;
}

void TCreportForm::FileSaveClick() {
    ReportControl1->CloseEditor();
    // Always asks for a name, starting from CurrentFile; on success, the window title and the
    // recent list take the new name.
    const QString file = ChooseSaveFile(this, CurrentFile);
    if (file.isEmpty())
        return;
    QString error;
    if (!ReportControl1->SaveToFile(file, &error)) {
        Warn(this, error);
        return;
    }
    setFile(file);
    RecentFiles().Update(file);
}

void TCreportForm::T1Click() {
    file1->clear();
    const QStringList entries = RecentFiles().MenuEntries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = entries[i];
        // Numbering from 1 makes each entry's digit its mnemonic. The path is captured by value,
        // so the action keeps it after entries is gone.
        file1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this, [this, path] {
            if (maybeSave())
                FileOpen1(path);
        });
    }
}

void TCreportForm::MarginSettingClick() {
    const MarginsMm m = ReportControl1->GetMargin();
    MarginkForm->LeftMargin->setValue(m.left);
    MarginkForm->TopMargin->setValue(m.top);
    MarginkForm->RightMargin->setValue(m.right);
    MarginkForm->BottomMargin->setValue(m.bottom);
    MarginkForm->edDataLine->setValue(ReportControl1->RowsPerPage());
    // The dialog is filled from the control each time; cancelling returns before anything is
    // written back.
    if (!runDialog(*MarginkForm))
        return;
    ReportControl1->SetMargin(MarginkForm->LeftMargin->value(), MarginkForm->TopMargin->value(),
                              MarginkForm->RightMargin->value(), MarginkForm->BottomMargin->value());
    ReportControl1->SetRowsPerPage(MarginkForm->edDataLine->value());
    // New margins or rows per page are unsaved changes; the page size is recomputed before the
    // page is zoomed again.
    TableSaved = false;
    PageSizeCache().Width = 0;
    ReportControl1->CalcPageSize();
    ApplyZoom();
}

void TCreportForm::PrintItClick() {
    if (NoPrinter()) {
        Warn(this, kNoPrinterMessage);
        return;
    }
    ReportControl1->CloseEditor();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    // A PDF file name set in PrintOutput() is written without showing any dialog.
    if (!PrintOutput().pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintOutput().pdfFile);
    } else if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Without a printer the page goes into a file, and only into one the
        // user has chosen in the print dialog (its file output is offered
        // under the template's name; an existing file is asked about there).
        printer.setOutputFileName(DefaultPdfFileName(CurrentFile.isEmpty() ? QStringLiteral("report.vlt") : CurrentFile));
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        // A cancelled dialog, or one left with no file name, prints nothing.
        if (!runDialog(dialog) || printer.outputFileName().isEmpty())
            return;
    }
    if (!ReportControl1->PrintDirect(printer))
        Warn(this, QStringLiteral("打印失败"));
}

void TCreportForm::reject() {
    // The editor is closed before the save question; the window stays open when maybeSave returns
    // false.
    ReportControl1->CloseEditor();
    if (maybeSave())
        QDialog::reject();
}

}  // namespace report::designer
