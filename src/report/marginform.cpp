/*
 * Builds the report-properties dialog for one template file and moves its values to and from that
 * file. A hidden TReportControl is the only reader and writer of the file. FormActivate loads the
 * template into it and copies margins and rows per page into the spin boxes. BitBtn1Click copies
 * them back, saves the file and empties the control. The paper button changes only the app-wide
 * current paper, which reaches the file through that save. ShowReportProperties runs the steps in
 * the order they need: construct, FormActivate (the dialog is never shown if loading fails), then
 * exec.
 */
#include "report/marginform.h"

#include "platform/messages.h"
#include "report/printing.h"
#include "report/reportcontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <limits>

namespace report {

PaperSetting PaperOfLayout(const QPageLayout& layout) {
    PaperSetting paper;
    const QPageSize size = layout.pageSize();
    // Any Qt size without a case here gets number 256 and depends only on the millimetre width and
    // length below.
    switch (size.id()) {
    case QPageSize::Letter: paper.PaperSize = 1; break;
    case QPageSize::Legal: paper.PaperSize = 5; break;
    case QPageSize::Executive: paper.PaperSize = 7; break;
    case QPageSize::A3: paper.PaperSize = 8; break;
    case QPageSize::A4: paper.PaperSize = 9; break;
    case QPageSize::A5: paper.PaperSize = 11; break;
    case QPageSize::JisB4: paper.PaperSize = 12; break;
    case QPageSize::JisB5: paper.PaperSize = 13; break;
    default: paper.PaperSize = 256; break;  // user-defined size
    }
    // The width and length are the page size's own portrait values, read in millimetres and stored
    // in tenths: A4 gives 210 × 297 mm, so PaperWidth 2100 and PaperLength 2970. Landscape changes
    // only Orientation, to 2.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    paper.PaperWidth = std::int32_t(std::lround(mm.width() * 10));
    paper.PaperLength = std::int32_t(std::lround(mm.height() * 10));
    paper.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    return paper;
}

QSpinBox* unlimitedSpin(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    // The range is half of int's either way, about ±1.07 billion, so negative values are accepted
    // too.
    s->setRange(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
    return s;
}

int addMarginRows(QGridLayout* grid, QWidget* parent, QSpinBox*& top, QSpinBox*& bottom, QSpinBox*& left,
                  QSpinBox*& right) {
    // Each label is paired with the address of the caller's pointer, so the loop both creates the
    // spin box and stores it in top, bottom, left or right. Rows come out 0 to 3, and the returned
    // 4 is the next free row.
    const std::pair<const char*, QSpinBox**> fields[] = {
        {"上边距:", &top}, {"下边距:", &bottom}, {"左边距:", &left}, {"右边距:", &right}};
    int row = 0;
    for (auto [label, spin] : fields) {
        *spin = unlimitedSpin(parent);
        grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
        grid->addWidget(*spin, row++, 1);
    }
    return row;
}

bool AskPaperSetting(QWidget* parent) {
    // The printer goes through ConfigurePrinter before the page-setup dialog sees it. On cancel
    // the current paper stays as it was.
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetCurrentPaper(PaperOfLayout(printer.pageLayout()));
    return true;
}

TMarginForm::TMarginForm(const QString& fileName, QWidget* parent) : QDialog(parent), m_fileName(fileName) {
    setWindowTitle(QStringLiteral("报表属性设置"));
    resize(281, 224);

    auto* left = new QVBoxLayout;
    auto* rowsLine = new QHBoxLayout;
    rowsLine->addWidget(new QLabel(QStringLiteral("每页打印行数:"), this));
    edDataLine = unlimitedSpin(this);
    rowsLine->addWidget(edDataLine);
    left->addLayout(rowsLine);

    auto* group = new QGroupBox(QStringLiteral("输入参数"), this);
    auto* grid = new QGridLayout(group);
    const int paperRow = addMarginRows(grid, group, TopMargin, BottomMargin, LeftMargin, RightMargin);
    grid->addWidget(new QLabel(QStringLiteral("打印纸:"), group), paperRow, 0);
    auto* paperButton = new QPushButton(QStringLiteral("打印纸"), group);
    grid->addWidget(paperButton, paperRow, 1);
    left->addWidget(group);

    auto* right = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    right->addWidget(ok);
    right->addWidget(cancel);
    right->addWidget(new QLabel(QStringLiteral("单位:毫米"), this));
    right->addStretch();
    // The file label and the control are hidden; the control only loads and saves the template.
    m_fileLabel = new QLabel(fileName, this);
    m_fileLabel->hide();
    ReportControl1 = new TReportControl(this);
    ReportControl1->hide();

    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(right);

    // OK closes the dialog only when the save succeeded. After a failure the dialog stays open
    // with the values still in the fields.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (BitBtn1Click())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        BitBtn2Click();
        reject();
    });
    connect(paperButton, &QPushButton::clicked, this, [this] { sbPrintSettingClick(); });
}

bool TMarginForm::FormActivate() {
    m_accepted = false;
    QString error;
    if (!ReportControl1->LoadFromFile(m_fileName, &error)) {
        platform::showInfo(this, error);
        return false;
    }
    const MarginsMm m = ReportControl1->GetMargin();
    LeftMargin->setValue(m.left);
    TopMargin->setValue(m.top);
    RightMargin->setValue(m.right);
    BottomMargin->setValue(m.bottom);
    edDataLine->setValue(ReportControl1->RowsPerPage());
    return true;
}

bool TMarginForm::BitBtn1Click() {
    // Width 0 marks the shared page-size cache as holding no size before CalcPageSize runs, so a
    // size cached for an earlier paper is not what it starts from.
    PageSizeCache().Width = 0;
    ReportControl1->CalcPageSize();
    ReportControl1->SetMargin(LeftMargin->value(), TopMargin->value(), RightMargin->value(), BottomMargin->value());
    ReportControl1->SetRowsPerPage(edDataLine->value());
    QString error;
    if (!ReportControl1->SaveToFile(m_fileName, &error)) {
        platform::showInfo(this, error);
        m_accepted = false;
        return false;
    }
    // The control's table is cleared only after a successful save; a failed save keeps it loaded
    // for another try.
    ReportControl1->ClearTable();
    m_accepted = true;
    return true;
}

void TMarginForm::BitBtn2Click() {
    m_accepted = false;
}

void TMarginForm::sbPrintSettingClick() {
    // Here the flag only mirrors the page setup's outcome. What ShowReportProperties returns is
    // settled later by OK or Cancel, which set the flag again.
    m_accepted = AskPaperSetting(this);
}

bool ShowReportProperties(const QString& fileName, QWidget* parent) {
    TMarginForm form(fileName, parent);
    if (!form.FormActivate())
        return false;
    // Closing through the frame counts as cancel: only "确定" saves the file.
    return form.exec() == QDialog::Accepted && form.Accepted();
}

}  // namespace report
