/*
 * Builds the template designer's small modal dialogs with Qt widgets and converts between those
 * widgets and the report's cell values. Each dialog lays itself out in its constructor and ends
 * with AddOkCancel, so its layout must exist before that call. Callers fill a dialog through Load,
 * SetColors or the public widget pointers, then run it. On acceptance they read it back through
 * Rows and Columns, Borders, Bits, TextColor and BackColor, or the spin boxes. The colour dialog
 * keeps its current pair in m_text and m_back, and every change goes through SetColors, so the
 * preview panel and the stored values stay in step.
 */
#include "report/designer/designerdialogs.h"

#include "report/marginform.h"
#include "report/reportcontrol.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report::designer {

// Packs the channels as 0x00BBGGRR and drops alpha: QColor(255, 128, 0) gives 0xFF | 0x8000 | 0 =
// 0x000080FF.
TColor FromQColor(const QColor& c) {
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Adds the buttons to the dialog's existing layout, so the dialog must have a layout already or
// layout() is null. OK is the default button, so Enter accepts. The roles go to accept() and
// reject(), which subclasses may override.
void AddOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->layout()->addWidget(buttons);
}

// --- new table -----------------------------------------------------------------

TfrmNewTable::TfrmNewTable(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("请输入表格的行列的数目"));
    auto* all = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // These defaults give a 10 by 6 table when the user just presses OK.
    Edit1 = new QLineEdit(QStringLiteral("10"), this);
    Edit2 = new QLineEdit(QStringLiteral("6"), this);
    // Digits only; three of them keep a mistyped count from building a
    // table too large to handle.
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setMaxLength(3);
    }
    grid->addWidget(new QLabel(QStringLiteral("行:"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("列:"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    all->addLayout(grid);
    AddOkCancel(this);
}

// toInt() returns 0 on empty text, which the validator allows, so an emptied box yields 0 rows or
// columns. With the validator and the length cap, the range is 0 to 999.
int TfrmNewTable::Rows() const { return Edit1->text().toInt(); }
int TfrmNewTable::Columns() const { return Edit2->text().toInt(); }

// --- borders -------------------------------------------------------------------

namespace {
// Border widths are limited to 1 or 2, starting at 1.
QSpinBox* widthSpin(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(1, 2);
    s->setValue(1);
    return s;
}
}  // namespace

TBorderForm::TBorderForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("边框线"));
    auto* all = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("边框线"), this);
    auto* grid = new QGridLayout(group);
    LeftLine = new QCheckBox(QStringLiteral("左边线"), group);
    TopLine = new QCheckBox(QStringLiteral("上边线"), group);
    RightLine = new QCheckBox(QStringLiteral("右边线"), group);
    BottomLine = new QCheckBox(QStringLiteral("下边线"), group);
    SpinEdit1 = widthSpin(group);
    SpinEdit2 = widthSpin(group);
    SpinEdit3 = widthSpin(group);
    SpinEdit4 = widthSpin(group);
    // Pairs each side's check box with its width spin box, so one loop ticks the box and places
    // both on grid rows 0 to 3 in the order left, top, right, bottom.
    const std::pair<QCheckBox*, QSpinBox*> rows[] = {
        {LeftLine, SpinEdit1}, {TopLine, SpinEdit2}, {RightLine, SpinEdit3}, {BottomLine, SpinEdit4}};
    int r = 0;
    for (auto [box, spin] : rows) {
        box->setChecked(true);
        grid->addWidget(box, r, 0);
        grid->addWidget(spin, r++, 1);
    }
    auto* allOn = new QPushButton(QStringLiteral("添加全部"), group);
    auto* allOff = new QPushButton(QStringLiteral("取消全部"), group);
    // r is 4 after the loop, so the two bulk buttons sit on the row below the four sides.
    grid->addWidget(allOn, r, 0);
    grid->addWidget(allOff, r, 1);
    all->addWidget(group);
    AddOkCancel(this);
    connect(allOn, &QPushButton::clicked, this, &TBorderForm::SpeedButton1Click);
    connect(allOff, &QPushButton::clicked, this, &TBorderForm::SpeedButton2Click);
}

