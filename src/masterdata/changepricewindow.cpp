/*
 * Builds and runs the price-change log dialog: a read-only seven-column grid under a toolbar of
 * clear, export and exit. Row 0 holds the captions, and column 0 holds row numbers. Column 1 holds
 * each entry's key and stays at width 0, except while exporting. The log is loaded whenever the
 * program shows the dialog, and again after clearing.
 */
#include "masterdata/changepricewindow.h"

#include "core/commandbutton.h"
#include "core/gridexport.h"
#include "masterdata/guarded.h"
#include "masterdata/materialrules.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

TfrmChangePrice::TfrmChangePrice(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("原材料价格变更记录表"));

    sbdelbill = core::commandButton(this, "sbdelbill", QStringLiteral("清空"), QStringLiteral("清空价格变更记录"),
                                    QStyle::SP_TrashIcon);
    sbexcel = core::commandButton(this, "sbexcel", QStringLiteral("导出"), QStringLiteral("导出EXCEL"),
                                  QStyle::SP_DialogSaveButton);
    sbexit = core::commandButton(this, "sbexit", QStringLiteral("退出"), QString(), QStyle::SP_DialogCloseButton);

    m_grid = new platform::GridModel(this);
    m_grid->setEditable(false);
    m_grid->setColCount(7);
    // At least one data row is kept below the caption row even when the log is empty.
    m_grid->setRowCount(2);
    m_grid->setCaptions({QStringLiteral("FINTERID"), QStringLiteral("变更时间"), QStringLiteral("材料名称"),
                         QStringLiteral("变更前价格"), QStringLiteral("变更后价格"), QStringLiteral("操作用户")});
    // Only row 0, the caption row, is centred here.
    for (int c = 0; c < 7; ++c)
        m_grid->setCellAlignment(c, 0, platform::GridAlign::Center);
    m_grid->setColAlignment(4, platform::GridAlign::Right);
    m_grid->setColAlignment(5, platform::GridAlign::Right);
    advgrid = new platform::GridView(m_grid, this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setRowSelect(true);
    // The selected row's text is drawn in red.
    QPalette p = advgrid->table()->palette();
    p.setColor(QPalette::HighlightedText, Qt::red);
    advgrid->table()->setPalette(p);

    auto* tools = new QHBoxLayout;
    tools->addWidget(sbdelbill);
    tools->addWidget(sbexcel);
    tools->addStretch();
    tools->addWidget(sbexit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(tools);
    layout->addWidget(advgrid, 1);
    setFixedSize(495, 422);

    connect(sbdelbill, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbdelbillClick(); }); });
    connect(sbexcel, &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(sbexit, &QToolButton::clicked, this, &QDialog::accept);
}

void TfrmChangePrice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events that come from the window system, such as restoring after a minimise, are
    // skipped. The log is reloaded only when the program itself shows the dialog.
    if (!event->spontaneous())
        guarded(this, [this] { LoadChangeLog(); });
}

void TfrmChangePrice::LoadChangeLog() {
    const QList<QStringList> rows = changeLogRows();
    m_grid->beginUpdate();
    // The old data rows are cleared before resizing. For example, an empty log gives max(2, 1) = 2
    // rows, and five entries give 6.
    m_grid->clearRows(1, m_grid->gridRowCount() - 1);
    m_grid->setRowCount(std::max<int>(2, int(rows.size()) + 1));
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        cells << (QStringList{QString::number(i + 1)} + rows.at(i));
    m_grid->setRows(1, cells);
    m_grid->endUpdate();
    advgrid->autoSizeColumns();
    // autoSizeColumns would widen the key column again, so its width is set back to 0 afterwards.
    m_grid->setColWidth(1, 0);
}

void TfrmChangePrice::sbdelbillClick() {
    if (!platform::askYesNo(this, QStringLiteral("确实要清除所有的原材料价格变更记录吗？")))
        return;
    clearChangeLog();
    LoadChangeLog();
}

void TfrmChangePrice::sbexcelClick() {
    // The key column goes into the workbook, narrow.
    m_grid->setColWidth(1, 5);
    sbexcel->setEnabled(false);
    advgrid->setEnabled(false);
    guarded(this, [this] {
        core::ExportGridToExcel(*m_grid, core::TSAVEGRID{QString(), QStringLiteral("材料价格变更记录")}, this);
    });
    m_grid->setColWidth(1, 0);
    sbexcel->setEnabled(true);
    advgrid->setEnabled(true);
}

}  // namespace masterdata
