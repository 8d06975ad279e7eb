/*
 * Lets the user pick a field, a variable name or a variable value and turns the pick into template
 * text. The caller fills the lists with SetLists and sets PickMode before showing. showEvent then
 * leaves only that mode's tab visible. On acceptance, by OK or a double-click, accept() composes
 * PickedText from the selected item.
 */
#include "report/designer/varfieldlist.h"

#include "report/designer/designerdialogs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace report::designer {

// Mode 1 puts @QX. before a master-data field and #QX. before a detail field. Mode 2 puts a
// backtick before a variable name, and mode 3 returns the value as is. So (1, true, "Name") gives
// "@QX.Name". An empty item or any other mode gives empty.
QString ComposePick(int mode, bool masterData, const QString& item) {
    if (item.isEmpty())
        return QString();
    switch (mode) {
    case 1: return (masterData ? QStringLiteral("@QX.") : QStringLiteral("#QX.")) + item;
    case 2: return QStringLiteral("`") + item;
    case 3: return item;
    default: return QString();
    }
}

TfrmVarFieldList::TfrmVarFieldList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择变量或字段"));
    resize(320, 360);
    auto* all = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    T1 = new QWidget;
    auto* fields = new QVBoxLayout(T1);
    lb_ZD = new QListWidget(T1);
    fields->addWidget(lb_ZD);
    auto* kinds = new QHBoxLayout;
    RBZ = new QRadioButton(QStringLiteral("主数据"), T1);
    RBM = new QRadioButton(QStringLiteral("明细数据"), T1);
    RBZ->setChecked(true);
    kinds->addWidget(RBZ);
    kinds->addWidget(RBM);
    fields->addLayout(kinds);
    T2 = new QWidget;
    lb_BL = new QListWidget(T2);
    (new QVBoxLayout(T2))->addWidget(lb_BL);
    T3 = new QWidget;
    lb_BLZ = new QListWidget(T3);
    (new QVBoxLayout(T3))->addWidget(lb_BLZ);
    Pages->addTab(T1, QStringLiteral("字段列表"));
    Pages->addTab(T2, QStringLiteral("变量列表"));
    Pages->addTab(T3, QStringLiteral("变量值"));
    all->addWidget(Pages);
    AddOkCancel(this);
    for (QListWidget* list : {lb_ZD, lb_BL, lb_BLZ})
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { listDoubleClicked(list); });
}

void TfrmVarFieldList::SetLists(const QStringList& fields, const QStringList& varNames,
                                const QStringList& varValues) {
    lb_ZD->clear();
    lb_ZD->addItems(fields);
    lb_BL->clear();
    lb_BL->addItems(varNames);
    lb_BLZ->clear();
    lb_BLZ->addItems(varValues);
}

// A PickMode outside 1 to 3 leaves every tab visible and the current tab unchanged.
void TfrmVarFieldList::FormShow() {
    QWidget* const pages[] = {T1, T2, T3};
    if (PickMode < 1 || PickMode > 3)
        return;
    for (int i = 0; i < 3; ++i)
        Pages->setTabVisible(i, i == PickMode - 1);
    Pages->setCurrentWidget(pages[PickMode - 1]);
}

void TfrmVarFieldList::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TfrmVarFieldList::btnOKClick() {
    // Any PickMode other than 1 or 2 reads the value list. A current item that is not selected
    // counts as no pick.
    const QListWidget* list = PickMode == 1 ? lb_ZD : PickMode == 2 ? lb_BL : lb_BLZ;
    const QListWidgetItem* item = list->currentItem();
    PickedText = ComposePick(PickMode, RBZ->isChecked(), item && item->isSelected() ? item->text() : QString());
}

void TfrmVarFieldList::listDoubleClicked(QListWidget* list) {
    if (list->count() == 0)
        return;
    accept();
}

// OK is connected to the virtual QDialog::accept, so it reaches this override too; cancelling
// leaves PickedText unchanged.
void TfrmVarFieldList::accept() {
    // "确定" composes the pick before the dialog closes.
    btnOKClick();
    QDialog::accept();
}

}  // namespace report::designer
