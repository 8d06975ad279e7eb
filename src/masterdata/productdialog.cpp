/*
 * Adds or edits one product through a fixed-size dialog. The constructor builds two form columns,
 * tints the required edits yellow and chains Tab through every control in one order. The first
 * show loads the stored product when editing and refills the unit list while keeping the unit text
 * already there. Save reads the edits into ProductFields, lets checkProductFields refuse and focus
 * the offending edit, then applies the duplicate model-and-spec rule before inserting or updating.
 * Saved is set only after a write, just before the dialog closes.
 */
#include "masterdata/productdialog.h"

#include "core/sysparas.h"
#include "masterdata/guarded.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// Light yellow of the required edits (0x00BBGGRR 11337727).
const QColor kRequiredColour(0xFF, 0xFF, 0xAC);

// Only the Base role of the palette changes for required edits, so the text colour and every other
// role stay as the style gives them.
QLineEdit* makeEdit(QWidget* parent, const char* name, bool required = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (required) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kRequiredColour);
        e->setPalette(p);
    }
    return e;
}
}  // namespace

TfrmAddGuige::TfrmAddGuige(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    edname = makeEdit(this, "edname", true);
    edXinghao = makeEdit(this, "edXinghao", true);
    edGuige = makeEdit(this, "edGuige", true);
    edBianma = makeEdit(this, "edBianma");
    edWeight = makeEdit(this, "edWeight");
    edWeight->setToolTip(QStringLiteral("单位重量"));
    edUnit = new QComboBox(this);
    edUnit->setObjectName(QStringLiteral("edUnit"));
    edUnit->setEditable(true);
    // NoInsert keeps typed units as edit text only, so the dropdown lists exactly what
    // productUnitNames returned on first show.
    edUnit->setInsertPolicy(QComboBox::NoInsert);
    {
        QPalette p = edUnit->palette();
        p.setColor(QPalette::Base, kRequiredColour);
        edUnit->setPalette(p);
    }
    edFactoryPrice = makeEdit(this, "edFactoryPrice");
    edHongbenPrice = makeEdit(this, "edHongbenPrice");
    // Object names run edSalePrice1 to edSalePrice5 while the array indexes run 0 to 4.
    for (int i = 0; i < 5; ++i)
        edSalePrice[i] = makeEdit(this, QStringLiteral("edSalePrice%1").arg(i + 1).toLatin1().constData());

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("名称:"), edname);
    left->addRow(QStringLiteral("型号:"), edXinghao);
    left->addRow(QStringLiteral("规格:"), edGuige);
    left->addRow(QStringLiteral("编码:"), edBianma);
    left->addRow(QStringLiteral("重量:"), edWeight);
    left->addRow(QStringLiteral("单位:"), edUnit);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("出厂价:"), edFactoryPrice);
    right->addRow(QStringLiteral("红本价:"), edHongbenPrice);
    for (int i = 0; i < 5; ++i)
        right->addRow(QStringLiteral("销售价%1:").arg(i + 1), edSalePrice[i]);

    auto* yes = new QPushButton(QStringLiteral("确定(&Y)"), this);
    yes->setObjectName(QStringLiteral("btnYES"));
    auto* no = new QPushButton(QStringLiteral("取消(&C)"), this);
    no->setObjectName(QStringLiteral("btnNO"));
    // With autoDefault off, no button becomes the default when focused. The event filter also sits
    // on both buttons, so Enter, even on OK, only moves focus; saving needs a click.
    yes->setAutoDefault(false);
    no->setAutoDefault(false);
    connect(yes, &QPushButton::clicked, this, [this] { save(); });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // focusNextChild, called on Enter, follows this same chain, so Tab and Enter visit the
    // controls alike, ending at OK and then Cancel.
    QWidget* order[] = {edname, edXinghao, edGuige, edBianma, edWeight, edUnit, edFactoryPrice,
                        edHongbenPrice, edSalePrice[0], edSalePrice[1], edSalePrice[2],
                        edSalePrice[3], edSalePrice[4], yes, no};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The window sees Enter before its controls (it moves to the next one).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The size is taken once the layouts are complete, matching the fixed-size dialog flag.
    setFixedSize(sizeHint());
}

