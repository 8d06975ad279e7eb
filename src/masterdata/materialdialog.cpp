/*
 * Runs a modal dialog that adds or edits one raw material. It builds the form with the required
 * edits tinted, a class tree, and OK/Cancel. On the first real show it centres itself and runs
 * FormShow, which reads AddMode, RecordId and ClassId. FormShow loads the class tree, fills the
 * edits from loadMaterial when editing, selects the class and fills the unit list. OK packs the
 * edits and the selected class into a MaterialSave for saveMaterial. A refusal shows its message
 * and focuses the matching control, while success sets Saved and accepts.
 */
#include "masterdata/materialdialog.h"

#include "core/classtrees.h"
#include "masterdata/guarded.h"
#include "masterdata/productrules.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// Pale yellow of the required edits (0x00BBGGRR 13564922).
const QColor kRequiredColour(0xFA, 0xFB, 0xCE);

// Only the Base role changes, which is the background behind the typed text.
void markRequired(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kRequiredColour);
    w->setPalette(p);
}

QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
}  // namespace

TfrmAddMaterial::TfrmAddMaterial(QWidget* parent) : QDialog(parent) {
    // A fixed-size dialog with a title and close button but no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("原材料"));

    edModel = makeEdit(this, "edModel");
    edPrice = makeEdit(this, "edPrice");
    edUnit = new QComboBox(this);
    edUnit->setObjectName(QStringLiteral("edUnit"));
    edUnit->setEditable(true);
    // The unit box accepts free text without adding it to the list; currentText() carries what was
    // typed.
    edUnit->setInsertPolicy(QComboBox::NoInsert);
    edEngName = makeEdit(this, "edEngName");
    edMidu = makeEdit(this, "edMidu");
    edAllName = makeEdit(this, "edAllName");
    edMemo = new QPlainTextEdit(this);
    edMemo->setObjectName(QStringLiteral("edMemo"));
    // Tab leaves the memo instead of inserting a tab character.
    edMemo->setTabChangesFocus(true);
    edMemo->setFixedHeight(54);
    for (QWidget* w : {static_cast<QWidget*>(edModel), static_cast<QWidget*>(edPrice),
                       static_cast<QWidget*>(edUnit)})
        markRequired(w);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("材料简称:"), edModel);
    form->addRow(QStringLiteral("材料价格:"), edPrice);
    form->addRow(QStringLiteral("单位:"), edUnit);
    form->addRow(QStringLiteral("英文名称:"), edEngName);
    form->addRow(QStringLiteral("密度:"), edMidu);
    form->addRow(QStringLiteral("材料全称:"), edAllName);
    form->addRow(QStringLiteral("材料说明:"), edMemo);

    auto* classes = new QGroupBox(QStringLiteral("请选择原材料分类"), this);
    tvmaterial = new QTreeWidget(classes);
    tvmaterial->setObjectName(QStringLiteral("tvmaterial"));
    tvmaterial->setHeaderHidden(true);
    tvmaterial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* classLayout = new QVBoxLayout(classes);
    classLayout->setContentsMargins(2, 2, 2, 2);
    classLayout->addWidget(tvmaterial);

    auto* yes = new QPushButton(QStringLiteral("确定"), this);
    yes->setObjectName(QStringLiteral("btnYES"));
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("取消"), this);
    no->setObjectName(QStringLiteral("btnNO"));
    no->setAutoDefault(false);
    connect(yes, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnYESClick(); }); });
    // Cancel rejects directly, so Saved stays false and the caller refreshes nothing.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addWidget(classes, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The chain covers the edits and then the two buttons; the class tree is not placed in it.
    setTabOrder(edModel, edPrice);
    setTabOrder(edPrice, edUnit);
    setTabOrder(edUnit, edEngName);
    setTabOrder(edEngName, edMidu);
    setTabOrder(edMidu, edAllName);
    setTabOrder(edAllName, edMemo);
    setTabOrder(edMemo, yes);
    setTabOrder(yes, no);
    resize(462, 202);
}

void TfrmAddMaterial::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As in the list window, std::exchange makes only the first non-spontaneous show centre the
    // dialog and run FormShow.
    if (event->spontaneous() || std::exchange(m_shown, true))
        return;
    // Centred on the desktop, not over the price window in its corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
    guarded(this, [this] { FormShow(); });
}

void TfrmAddMaterial::FormShow() {
    // The default unit is set first; editing overwrites it with the stored unit.
    edUnit->setEditText(QStringLiteral("公斤"));
    core::LoadMaterialClassTree(tvmaterial);
    if (AddMode) {
        setWindowTitle(windowTitle() + QStringLiteral(" - 新增"));
    } else {
        setWindowTitle(windowTitle() + QStringLiteral(" - 编辑"));
        // A RecordId that is not a number reads as 0. When loadMaterial finds no material row, the
        // edits stay blank.
        if (const std::optional<MaterialFields> f = loadMaterial(RecordId.toInt())) {
            edModel->setText(f->name);
            edPrice->setText(f->price);
            edUnit->setEditText(f->unit);
            edEngName->setText(f->engName);
            edMidu->setText(f->midu);
            edAllName->setText(f->allName);
            edMemo->setPlainText(f->memo);
        }
    }
    for (int i = 0; i < tvmaterial->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvmaterial->topLevelItem(i);
        // Only top-level nodes are compared, as text: ClassId "7" matches NodeId 7. If several
        // match, the last one stays current.
        if (QString::number(core::NodeBases(node).NodeId) == ClassId)
            tvmaterial->setCurrentItem(node);
    }
    // Filling the list keeps the unit text as it stands.
    const QString unit = edUnit->currentText();
    // Filling an empty editable combo can change its edit text, so the text is saved before and
    // restored after.
    edUnit->addItems(productUnitNames());
    edUnit->setEditText(unit);
}

MaterialFields TfrmAddMaterial::fields() const {
    // Brace order follows MaterialFields: name, price, unit, English name, density, full name,
    // memo.
    return {edModel->text(), edPrice->text(), edUnit->currentText(), edEngName->text(),
            edMidu->text(), edAllName->text(), edMemo->toPlainText()};
}

void TfrmAddMaterial::btnYESClick() {
    MaterialSave request;
    request.addMode = AddMode;
    request.recordId = RecordId.toInt();
    const QList<QTreeWidgetItem*> selected = tvmaterial->selectedItems();
    // With no class selected, -1 goes to saveMaterial, which refuses it as the Class field.
    request.classId = selected.isEmpty() ? -1 : core::NodeBases(selected.first()).NodeId;
    request.fields = fields();
    if (const std::optional<MaterialRefusal> refusal = saveMaterial(request)) {
        platform::showInfo(this, refusal->message);
        // Any refusal field other than Name, Price or Unit sends focus to the class tree.
        QWidget* focus = refusal->field == MaterialField::Name    ? static_cast<QWidget*>(edModel)
                         : refusal->field == MaterialField::Price ? static_cast<QWidget*>(edPrice)
                         : refusal->field == MaterialField::Unit  ? static_cast<QWidget*>(edUnit)
                                                                  : static_cast<QWidget*>(tvmaterial);
        focus->setFocus();
        return;
    }
    // Saved is set before accept() so the caller sees it once exec() returns.
    Saved = true;
    accept();
}

}  // namespace masterdata
