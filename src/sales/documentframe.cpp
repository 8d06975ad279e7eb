/*
 * Builds the window that every document editor shares and runs its commands. The constructor lays
 * out the title panel and then the header, body and bottom areas that the editors fill. It also
 * installs an application-wide key filter, which the destructor removes again. ApplyDocumentMode
 * and spnewbillClick set up a stored or a new document. saveClick wraps the editor's SaveDocument,
 * and preview and print run only after saveClick returns true. After each load or set-up and after
 * each written save, the window takes a snapshot of its input texts, and hasUnsavedInput compares
 * the current texts with that snapshot.
 */
#include "sales/documentframe.h"

#include "core/gridsettingdialog.h"
#include "core/sysparas.h"
#include "platform/datebox.h"
#include "platform/eventguard.h"
#include "platform/longlist.h"
#include "platform/messages.h"
#include "platform/typeahead.h"
#include "sales/documentprint.h"
#include "sales/documentstore.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

// The box is editable, and NoInsert keeps a typed name as text only, so it is never added to the
// list of customers.
QComboBox* documentCustomerBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("edcs"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    platform::setDropDownWhileTyping(box);
    platform::setLongListPolicy(box, 20);  // every customer of the file
    return box;
}

// The buttons are flat and show text only, and they never take the focus, so a click leaves the
// keyboard focus in the field being edited.
QToolButton* documentCommandButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

DocumentFrame::DocumentFrame(const DocumentKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind) {
    // Closing the window destroys it, and the destructor then removes the application filter.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(kMinWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The number is never typed: it comes from nextNumber, from a loaded document or from
    // takeStoredKey.
    edBillNo = new QLineEdit(this);
    edBillNo->setObjectName(QStringLiteral("edBillNo"));
    edBillNo->setEnabled(false);
    edcs = documentCustomerBox(this);
    eddate = platform::dayBox(this, "eddate");

    // buildTitlePanel sets pResult, and the title panel is pResult's parent, so the panel has to
    // be built before it can be added here.
    buildTitlePanel();
    layout->addWidget(pResult->parentWidget());

    m_headerArea = new QVBoxLayout;
    m_headerArea->setContentsMargins(6, 2, 6, 2);
    layout->addLayout(m_headerArea);

    m_bodyArea = new QVBoxLayout;
    m_bodyArea->setContentsMargins(0, 0, 0, 0);
    m_bodyArea->setSpacing(2);
    // Only the body area has a stretch factor (1), so it takes all extra height while the header
    // and bottom areas keep their size hints.
    layout->addLayout(m_bodyArea, 1);

    m_bottomArea = new QVBoxLayout;
    m_bottomArea->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bottomArea);

    // The filter sits on the application, so it sees each key before the control that will receive
    // it. That is how F2, F3, F7, F8 and Enter work wherever the focus is inside this window.
    qApp->installEventFilter(this);
}

DocumentFrame::~DocumentFrame() {
    qApp->removeEventFilter(this);
}

DocumentTitlePanel documentTitlePanel(const QString& titleText, QWidget* parent) {
    DocumentTitlePanel t;
    t.panel = new QWidget(parent);
    t.panel->setObjectName(QStringLiteral("titlePanel"));
    t.panel->setAutoFillBackground(true);
    QPalette pal = t.panel->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    // The box of a hovered or pressed command button: a lighter blue, so the
    // white text stays readable (the style's default box is near white).
    pal.setColor(QPalette::Button, QColor(0x4f, 0x86, 0xc0));
    t.panel->setPalette(pal);
    t.row = new QHBoxLayout(t.panel);
    t.row->setContentsMargins(6, 4, 6, 4);
    t.title = new QLabel(titleText, t.panel);
    t.title->setObjectName(QStringLiteral("pResult"));
    QFont f = t.title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    t.title->setFont(f);
    t.row->addWidget(t.title);
    t.row->addStretch(1);
    return t;
}

