/*
 * A dialog that lists one grid key's column settings for editing and saves them back. Column 0
 * numbers the rows, column 1 holds the hidden, uneditable id, column 2 the caption and column 3
 * the width. Loading happens on each show the program issues, so TableName must be set before the
 * dialog is shown; saving reads every row back, checks it with CheckColumnSettings and writes it
 * with SaveColumnSettings.
 */
#include "core/gridsettingdialog.h"

#include "core/gridsettings.h"
#include "platform/database.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace core {

namespace {
constexpr int kIdCol = 1;
constexpr int kCaptionCol = 2;
constexpr int kWidthCol = 3;
}  // namespace

Tfrmgridsetting::Tfrmgridsetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("表格设置"));
    setFixedSize(291, 358);

    m_model = new platform::GridModel(this);
    m_model->setColCount(4);
    m_model->setRowCount(2);
    // The three captions start at column 1; column 0 has no caption.
    m_model->setCaptions({QStringLiteral("ID"), QStringLiteral("名称"), QStringLiteral("宽度")}, 1);
    for (int c = 0; c < 4; ++c)
        m_model->setCellAlignment(c, 0, platform::GridAlign::Center);
    m_model->setEditable(true);
    m_model->setColEditor(kIdCol, platform::GridEditor{platform::GridEditorKind::None, {}, 0});
    m_model->setColEditor(kCaptionCol, platform::GridEditor{platform::GridEditorKind::Edit, {}, 0});
    m_model->setColEditor(kWidthCol, platform::GridEditor{platform::GridEditorKind::Float, {}, 0});
    m_model->setColWidth(0, 30);
    m_model->setColWidth(kCaptionCol, 130);
    m_model->setColWidth(kWidthCol, 70);

    advgrid = new platform::GridView(m_model, this);
    advgrid->setDefaultRowHeight(21);
    // Widths are whole pixels, not below 0.
    connect(advgrid, &platform::GridView::cellValidate, this,
            [](int col, int, QString& text, bool& valid) {
                // An empty width passes this check; any other text must be a whole number of at
                // least 0, so '1.5' and '-3' are refused.
                if (col != kWidthCol || text.trimmed().isEmpty())
                    return;
                bool ok = false;
                const int w = text.trimmed().toInt(&ok);
                valid = ok && w >= 0;
            });

    btnsave = new QPushButton(QStringLiteral("保存(&Y)"), this);
    btncancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    connect(btnsave, &QPushButton::clicked, this, &Tfrmgridsetting::btnsaveClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnsave);
    buttons->addWidget(btncancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advgrid, 1);
    layout->addLayout(buttons);
}

void Tfrmgridsetting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised, and do not
    // reload, so edits in progress survive them.
    if (!event->spontaneous())
        LoadColumnSettings();
}

void Tfrmgridsetting::LoadColumnSettings() {
    // A zero width hides the id column, which is still read back when saving.
    m_model->setColWidth(kIdCol, 0);
    const QList<GridSettingRow> rows = core::LoadColumnSettings(TableName);
    m_model->beginUpdate();
    m_model->clearRows(1, m_model->gridRowCount() - 1);
    // One caption row, one row per setting and one empty last row: 4 settings give 6 rows.
    m_model->setRowCount(int(rows.size()) + 2);  // the grid ends with one empty row
    const QColor grey = platform::colorFromTColor(0xE7E7E7);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        m_model->setRowTexts(r, {QString::number(r), rows[i].id, rows[i].caption, rows[i].width});
        m_model->setCellColor(kIdCol, r, grey);
    }
    m_model->endUpdate();
}

void Tfrmgridsetting::btnsaveClick() {
    // An edit still open in a cell is committed first so that its text is read.
    advgrid->commitEdit();
    // The button stays disabled while saving and is enabled again on every way out of this method.
    btnsave->setEnabled(false);
    QList<GridSettingRow> rows;
    // All rows from 1 to the end are passed on, the empty last row included.
    for (int r = 1; r < m_model->gridRowCount(); ++r)
        rows << GridSettingRow{m_model->cell(kIdCol, r), m_model->cell(kCaptionCol, r),
                               m_model->cell(kWidthCol, r)};
    const QString problem = CheckColumnSettings(rows);
    if (!problem.isEmpty()) {
        platform::showInfo(this, problem);
        btnsave->setEnabled(true);
        return;
    }
    try {
        SaveColumnSettings(rows);
    } catch (const platform::SqlError& e) {
        platform::showError(this, e.message());
        btnsave->setEnabled(true);
        return;
    }
    platform::showInfo(this, QStringLiteral("保存成功！在您下次登录系统时才能看到效果。"));
    btnsave->setEnabled(true);
    accept();
}

}  // namespace core