void TBorderForm::SpeedButton1Click() {
    for (QCheckBox* b : {LeftLine, TopLine, RightLine, BottomLine})
        b->setChecked(true);
}

void TBorderForm::SpeedButton2Click() {
    for (QCheckBox* b : {LeftLine, TopLine, RightLine, BottomLine})
        b->setChecked(false);
}

// Only reads the cell. QSpinBox clamps each width into 1 to 2, so a wider cell border shows as 2
// and comes back as 2 from Borders().
void TBorderForm::Load(const TReportCell& c) {
    LeftLine->setChecked(c.LeftBorder());
    TopLine->setChecked(c.TopBorder());
    RightLine->setChecked(c.RightBorder());
    BottomLine->setChecked(c.BottomBorder());
    SpinEdit1->setValue(c.LeftBorderWidth());
    SpinEdit2->setValue(c.TopBorderWidth());
    SpinEdit3->setValue(c.RightBorderWidth());
    SpinEdit4->setValue(c.BottomBorderWidth());
}

// Copies every box and spin box as shown; a width is returned even for a side that is unticked.
CellBorders TBorderForm::Borders() const {
    CellBorders b;
    b.left = LeftLine->isChecked();
    b.top = TopLine->isChecked();
    b.right = RightLine->isChecked();
    b.bottom = BottomLine->isChecked();
    b.leftWidth = SpinEdit1->value();
    b.topWidth = SpinEdit2->value();
    b.rightWidth = SpinEdit3->value();
    b.bottomWidth = SpinEdit4->value();
    return b;
}

// --- diagonals -------------------------------------------------------------------

TDiagonalForm::TDiagonalForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("斜线设置"));
    auto* all = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("斜线"), this);
    auto* grid = new QGridLayout(group);
    LeftDiagonal1 = new QCheckBox(QStringLiteral("左斜线1"), group);
    LeftDiagonal2 = new QCheckBox(QStringLiteral("左斜线2"), group);
    LeftDiagonal3 = new QCheckBox(QStringLiteral("左斜线3"), group);
    RightDiagonal1 = new QCheckBox(QStringLiteral("右斜线1"), group);
    RightDiagonal2 = new QCheckBox(QStringLiteral("右斜线2"), group);
    RightDiagonal3 = new QCheckBox(QStringLiteral("右斜线3"), group);
    grid->addWidget(LeftDiagonal1, 0, 0);
    grid->addWidget(LeftDiagonal2, 1, 0);
    grid->addWidget(LeftDiagonal3, 2, 0);
    grid->addWidget(RightDiagonal1, 0, 1);
    grid->addWidget(RightDiagonal2, 1, 1);
    grid->addWidget(RightDiagonal3, 2, 1);
    all->addWidget(group);
    AddOkCancel(this);
}

// ORs one flag per ticked box, and none ticked gives 0. Ticking the first left and the first right
// box gives kDiagTopLeftToBottomRight | kDiagTopRightToBottomLeft.
std::int32_t TDiagonalForm::Bits() const {
    std::int32_t bits = 0;
    const std::pair<QCheckBox*, std::int32_t> map[] = {
        {LeftDiagonal1, kDiagTopLeftToBottomRight},  {LeftDiagonal2, kDiagTopLeftToMiddleRight},
        {LeftDiagonal3, kDiagTopLeftToMiddleBottom}, {RightDiagonal1, kDiagTopRightToBottomLeft},
        {RightDiagonal2, kDiagTopRightToMiddleLeft}, {RightDiagonal3, kDiagTopRightToMiddleBottom}};
    for (auto [box, bit] : map)
        if (box->isChecked())
            bits |= bit;
    return bits;
}