void DocumentFrame::buildTitlePanel() {
    const DocumentTitlePanel t = documentTitlePanel(m_kind.titleText, this);
    QWidget* panel = t.panel;
    QHBoxLayout* row = t.row;
    pResult = t.title;
    // m_titleButtons is added to the row before the four common buttons, so an editor's own title
    // buttons appear to the left of 新增.
    m_titleButtons = new QHBoxLayout;
    row->addLayout(m_titleButtons);
    const QString subject = m_kind.commandSubject;
    spnewbill = documentCommandButton(QStringLiteral("新增(F2)"), QStringLiteral("新增") + subject,
                                      panel);
    spsavebill = documentCommandButton(QStringLiteral("保存(F3)"),
                                       QStringLiteral("保存") + subject, panel);
    sppreviewbill = documentCommandButton(QStringLiteral("预览(F7)"),
                                          QStringLiteral("预览") + subject, panel);
    sbprintbill = documentCommandButton(QStringLiteral("打印(F8)"),
                                        QStringLiteral("打印") + subject, panel);
    for (QToolButton* b : {spnewbill, spsavebill, sppreviewbill, sbprintbill})
        row->addWidget(b);
    spnewbill->setObjectName(QStringLiteral("spnewbill"));
    spsavebill->setObjectName(QStringLiteral("spsavebill"));
    sppreviewbill->setObjectName(QStringLiteral("sppreviewbill"));
    sbprintbill->setObjectName(QStringLiteral("sbprintbill"));
    // Only 新增 is wrapped in guarded here; saveClick, preview and print run their own guarded
    // steps.
    connect(spnewbill, &QToolButton::clicked, this, [this] { guarded([this] { spnewbillClick(); }); });
    connect(spsavebill, &QToolButton::clicked, this, [this] { saveClick(); });
    connect(sppreviewbill, &QToolButton::clicked, this, [this] { sppreviewbillClick(); });
    connect(sbprintbill, &QToolButton::clicked, this, [this] { sbprintbillClick(); });
}

void DocumentFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_placed limits the placement to the first show, so a window the user has moved or resized
    // is not reset when it is shown again.
    if (m_placed)
        return;
    m_placed = true;
    // An editor opened in the main window takes the whole work area at first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            sub->move(0, 0);
            // expandedTo keeps the sub-window at least as large as its minimum size hint, so a
            // work area narrower than the 794 minimum width does not shrink it.
            sub->resize(area->viewport()->size().expandedTo(sub->minimumSizeHint()));
        }
    }
}

// For the quote, the label reads " 销售(报价)单 - 编辑" for a stored document, and the window title is
// the same title without the leading space.
void DocumentFrame::setTitle(bool stored) {
    pResult->setText(m_kind.titleText +
                     (stored ? QStringLiteral(" - 编辑") : QStringLiteral(" - 新增")));
    setWindowTitle(m_kind.titleText.trimmed());
}

// After this call FCurrentID is no longer "0", so ApplyDocumentMode would load this document as a
// stored one.
void DocumentFrame::takeStoredKey(const QString& interId, const QString& billNo) {
    FCurrentID = interId;
    edBillNo->setText(billNo);
    setTitle(true);
}

// The hint shows only when the SaveSuccessHint parameter is exactly "1".
void DocumentFrame::savedHint() {
    if (SysParas.SaveSuccessHint == QLatin1String("1"))
        platform::showInfo(this, m_kind.successMessage);
}

// The number is computed again from the kind's store on each call.
QString DocumentFrame::nextNumber() const {
    return DocumentStore(m_kind).nextNumber();
}

// Any FCurrentID other than "0" counts as stored. The snapshot at the end is taken even when the
// load failed inside guarded.
void DocumentFrame::ApplyDocumentMode() {
    guarded([this] {
        if (FCurrentID != QLatin1String("0")) {
            setTitle(true);
            LoadDocument();
        } else {
            edBillNo->setText(nextNumber());
            edcs->setEditText(SysParas.DefaultCustomer);
            setTitle(false);
        }
    });
    noteInputStored();
}

