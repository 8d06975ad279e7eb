/*
 * Builds an add-or-edit dialog from the field table of an ItemKind. Each field becomes a line
 * edit, an editable combo or a memo, named after its column and placed by page, side and row on
 * tabbed two-column forms. Controls are kept in field order, so values() and setValues() line up
 * with the kind's fields for loadItem and saveItem. On the first show the dialog may centre
 * itself, then FormShow focuses the name, loads the record when editing and offers the customer
 * groups. Enter moves focus instead of pressing a button, and Save closes the dialog only when
 * saveItem neither reports an empty name nor throws.
 */
#include "masterdata/itemdialog.h"

#include "masterdata/guarded.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

namespace masterdata {

namespace {

// Light yellow of the one required edit (0x00BBGGRR 11337727).
const QColor kRequiredColour(0xFF, 0xFF, 0xAC);

QWidget* makeControl(const ItemField& f, QWidget* parent) {
    QWidget* w = nullptr;
    switch (f.editor) {
    case FieldEditor::Line:
        w = new QLineEdit(parent);
        break;
    case FieldEditor::Combo: {
        auto* c = new QComboBox(parent);
        c->setEditable(true);  // free text; the items are offers
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(f.items);
        // Start with no item chosen, so the combo shows empty text rather than the first offer.
        c->setCurrentIndex(-1);
        w = c;
        break;
    }
    case FieldEditor::Memo:
        w = new QPlainTextEdit(parent);
        break;
    }
    // The column name becomes the object name, which is how a control is tied to its field by
    // name.
    w->setObjectName(f.column);
    return w;
}

// The text is read according to the control's real type; any other widget, or a null pointer,
// reads as an empty string.
QString textOf(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

// setEditText lets a combo show a value that is not among its offers; widgets of other types are
// left untouched.
void setTextOf(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}

}  // namespace

TfrmItemDialog::TfrmItemDialog(const ItemKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setWindowTitle(kind.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setDocumentMode(true);  // flat tabs
    // Each page: two columns of labelled fields, or the memo alone.
    std::map<std::tuple<int, int, int>, int> places;  // (page, side, row) -> field
    for (int i = 0; i < kind.fields.size(); ++i) {
        const ItemField& f = kind.fields[i];
        // The map keeps places sorted as (page, side, row), so the loop below meets fields in row
        // order whatever their order in the table. A later field with the same place replaces an
        // earlier one.
        places[{f.page, f.side, f.row}] = i;
    }
    // Sized up front because controls are created in layout order, but each is stored at its field
    // index.
    m_controls.resize(kind.fields.size());
    QList<QWidget*> order;
    for (int page = 0; page < kind.pages.size(); ++page) {
        auto* tab = new QWidget(pc);
        auto* columns = new QHBoxLayout(tab);
        // Only sides 0 and 1 are laid out.
        for (int side = 0; side < 2; ++side) {
            auto* form = new QFormLayout;
            form->setLabelAlignment(Qt::AlignRight);
            for (const auto& [place, i] : places) {
                if (std::get<0>(place) != page || std::get<1>(place) != side)
                    continue;
                const ItemField& f = kind.fields[i];
                QWidget* w = makeControl(f, tab);
                m_controls[i] = w;
                order << w;
                // A memo gets a column of its own, with the label above it, instead of a form row;
                // fmemo keeps the last memo met.
                if (f.editor == FieldEditor::Memo) {
                    fmemo = static_cast<QPlainTextEdit*>(w);
                    fmemo->setTabChangesFocus(!kind.memoTakesTab);
                    auto* box = new QVBoxLayout;
                    box->addWidget(new QLabel(f.label, tab));
                    box->addWidget(w, 1);
                    columns->addLayout(box, 1);
                    continue;
                }
                // Only the fname control gets the required colour.
                if (f.column == QLatin1String("fname")) {
                    QPalette p = w->palette();
                    p.setColor(QPalette::Base, kRequiredColour);
                    w->setPalette(p);
                }
                form->addRow(f.label, w);
            }
            // A side with no fields adds no empty column.
            if (form->rowCount() > 0)
                columns->addLayout(form, 1);
            else
                delete form;
        }
        pc->addTab(tab, kind.pages[page]);
    }

    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Without auto-default, Enter in an edit cannot press Save; the event filter turns Enter into
    // a focus move instead.
    for (QPushButton* b : {btnSave, btnExit})
        b->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pc, 1);
    layout->addLayout(buttons);

    order << btnSave << btnExit;
    // The tab chain follows the visual order: page by page, left side then right, row by row, then
    // Save and Exit.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The dialog sees Enter before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // At least 463x297, and larger when the fields need more room.
    setFixedSize(sizeHint().expandedTo(QSize(463, 297)));
}

// Returns null for a column the kind lacks. FormShow and btnSaveClick call setFocus on the fname
// control directly, so every kind shown here needs an fname field.
QWidget* TfrmItemDialog::control(const QString& column) const {
    const int i = fieldIndex(m_kind, column);
    return i < 0 ? nullptr : m_controls[i];
}

QStringList TfrmItemDialog::values() const {
    QStringList out;
    for (const QWidget* w : m_controls)
        out << textOf(w);
    return out;
}

// Missing trailing values clear their controls and extra values are ignored; with 3 controls and 2
// values, the third is set to "".
void TfrmItemDialog::setValues(const QStringList& values) {
    for (int i = 0; i < m_controls.size(); ++i)
        setTextOf(m_controls[i], i < values.size() ? values[i] : QString());
}

void TfrmItemDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setup runs once per dialog, even if it is shown again.
    if (m_shown)
        return;
    m_shown = true;
    if (m_kind.centred)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    guarded(this, [this] { FormShow(); });
}

void TfrmItemDialog::FormShow() {
    pc->setCurrentIndex(0);
    control(QStringLiteral("fname"))->setFocus();
    if (!AddMode)
        setValues(loadItem(m_kind, RecordId.toInt()));
    // The current text is read after any load, because addItems and setCurrentIndex(-1) can change
    // the edit text. Restoring it keeps a loaded group that is not among the offers.
    if (m_kind.groupsInUse) {
        auto* group = static_cast<QComboBox*>(control(QStringLiteral("fgroup")));
        const QString typed = group->currentText();
        group->addItems(customerGroups());
        group->setCurrentIndex(-1);
        group->setEditText(typed);
    }
}

bool TfrmItemDialog::eventFilter(QObject* watched, QEvent* event) {
    // Keys of the dialog's own controls only, not of an open drop-down list.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The check covers the memo's own child widgets as well as the memo itself.
            const bool inMemo = fmemo && (watched == fmemo || fmemo->isAncestorOf(static_cast<QWidget*>(watched)));
            if (!inMemo)
                focusNextChild();
            else if (key->modifiers() & Qt::ControlModifier)
                fmemo->insertPlainText(QStringLiteral("\n"));
            // Enter is always swallowed. Outside the memo it moves focus. In the memo a plain
            // Enter does nothing and Ctrl+Enter inserts a line break.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmItemDialog::btnSaveClick() {
    ItemSave request;
    request.addMode = AddMode;
    // In add mode RecordId is normally empty, so toInt() gives 0.
    request.recordId = RecordId.toInt();
    request.classId = ClassId.toInt();
    request.values = values();
    guarded(this, [&] {
        // On an empty name the dialog stays open, on the first page with the name focused.
        if (saveItem(m_kind, request) == ItemSaveResult::EmptyName) {
            platform::showError(this, m_kind.nameMessage);
            pc->setCurrentIndex(0);
            control(QStringLiteral("fname"))->setFocus();
            return;
        }
        accept();
    });
}

}  // namespace masterdata