// --- colours -------------------------------------------------------------------

TColorForm::TColorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("颜色设置"));
    auto* all = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral("颜色设置"), this);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumSize(180, 60);
    // Without auto-fill the label would not paint the Window colour that SetColors uses for the
    // background preview.
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::Panel);
    all->addWidget(Panel1);
    auto* row = new QHBoxLayout;
    auto* fore = new QPushButton(QStringLiteral("前景色"), this);
    auto* back = new QPushButton(QStringLiteral("背景色"), this);
    row->addWidget(fore);
    row->addWidget(back);
    all->addLayout(row);
    AddOkCancel(this);
    // Starts from black text on white; a caller that has a cell's colours calls SetColors again
    // after construction.
    SetColors(kBlack, kWhite);
    connect(fore, &QPushButton::clicked, this, &TColorForm::SpeedButton1Click);
    connect(back, &QPushButton::clicked, this, &TColorForm::SpeedButton2Click);
}

// This is the only place that changes the stored pair, so the preview always matches what
// TextColor and BackColor return.
void TColorForm::SetColors(TColor text, TColor back) {
    m_text = text;
    m_back = back;
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, ToQColor(back));
    pal.setColor(QPalette::WindowText, ToQColor(text));
    Panel1->setPalette(pal);
}

void TColorForm::SpeedButton1Click() {
    // The picker starts on the current text colour. On cancel it returns an invalid colour, and
    // both colours stay as they were.
    const QColor c = QColorDialog::getColor(ToQColor(m_text), this);
    if (c.isValid())
        SetColors(FromQColor(c), m_back);
}

void TColorForm::SpeedButton2Click() {
    // Works like the text button but for the background; the text colour is passed through
    // unchanged.
    const QColor c = QColorDialog::getColor(ToQColor(m_back), this);
    if (c.isValid())
        SetColors(m_text, FromQColor(c));
}

// --- split into columns ------------------------------------------------------------

TVSplitForm::TVSplitForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("横向拆分单元格"));
    auto* all = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("拆分个数"), this);
    auto* row = new QHBoxLayout(group);
    VSplitCount = new QSpinBox(group);
    // A split needs at least two parts, and the spin box lets at most 50 through.
    VSplitCount->setRange(2, 50);
    VSplitCount->setValue(2);
    row->addWidget(VSplitCount);
    all->addWidget(group);
    AddOkCancel(this);
}

// --- report properties ---------------------------------------------------------------

TMarginkForm::TMarginkForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("报表属性设置"));
    auto* all = new QVBoxLayout(this);
    auto* rows = new QHBoxLayout;
    rows->addWidget(new QLabel(QStringLiteral("每页打印行数:"), this));
    // The lines-per-page count is read back from edDataLine after the dialog is accepted.
    edDataLine = unlimitedSpin(this);
    rows->addWidget(edDataLine);
    all->addLayout(rows);
    auto* group = new QGroupBox(QStringLiteral("报表属性设置"), this);
    auto* grid = new QGridLayout(group);
    // The returned row index places the paper row directly under the margin rows.
    const int r = addMarginRows(grid, group, TopMargin, BottomMargin, LeftMargin, RightMargin);
    grid->addWidget(new QLabel(QStringLiteral("打印纸:"), group), r, 0);
    auto* paper = new QPushButton(QStringLiteral("打印纸"), group);
    grid->addWidget(paper, r, 1);
    all->addWidget(group);
    all->addWidget(new QLabel(QStringLiteral("单位:毫米"), this));
    AddOkCancel(this);
    connect(paper, &QPushButton::clicked, this, &TMarginkForm::sbPrintSettingClick);
}

// Opens the page setup with this dialog as parent; the margin spin boxes are not touched here.
void TMarginkForm::sbPrintSettingClick() {
    AskPaperSetting(this);
}

}  // namespace report::designer