// Texts are taken raw with no trimming; checkProductFields and the writers receive them exactly as
// typed.
ProductFields TfrmAddGuige::fields() const {
    ProductFields f;
    f.name = edname->text();
    f.xinghao = edXinghao->text();
    f.guige = edGuige->text();
    f.bianma = edBianma->text();
    f.unit = edUnit->currentText();
    f.weight = edWeight->text();
    f.factoryPrice = edFactoryPrice->text();
    f.hongbenPrice = edHongbenPrice->text();
    for (int i = 0; i < 5; ++i)
        f.salePrices[i] = edSalePrice[i]->text();
    return f;
}

void TfrmAddGuige::setFields(const ProductFields& f) {
    edname->setText(f.name);
    edXinghao->setText(f.xinghao);
    edGuige->setText(f.guige);
    edBianma->setText(f.bianma);
    // setEditText rather than choosing an index, because the stored unit need not be one of the
    // list entries.
    edUnit->setEditText(f.unit);
    edWeight->setText(f.weight);
    edFactoryPrice->setText(f.factoryPrice);
    edHongbenPrice->setText(f.hongbenPrice);
    for (int i = 0; i < 5; ++i)
        edSalePrice[i]->setText(f.salePrices[i]);
}

QWidget* TfrmAddGuige::editOf(ProductField field) const {
    switch (field) {
    case ProductField::Name: return edname;
    case ProductField::Xinghao: return edXinghao;
    case ProductField::Guige: return edGuige;
    case ProductField::Bianma: return edBianma;
    case ProductField::Unit: return edUnit;
    case ProductField::Weight: return edWeight;
    case ProductField::FactoryPrice: return edFactoryPrice;
    case ProductField::HongbenPrice: return edHongbenPrice;
    case ProductField::SalePrice1: return edSalePrice[0];
    case ProductField::SalePrice2: return edSalePrice[1];
    case ProductField::SalePrice3: return edSalePrice[2];
    case ProductField::SalePrice4: return edSalePrice[3];
    case ProductField::SalePrice5: return edSalePrice[4];
    }
    // Reached only for a value outside the enumerators; focus then falls back to the name edit.
    return edname;
}

void TfrmAddGuige::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show, so the load happens once; showing the dialog again does not
    // overwrite what the user has typed since.
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle((AddMode ? QStringLiteral("新增型号规格  分类:") : QStringLiteral("编辑型号规格  分类:")) +
                   ClassTitle);
    guarded(this, [this] {
        // When no product has RecordId, loadProduct gives nullopt and the edits stay empty.
        if (!AddMode)
            if (const auto product = loadProduct(RecordId.toInt()))
                setFields(*product);
        // The text is kept first because clearing an editable combo empties its edit text too.
        // Index -1 selects no entry, and the old text is written back. A unit set by setFields,
        // say one no longer in the list, therefore survives the refill.
        const QString typed = edUnit->currentText();
        edUnit->clear();
        edUnit->addItems(productUnitNames());
        edUnit->setCurrentIndex(-1);
        edUnit->setEditText(typed);
    });
    edname->setFocus();
}

bool TfrmAddGuige::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in any child moves focus to the next control in tab order. Returning true
            // consumes the key, so neither the child nor the dialog acts on it.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddGuige::save() {
    const ProductFields typed = fields();
    // A refusal shows its message and focuses the matching edit; nothing is written.
    if (const auto refusal = checkProductFields(typed)) {
        platform::showInfo(this, refusal->message);
        editOf(refusal->field)->setFocus();
        return;
    }
    guarded(this, [&] {
        // When editing, the record's own key is passed; when adding, an empty string is passed.
        const bool used =
            productModelSpecUsed(typed.xinghao, typed.guige, AddMode ? QString() : RecordId);
        // duplicateAction turns the system setting and the used flag into refuse, ask or nothing.
        // A refusal or a declined question returns focus to the model edit and writes nothing.
        switch (duplicateAction(SysParas.DuplicateProductMode, used)) {
        case DuplicateAction::Refuse:
            platform::showInfo(this, kDuplicateRefusedMessage);
            edXinghao->setFocus();
            return;
        case DuplicateAction::Ask:
            if (!platform::askYesNo(this, kDuplicateQuestion)) {
                edXinghao->setFocus();
                return;
            }
            break;
        case DuplicateAction::None:
            break;
        }
        // Adding uses the class from ClassId, editing uses RecordId; both strings are converted
        // with toInt.
        if (AddMode)
            insertProduct(ClassId.toInt(), typed);
        else
            updateProduct(RecordId.toInt(), typed);
        // Saved is set before accept, so the caller sees it as soon as exec returns.
        Saved = true;
        accept();
    });
}

}  // namespace masterdata
