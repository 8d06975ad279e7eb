#include "masterdata/materialwindow.h"

#include "core/sysparas.h"
#include "masterdata/materialdialog.h"
#include "masterdata/materialrules.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <stdexcept>

namespace masterdata {

TfrmMaterial::TfrmMaterial(QWidget* parent) : TfrmListWindow(materialListKind(), parent) {
    // Hidden, not freed, when closed; the main window makes a new one when
    // asked again and this one is off screen.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // No search here: the bar above the tree and grid goes.
    edsearch->parentWidget()->hide();
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({128, 335});
    setFixedSize(463, 261);

    tvmaterial = tree;
    tvmaterial->setObjectName(QStringLiteral("tvmaterial"));
    sbeditclass = sbedit;
    sbeditclass->setObjectName(QStringLiteral("sbeditclass"));
    sbdeleteclass = sbdelete;
    sbdeleteclass->setObjectName(QStringLiteral("sbdeleteclass"));
    sbAddMaterial = sbAddItem;
    sbAddMaterial->setObjectName(QStringLiteral("sbAddMaterial"));
    sbdeleteMaterial = sbdeleteItem;
    sbdeleteMaterial->setObjectName(QStringLiteral("sbdeleteMaterial"));

    grid()->setEditable(true);
    grid()->setHeaderHint(MaterialPriceColumn, kPriceHint);
    connect(advgrid, &platform::GridView::cellValidate, this, [this](int col, int row, QString& text, bool& valid) {
        command([&] { advgridCellValidate(col, row, text, valid); });
    });
}

TfrmMaterial::~TfrmMaterial() {
    // QWidget's teardown still hides a shown window, which makes an open
    // price editor store its text as the focus leaves it: the price rule
    // would run in a window half destroyed. So the edit ends here, while the
    // window is whole, as leaving the cell ends it (an accepted price is
    // written with its log row), and then the grid stops reaching the window.
    advgrid->commitEdit();
    advgrid->disconnect(this);
}

void TfrmMaterial::FormShow() {
    // Unlike the other list windows it opens with no class chosen: the grid
    // lists materials once the user picks a class.
    loadTree();
    // Until then the grid shows its captions over no rows: the items of
    // class 0, which no material row has.
    listNode(core::TBases{});
    advgrid->table()->setFocus();
    // The bottom-right corner of the screen, above the task bar.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + area.width() - outer.width(), area.y() + area.height() - outer.height() - 50);
    }
}

void TfrmMaterial::gridFilled() {
    platform::GridModel& g = *grid();
    g.beginUpdate();
    const QColor grey = platform::colorFromTColor(kReadOnlyCellTColor);
    for (int c = 1; c < g.gridColCount(); ++c) {
        const bool price = c == MaterialPriceColumn;
        platform::GridEditor editor;
        editor.kind = price ? platform::GridEditorKind::Float : platform::GridEditorKind::None;
        g.setColEditor(c, editor);
        if (price || c > kMaterialLastColumn)
            continue;
        for (int r = 1; r <= g.lastDataRow(); ++r)
            g.setCellColor(c, r, grey);
    }
    g.setHeaderHint(MaterialPriceColumn, kPriceHint);
    g.endUpdate();
}

void TfrmMaterial::advgridCellValidate(int col, int row, QString& text, bool& valid) {
    const QString key = grid()->cell(MaterialKeyColumn, row).trimmed();
    if (col != MaterialPriceColumn || key.isEmpty())
        return;
    bool ok = false;
    const int id = key.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    const PriceChange change = changeMaterialPrice(id, text, SysParas.UserName);
    valid = true;
    switch (change.result) {
    case PriceChangeResult::Changed:
        return;  // the cell keeps the text as typed, as the log row does
    case PriceChangeResult::NotANumber:
        valid = false;  // the cell keeps the price it showed
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    case PriceChangeResult::NoMaterial:
    case PriceChangeResult::Unchanged:
    case PriceChangeResult::Refused:
        valid = false;  // silently back to the price it showed
        return;
    }
}

bool TfrmMaterial::addItem(const core::TBases& node) {
    TfrmAddMaterial dialog(this);
    dialog.AddMode = true;
    dialog.ClassId = QString::number(node.NodeId);
    dialog.ClassTitle = node.NodeName;
    dialog.exec();
    return dialog.Saved;
}

bool TfrmMaterial::editItem(const core::TBases& node, const QString& key, int) {
    TfrmAddMaterial dialog(this);
    dialog.AddMode = false;
    dialog.RecordId = key;
    dialog.ClassId = QString::number(node.NodeId);
    dialog.ClassTitle = node.NodeName;
    dialog.exec();
    return dialog.Saved;
}

bool TfrmMaterial::deleteItem(const QString& key, int row) {
    const QString name = grid()->cell(MaterialNameColumn, row).trimmed();
    bool ok = false;
    const int id = key.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(key).toStdString());
    if (!platform::askYesNo(this, listMessage(kMaterialDeleteQuestion, name)))
        return false;
    if (!deleteMaterialIfUnused(id)) {
        platform::showInfo(this, listMessage(kMaterialInUseMessage, name));
        return false;
    }
    return true;
}

}  // namespace masterdata
