/*
 * A dialog that imports cable specifications from an XLS workbook into the current class. The user
 * chooses a file, the sheet names are read, and the chosen sheet's used range is loaded into a
 * grid. The user can delete rows and columns, then every row is checked and imported in one pass.
 * Workbook reads go through the platform reader with a poll callback that keeps the event loop
 * running and offers a cancel button. Each button command runs through guarded, so a thrown error
 * ends in the error box. ClassId and ClassTitle are read when the dialog is shown and when it
 * imports.
 */
#include "masterdata/importdialog.h"

#include "masterdata/guarded.h"
#include "masterdata/productimport.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "platform/xlsreader.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace masterdata {

namespace {

// When an asker is set, askForWorkbook calls it instead of opening the file dialog.
ImportFileAsker& fileAsker() {
    static ImportFileAsker asker;
    return asker;
}

QString askForWorkbook(QWidget* parent) {
    // An empty asker tests false and falls through to the file dialog.
    if (const ImportFileAsker& ask = fileAsker())
        return ask(parent);
    // The name filter matches without regard to letter case on this platform too.
    QFileDialog dialog(parent, QString(), QString(), QStringLiteral("EXCEL文件 (*.XLS *.xls)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    // A cancel or an empty selection returns empty text, which sbselectexcelClick takes as no
    // change.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The hourglass while a workbook is read; restored on every way out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// While a workbook is read in its own process, the window's events go on and
// a small window (shown when the read takes a moment) lets the user stop it.
class ReadingWindow {
public:
    // A range of 0 to 0 makes the progress dialog a busy indicator. Auto reset and auto close are
    // off, so the window stays until it is destroyed, and it appears only after 300 ms.
    explicit ReadingWindow(QWidget* parent)
        : m_window(QStringLiteral("正在读取EXCEL文件，请稍候……"), QStringLiteral("取消"), 0, 0, parent) {
        m_window.setObjectName(QStringLiteral("xlsReading"));
        m_window.setWindowTitle(QStringLiteral("提示"));
        m_window.setWindowModality(Qt::WindowModal);  // once shown, the dialog takes no input
        m_window.setAutoReset(false);
        m_window.setAutoClose(false);
        m_window.setMinimumDuration(300);
        m_window.setValue(0);  // starts the clock of the minimum duration
    }
    // The closure captures this, so it must not outlive the window; callers scope both in one
    // block. Returning false asks the reader to stop, which it reports as Canceled.
    platform::XlsReadPoll poll() {
        return [this] {
            // Until the window shows, the user's clicks and keys wait, so that
            // a second click in the dialog cannot start another read.
            QCoreApplication::processEvents(
                m_window.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 30);
            return !m_window.wasCanceled();
        };
    }

private:
    QProgressDialog m_window;
};

QToolButton* textButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Without auto-default, Enter in the dialog does not press an import button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void setImportFileAsker(ImportFileAsker asker) {
    fileAsker() = std::move(asker);
}

TfrmImport::TfrmImport(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("导入电缆规格"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    resize(789, 534);

    pMODEL = new QLabel(this);
    pMODEL->setObjectName(QStringLiteral("pMODEL"));
    QFont bold = pMODEL->font();
    bold.setBold(true);
    pMODEL->setFont(bold);
    pMODEL->setFrameShape(QFrame::StyledPanel);

    sbselectexcel = textButton(this, "sbselectexcel", QStringLiteral("选择EXCEL文件"),
                               QStringLiteral("选择需要导入的EXCEL文件"));
    edexcelname = new QLineEdit(this);
    edexcelname->setObjectName(QStringLiteral("edexcelname"));
    edexcelname->setReadOnly(true);
    edexcelname->installEventFilter(this);  // a double-click chooses a file
    cbsheetname = new QComboBox(this);
    cbsheetname->setObjectName(QStringLiteral("cbsheetname"));
    cbsheetname->setToolTip(QStringLiteral("选择需要导入的EXCEL工作表"));
    cbsheetname->setMinimumWidth(120);
    btnImportToAdvGrid = pushButton(this, "btnImportToAdvGrid", QStringLiteral("导入到表格"),
                                    QStringLiteral("导入到下面的表格中，准备整理"));
    btnImportToDataBase = pushButton(this, "btnImportToDataBase", QStringLiteral("数据导入"),
                                     QStringLiteral("表格整理好后，导入到数据库"));
    // Stays off until a sheet has been loaded successfully.
    btnImportToDataBase->setEnabled(false);
    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(sbselectexcel);
    fileLine->addWidget(edexcelname, 1);
    fileLine->addWidget(new QLabel(QStringLiteral("工作表:"), this));
    fileLine->addWidget(cbsheetname);
    fileLine->addWidget(btnImportToAdvGrid);
    fileLine->addWidget(btnImportToDataBase);

    sbdeleterow = textButton(this, "sbdeleterow", QStringLiteral("删除选中行"));
    sbdeletecol = textButton(this, "sbdeletecol", QStringLiteral("删除选中列"));
    auto* tidyLine = new QHBoxLayout;
    tidyLine->addWidget(new QLabel(QStringLiteral("表格处理:"), this));
    tidyLine->addWidget(sbdeleterow);
    tidyLine->addWidget(sbdeletecol);
    tidyLine->addSpacing(12);
    tidyLine->addWidget(new QLabel(QStringLiteral("EXCEL数据格式为：产品名称 | 型号 | 规格 | 计量单位"), this));
    tidyLine->addStretch();

    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    m_grid->setColCount(5);
    m_grid->setRowCount(2);
    // Captions are set again after each load.
    setImportCaptions(*m_grid);
    m_grid->setColAlignment(0, platform::GridAlign::Center);
    m_grid->setColWidth(0, 35);
    // Column 0 is kept centred and 35 wide; this is restored after each autosize.
    advgrid = new platform::GridView(m_grid, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(false);

    auto* legend = new QLabel(QStringLiteral("错误: 1、如果某行显示蓝色: 该产品已经存在。"), this);

    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    PB = new QProgressBar(SB);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setFixedWidth(650);
    SB->addWidget(PB);
    // Hidden until an import reports progress.
    PB->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(pMODEL);
    layout->addLayout(fileLine);
    layout->addLayout(tidyLine);
    layout->addWidget(advgrid, 1);
    layout->addWidget(legend);
    layout->addWidget(SB);

    // Each command goes through guarded, so an exception from a handler shows in the error box
    // instead of escaping the slot.
    connect(sbselectexcel, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbselectexcelClick(); }); });
    connect(btnImportToAdvGrid, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnImportToAdvGridClick(); }); });
    connect(btnImportToDataBase, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnImportToDataBaseClick(); }); });
    connect(sbdeleterow, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbdeleterowClick(); }); });
    connect(sbdeletecol, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbdeletecolClick(); }); });
}

void TfrmImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows raised by the window system, such as restoring from minimised, do not run FormShow
    // again; only shows the program asks for do.
    if (!event->spontaneous())
        FormShow();
}

bool TfrmImport::eventFilter(QObject* watched, QEvent* event) {
    // The read-only name field acts as the select button on a double-click; returning true
    // consumes the event.
    if (watched == edexcelname && event->type() == QEvent::MouseButtonDblClick) {
        sbselectexcel->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmImport::FormShow() {
    pMODEL->setText(QStringLiteral("  当前分类:") + ClassTitle);
    PB->hide();
}

void TfrmImport::sbselectexcelClick() {
    const QString fileName = askForWorkbook(this);
    if (fileName.isEmpty())
        return;
    edexcelname->setText(fileName);
    // Sheets are cleared before any check. A name that is not a workbook leaves the combo empty,
    // so the next load asks for a file again.
    cbsheetname->clear();
    if (!isXlsFileName(fileName))
        return;  // not read as a workbook: the load asks for a file again
    std::optional<QStringList> names;
    platform::XlsReadError why;
    {
        WaitCursor wait;
        ReadingWindow reading(this);
        names = platform::ReadXlsSheetNames(fileName, &why, reading.poll());
    }
    if (!names) {
        if (why.kind == platform::XlsRefusal::Canceled)
            return;
        // The reader's own reason goes to the program's error box.
        throw std::runtime_error(why.text.toStdString());
    }
    cbsheetname->addItems(*names);
    if (cbsheetname->count() > 0)
        cbsheetname->setCurrentIndex(0);
}

void TfrmImport::btnImportToAdvGridClick() {
    const QString fileName = edexcelname->text();
    const QString sheet = cbsheetname->currentText();
    // With no file or no sheet, the user is told and asked for a file again; any throw from that
    // passes to guarded.
    if (fileName.trimmed().isEmpty() || sheet.trimmed().isEmpty()) {
        platform::showInfo(this, kChooseWorkbookMessage);
        sbselectexcelClick();
        return;
    }
    std::optional<QList<QStringList>> range;
    platform::XlsReadError why;
    {
        WaitCursor wait;
        // Both buttons stay off during the read so another load or import cannot start. The import
        // button is enabled again only after a successful load.
        btnImportToDataBase->setEnabled(false);
        btnImportToAdvGrid->setEnabled(false);
        {
            ReadingWindow reading(this);
            range = platform::ReadXlsUsedRange(fileName, sheet, &why, reading.poll());
        }
        if (range) {
            loadRangeIntoGrid(*m_grid, *range);
            TidyImportGrid(*m_grid);
            // Autosizing changes column 0's width, so its alignment and width are set back
            // afterwards.
            m_grid->setColAlignment(0, platform::GridAlign::Center);
            advgrid->autoSizeColumns(64);
            m_grid->setColWidth(0, 35);
        }
        btnImportToAdvGrid->setEnabled(true);
    }
    setImportCaptions(*m_grid);
    if (!range) {
        // The grid keeps what it showed; the import stays off until a load succeeds.
        if (why.kind == platform::XlsRefusal::TooLarge)
            platform::showInfo(this, why.text);
        else if (why.kind != platform::XlsRefusal::Canceled)
            platform::showInfo(this, kLoadFailedMessage);
        return;
    }
    btnImportToDataBase->setEnabled(true);
}

void TfrmImport::sbdeleterowClick() {
    const auto [from, to] = advgrid->selectedRowRange();
    QSet<int> rows;
    // The loop stops at the first index that is not above 0, so row 0 is never collected.
    for (int r = from; r <= to && r > 0; ++r)
        rows.insert(r);
    deleteImportRows(*m_grid, rows);
}

void TfrmImport::sbdeletecolClick() {
    const auto [from, to] = advgrid->selectedColRange();
    QSet<int> cols;
    // Unlike rows, column 0 can be deleted.
    for (int c = from; c <= to && c >= 0; ++c)
        cols.insert(c);
    deleteImportColumns(*m_grid, cols);
}

void TfrmImport::showProgress(int minimum, int maximum, int position) {
    // The maximum is kept at least the minimum; for example, no data rows gives the range 1 to 1.
    PB->setRange(minimum, std::max(minimum, maximum));
    PB->setValue(position);
    PB->show();
    m_clock.start();
}

void TfrmImport::stepProgress(int position) {
    // Painted a few times a second; user input waits until the work is done,
    // so nothing else runs inside the import's transaction.
    if (m_clock.elapsed() < 100 && position < PB->maximum())
        return;
    m_clock.restart();
    PB->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmImport::btnImportToDataBaseClick() {
    btnImportToDataBase->setEnabled(false);
    const int rows = m_grid->lastDataRow();
    try {
        showProgress(1, rows, 1);
        // First pass: check every data row, with progress from 1 to the last data row.
        const std::vector<int> failed =
            checkImportRows(*m_grid, [this](int done) { stepProgress(done); });
        PB->hide();
        markImportRows(*m_grid, failed);
        // Failed rows stay marked in the grid, and the button is enabled again so the user can
        // tidy the grid and retry.
        if (!failed.empty()) {
            btnImportToDataBase->setEnabled(true);
            return;
        }
        // Second pass: the import itself, with progress over all grid rows. The returned count
        // goes into the success message.
        showProgress(0, m_grid->gridRowCount(), 0);
        const int count = importProducts(*m_grid, ClassId.toInt(), [this](int done) { stepProgress(done); });
        PB->hide();
        btnImportToDataBase->setEnabled(true);
        platform::showInfo(this, importSuccessMessage(ClassTitle, count));
    } catch (const std::exception& e) {
        // Nothing was written: the import runs in one transaction.
        PB->hide();
        btnImportToDataBase->setEnabled(true);
        // A SqlError's own message is preferred; any other exception's what() is decoded as local
        // 8-bit text.
        const auto* sql = dynamic_cast<const platform::SqlError*>(&e);
        platform::showInfo(this, kImportFailedMessage + QStringLiteral("\n\n") +
                                     (sql ? sql->message() : QString::fromLocal8Bit(e.what())));
    }
}

}  // namespace masterdata
