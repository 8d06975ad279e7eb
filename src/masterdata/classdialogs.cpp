/*
 * Implements the class dialogs. Each one builds its layout in the constructor but reads AddMode,
 * RecordName and ParentId only at its first show, so the caller must set them between construction
 * and exec(). OK calls save(), which packs the input into a ClassSave and passes it to saveClass.
 * On refusal it shows the message and focuses the box to correct, leaving the dialog open. On
 * success it sets Saved and accepts. Cancel rejects without writing anything.
 */
#include "masterdata/classdialogs.h"

#include "core/classtrees.h"
#include "masterdata/guarded.h"
#include "platform/messages.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString modeSuffix(bool addMode) {
    return addMode ? QStringLiteral(" - 新增") : QStringLiteral(" - 编辑");
}

// OK is the default button, so Enter triggers save(). Cancel has autoDefault off so that it never
// becomes the default when it has focus.
QHBoxLayout* buttonRow(QDialog* dialog, bool defaultYes, const std::function<void()>& onYes) {
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("确定"), dialog);
    yes->setObjectName(QStringLiteral("btnYES"));
    yes->setDefault(defaultYes);
    auto* no = new QPushButton(QStringLiteral("取消"), dialog);
    no->setObjectName(QStringLiteral("btnNO"));
    no->setAutoDefault(false);
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(no);
    QObject::connect(yes, &QPushButton::clicked, dialog, onYes);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

// Shows a refusal and puts the focus where the user has to act.
void refuse(QWidget* dialog, const QString& text, QWidget* focus) {
    platform::showInfo(dialog, text);
    focus->setFocus();
}

}  // namespace

TfrmClassDialog::TfrmClassDialog(ClassKind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    // The title, the label and the messages all come from the kind, so the same code serves the
    // four plain members.
    const ClassKindInfo& info = classKindInfo(kind);
    setWindowTitle(info.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    edClass = new QLineEdit(this);
    edClass->setObjectName(QStringLiteral("edClass"));
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(info.label, this));
    line->addWidget(edClass, 1);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(bevel);
    layout->addLayout(buttonRow(this, true, [this] { save(); }));
    resize(249, 85);
    // The size is fixed at 249×85 or larger, if the layout needs more room.
    setFixedSize(sizeHint().expandedTo(QSize(249, 85)));
}

void TfrmClassDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows, for example after a minimise, must not append the suffix again or overwrite
    // what the user has typed.
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle(windowTitle() + modeSuffix(AddMode));
    if (!AddMode)
        edClass->setText(RecordName);
    edClass->setFocus();
}

void TfrmClassDialog::save() {
    ClassSave request;
    request.kind = m_kind;
    request.addMode = AddMode;
    request.recordId = RecordId;
    request.name = edClass->text();
    guarded(this, [&] {
        const ClassSaveResult result = saveClass(request);
        if (result != ClassSaveResult::Saved) {
            refuse(this, classSaveMessage(m_kind, result), edClass);
            return;
        }
        Saved = true;
        accept();
    });
}

TfrmAddModel::TfrmAddModel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(classKindInfo(ClassKind::ProductSubclass).caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    edModel = new QLineEdit(this);
    edModel->setObjectName(QStringLiteral("edModel"));
    auto* nameLine = new QHBoxLayout;
    nameLine->addWidget(new QLabel(classKindInfo(ClassKind::ProductSubclass).label, this));
    nameLine->addWidget(edModel, 1);

    auto* help = new QLabel(QStringLiteral("请在上面输入电缆分类，\n并在右边选择该分类的所述电缆大类。\n\n"
                                           "在编辑电缆分类的时候，\n您可以重新选择电缆大类，\n"
                                           "将该电缆分类归属到别的电缆大类中。"),
                            this);
    help->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addLayout(nameLine);
    left->addWidget(help);
    left->addStretch();

    tvproduct = new QTreeWidget(this);
    tvproduct->setObjectName(QStringLiteral("tvproduct"));
    tvproduct->setHeaderHidden(true);
    tvproduct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* panel = new QGroupBox(QStringLiteral("请选择电缆大类"), this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(tvproduct);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(panel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttonRow(this, true, [this] { save(); }));
    setFixedSize(407, 178);
}

void TfrmAddModel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    setWindowTitle(windowTitle() + modeSuffix(AddMode));
    // The tree is loaded once, at first show, and starts with nothing current or selected. In add
    // mode the user must therefore pick a top class before saving.
    guarded(this, [this] { core::LoadProductClassTree(tvproduct); });
    tvproduct->setCurrentItem(nullptr);
    tvproduct->clearSelection();
    if (!AddMode) {
        edModel->setText(RecordName);
        // Only top-level items are compared, by their NodeId as text against ParentId. If none
        // matches, no top class is chosen and saving is refused until the user picks one.
        for (int i = 0; i < tvproduct->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tvproduct->topLevelItem(i);
            if (QString::number(core::NodeBases(root).NodeId) == ParentId) {
                tvproduct->setCurrentItem(root);
                break;
            }
        }
    }
    edModel->setFocus();
}

void TfrmAddModel::save() {
    ClassSave request;
    request.kind = ClassKind::ProductSubclass;
    request.addMode = AddMode;
    request.recordId = RecordId;
    request.name = edModel->text();
    QTreeWidgetItem* chosen = tvproduct->currentItem();
    // A current item that is not also selected does not count. In that case parentId keeps
    // ClassSave's default, and saveClass refuses a parentId below zero.
    if (chosen && chosen->isSelected())
        request.parentId = core::NodeBases(chosen).NodeId;
    guarded(this, [&] {
        const ClassSaveResult result = saveClass(request);
        if (result != ClassSaveResult::Saved) {
            // A missing top class puts the focus on the tree. Every other refusal puts it on the
            // name box.
            refuse(this, classSaveMessage(ClassKind::ProductSubclass, result),
                   result == ClassSaveResult::NoParent ? static_cast<QWidget*>(tvproduct) : edModel);
            return;
        }
        Saved = true;
        accept();
    });
}

}  // namespace masterdata