// Unlike the new branch of ApplyDocumentMode, this also resets the date to today and lets the
// editor reset its own fields. The snapshot comes last, so the fresh document counts as unchanged.
void DocumentFrame::spnewbillClick() {
    FCurrentID = QStringLiteral("0");
    setTitle(false);
    edBillNo->setText(nextNumber());
    edcs->setEditText(SysParas.DefaultCustomer);
    eddate->setDate(QDate::currentDate());
    NewDocumentFields();
    noteInputStored();
}

// saved stays false when SaveDocument returns false or fails inside guarded, so the snapshot is
// taken again only after a written save.
bool DocumentFrame::saveClick() {
    bool saved = false;
    guarded([&] { saved = SaveDocument(); });
    if (saved)
        noteInputStored();
    return saved;
}

void DocumentFrame::runPrint(const DocumentPrintData& data, bool print, bool flag) {
    core::RunReport(data.names, data.values, data.query, kind().templateName, print, flag);
}

// The list holds the customer text and the date in ISO form. Editors override inputTexts to add
// their own fields, and hasUnsavedInput compares the whole list for equality.
QStringList DocumentFrame::inputTexts() const {
    return {edcs->currentText(), eddate->date().toString(Qt::ISODate)};
}

bool DocumentFrame::hasUnsavedInput() const {
    return inputTexts() != m_storedInput;
}

void DocumentFrame::noteInputStored() {
    m_storedInput = inputTexts();
}

void DocumentFrame::sppreviewbillClick() {
    // If the save writes nothing or fails, nothing is previewed; the print command below follows
    // the same rule.
    if (saveClick())
        guarded([this] { PrintDocument(false, true); });
}

void DocumentFrame::sbprintbillClick() {
    if (saveClick())
        guarded([this] { PrintDocument(true, false); });
}

// The program's one error guard: an error is shown as everywhere else.
bool DocumentFrame::guarded(const std::function<void()>& command) {
    return platform::runGuarded([&] {
        command();
        return true;
    });
}

void DocumentFrame::focusCustomer() {
    edcs->setFocus();
}

// The dialog is modal and works on the kind's settingsKey, for example "cqsalequote" for the
// quote.
void DocumentFrame::openGridSettings() {
    core::Tfrmgridsetting dlg(this);
    dlg.setWindowTitle(m_kind.settingsCaption);
    dlg.TableName = m_kind.settingsKey;
    dlg.exec();
}

bool DocumentFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Each key is looked at once, where it is first delivered, and only when
    // it is meant for this window: at the control with the focus or, while a
    // box's list shows, at that list, which then stands for its box.
    QWidget* box = platform::boxOfShownList(w);
    QWidget* target = box ? box : w;
    // Example: with two editors open, the application filter calls both of them. The editor that
    // does not contain the focused control returns false here, so each key runs the command of one
    // window only. A key that reaches a parent after the focused control has passed it on is also
    // ignored.
    if ((!box && w != QApplication::focusWidget()) || !(target == this || isAncestorOf(target)))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    QToolButton* command = nullptr;
    // The F keys click the title buttons, so a key runs exactly the same path as a mouse click.
    switch (ke->key()) {
    case Qt::Key_F2: command = spnewbill; break;
    case Qt::Key_F3: command = spsavebill; break;
    case Qt::Key_F7: command = sppreviewbill; break;
    case Qt::Key_F8: command = sbprintbill; break;
    default: break;
    }
    // Without a line grid "{" is plain text.
    const bool brace = braceStartsNewDocument() && ke->text() == QLatin1String("{");
    if (command || brace) {
        // The list closes first, as before any command, the text as typed.
        platform::closeShownList(w);
        (command ? command : spnewbill)->click();
        return command != nullptr;  // "{" reaches the focused control too
    }
    if (box)
        return false;  // Enter, Tab, Esc and the arrows are the list's
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // An open popup keeps Enter for itself.
        if (QApplication::activePopupWidget())
            return false;
        if (keepsEnter(w))
            return false;
        // In all other cases Enter works like Tab: it moves the focus to the next control in focus
        // order and is consumed.
        focusNextChild();
        return true;
    }
    return false;
}

}  // namespace sales
