// The designer's main menu, popup menu and two tool bars, and the tool bars'
// display of the last selected cell.
#include "report/designer/creportform.h"
#include "report/reportcontrol.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace report::designer {

namespace {

using Handler = void (TCreportForm::*)();

// Adds a flat tool button as the next item of bar's layout, so buttons appear in call order. bar
// must already have a layout, as toolbar() gives it. A toggle button keeps its checked state
// between clicks.
QToolButton* button(QWidget* bar, const QString& text, const QString& hint, bool toggle = false) {
    auto* b = new QToolButton(bar);
    b->setAutoRaise(true);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(toggle);
    b->setMinimumHeight(24);
    bar->layout()->addWidget(b);
    return b;
}

// A tool bar is a plain widget holding one horizontal row. It takes the application palette and
// fills its background with it, so it does not show the window colour the constructor sets on the
// dialog.
QWidget* toolbar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    bar->setPalette(QApplication::palette());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(1);
    return bar;
}

}  // namespace

// Creates the menu bar and the popup menu. The constructor puts m_menuBar into its layout
// afterwards, so this must run first. Each entry calls a TCreportForm method through a pointer to
// member.
void TCreportForm::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setAutoFillBackground(true);
    m_menuBar->setPalette(QApplication::palette());
    // add captures the member pointer and calls it on this when the action fires; an empty key
    // sequence leaves the action with no shortcut.
    auto add = [this](QMenu* menu, const QString& text, Handler h, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(text, this, [this, h] { (this->*h)(); });
        a->setShortcut(key);
        return a;
    };
    QMenu* T1 = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    add(T1, QStringLiteral("打开(&O)"), &TCreportForm::FileOpenClick, QKeySequence(Qt::CTRL | Qt::Key_O));
    add(T1, QStringLiteral("关闭(&C)"), &TCreportForm::FileCloseClick);
    // N29Click returns bool, so it does not fit the void Handler type and gets its own lambda
    // instead of going through add.
    T1->addAction(QStringLiteral("保存"), QKeySequence(Qt::Key_F2), this, [this] { N29Click(); });
    add(T1, QStringLiteral("保存为(&S)"), &TCreportForm::FileSaveClick, QKeySequence(Qt::CTRL | Qt::Key_S));
    // The recent-file submenu starts empty; T1Click fills it each time the file menu is about to
    // open.
    file1 = T1->addMenu(QStringLiteral("最近设计的文件"));
    T1->addSeparator();
    add(T1, QStringLiteral("报表属性设置(&M)"), &TCreportForm::MarginSettingClick);
    T1->addSeparator();
    add(T1, QStringLiteral("打印"), &TCreportForm::PrintItClick, QKeySequence(Qt::CTRL | Qt::Key_P));
    T1->addSeparator();
    T1->addAction(QStringLiteral("退出(&X)"), QKeySequence(Qt::ALT | Qt::Key_F4), this, &TCreportForm::reject);
    // Rebuilding on aboutToShow keeps the recent list in step with every open and save made since
    // the menu was last shown.
    connect(T1, &QMenu::aboutToShow, this, &TCreportForm::T1Click);

    QMenu* T2 = m_menuBar->addMenu(QStringLiteral("表格(&T)"));
    add(T2, QStringLiteral("新建表格(&N)"), &TCreportForm::NewTableClick, QKeySequence(Qt::CTRL | Qt::Key_N));
    T2->addSeparator();
    add(T2, QStringLiteral("插入行(&I)"), &TCreportForm::InsertLineClick);
    add(T2, QStringLiteral("添加行(&A)"), &TCreportForm::AddLineClick);
    add(T2, QStringLiteral("删除行(&D)"), &TCreportForm::DeleteLineClick);
    T2->addSeparator();
    add(T2, QStringLiteral("插入单元格"), &TCreportForm::InsertCellClick);
    add(T2, QStringLiteral("添加单元格"), &TCreportForm::AddCellClick);
    add(T2, QStringLiteral("删除单元格"), &TCreportForm::DeleteCellClick);
    T2->addSeparator();
    add(T2, QStringLiteral("合并单元格(&C)"), &TCreportForm::CombineCellsClick);
    add(T2, QStringLiteral("纵向拆分单元格"), &TCreportForm::VSplitCellClick);
    add(T2, QStringLiteral("拆分单元格(&L)"), &TCreportForm::SplitCellClick);
    T2->addSeparator();
    add(T2, QStringLiteral("边框线"), &TCreportForm::CellBorderLineClick);
    add(T2, QStringLiteral("斜线"), &TCreportForm::CellDiagonalLineClick);
    add(T2, QStringLiteral("字体..."), &TCreportForm::CellFontClick);
    add(T2, QStringLiteral("颜色..."), &TCreportForm::CellColorClick);
    T2->addSeparator();
    add(T2, QStringLiteral("插入变量"), &TCreportForm::nINSVARClick);
    add(T2, QStringLiteral("插入字段"), &TCreportForm::nINSFIELDClick);

    // The popup repeats the table menu's commands; the constructor connects the control's
    // contextMenuWanted signal to show it at the requested point.
    PopupMenu1 = new QMenu(this);
    const std::pair<const char*, Handler> popup[] = {
        {"插入行", &TCreportForm::InsertLineClick},      {"添加行", &TCreportForm::AddLineClick},
        {"删除行", &TCreportForm::DeleteLineClick},      {nullptr, nullptr},
        {"插入单元格", &TCreportForm::InsertCellClick},  {"添加单元格", &TCreportForm::AddCellClick},
        {"删除单元格", &TCreportForm::DeleteCellClick},  {nullptr, nullptr},
        {"合并单元格", &TCreportForm::CombineCellsClick}, {"拆分纵向单元格", &TCreportForm::VSplitCellClick},
        {"拆分单元格", &TCreportForm::SplitCellClick},   {nullptr, nullptr},
        {"边框线", &TCreportForm::CellBorderLineClick},  {"斜线", &TCreportForm::CellDiagonalLineClick},
        {"字体...", &TCreportForm::CellFontClick},       {"颜色...", &TCreportForm::CellColorClick},
        {nullptr, nullptr},
        {"插入变量", &TCreportForm::nINSVARClick},       {"插入字段", &TCreportForm::nINSFIELDClick}};
    // A null text stands for a separator, so groups are read top to bottom: for example, the
    // fourth entry splits the row commands from the cell commands.
    for (const auto& [text, h] : popup) {
        if (!text)
            PopupMenu1->addSeparator();
        else
            add(PopupMenu1, QString::fromUtf8(text), h);
    }
}

// Builds Panel3 for file, table and zoom commands, and Panel4 for the font, alignment, format,
// variable and picture controls. The combo boxes' signals are connected only at the end, after
// their starting selections are made.
void TCreportForm::buildToolbars() {
    Panel3 = toolbar(this);
    // Each row holds button text, tool tip and handler. A null handler marks the save button,
    // which needs N29Click and its bool return.
    const std::tuple<const char*, const char*, Handler> first[] = {
        {"打开", "打开report文件", &TCreportForm::FileOpenClick},
        {"新建", "新建表格", &TCreportForm::NewTableClick},
        {"关闭", "关闭当前文件", &TCreportForm::FileCloseClick},
        {"保存", "保存", nullptr},
        {"属性", "打印设置", &TCreportForm::MarginSettingClick},
        {"打印", "打印", &TCreportForm::PrintItClick},
        {"插入行", "插入一行表格", &TCreportForm::InsertLineClick},
        {"添加行", "添加一行表格", &TCreportForm::AddLineClick},
        {"删除行", "删除一行表格", &TCreportForm::DeleteLineClick},
        {"添加格", "添加单元格", &TCreportForm::AddCellClick},
        {"插入格", "插入一个单元格", &TCreportForm::InsertCellClick},
        {"删除格", "删除单元格", &TCreportForm::DeleteCellClick},
        {"合", "合并单元格", &TCreportForm::CombineCellsClick},
        {"拆", "纵向拆分单元格", &TCreportForm::VSplitCellClick},
        {"拆", "拆分单元格", &TCreportForm::SplitCellClick},
        {"边框", "单元格边框设置", &TCreportForm::CellBorderLineClick},
        {"斜线", "单元格斜线设置", &TCreportForm::CellDiagonalLineClick},
        {"字体", "字体设置", &TCreportForm::CellFontClick},
        {"颜色", "单元格颜色设置", &TCreportForm::CellColorClick},
        {"适合", "宿放为窗口大小", &TCreportForm::SpeedButton8Click},
        {"放大", "放大", &TCreportForm::SpeedButton12Click},
        {"缩小", "缩小", &TCreportForm::SpeedButton15Click}};
    for (const auto& [text, hint, h] : first) {
        QToolButton* b = button(Panel3, QString::fromUtf8(text), QString::fromUtf8(hint));
        // Structured bindings could not be captured before C++20, so h is copied into the lambda
        // by an init-capture.
        if (h)
            connect(b, &QToolButton::clicked, this, [this, h = h] { (this->*h)(); });
        else
            connect(b, &QToolButton::clicked, this, [this] { N29Click(); });
    }
    // ShowCellSettings sets this toggle from the last selected cell, and spReadOnlyClick applies
    // its new state to the selection.
    spReadOnly = button(Panel3, QStringLiteral("只读"), QStringLiteral("单元格只读"), true);
    connect(spReadOnly, &QToolButton::clicked, this, &TCreportForm::spReadOnlyClick);
    connect(button(Panel3, QStringLiteral("退出"), QStringLiteral("退出")), &QToolButton::clicked, this,
            &TCreportForm::reject);
    // The trailing stretch keeps the buttons packed to the left when the window is wider than the
    // row.
    static_cast<QHBoxLayout*>(Panel3->layout())->addStretch();

    Panel4 = toolbar(this);
    fontbox = new QComboBox(Panel4);
    fontbox->addItems(QFontDatabase::families());
    // Templates name Windows faces that reach an installed font by
    // substitution; they are offered under the names the files keep.
    for (const char* face : {"Tahoma", "宋体"}) {
        const QString name = QString::fromUtf8(face);
        // A name is added only when no installed family already has it and Qt knows a substitute
        // for it. insertItem(0, …) puts it ahead of the installed families.
        if (fontbox->findText(name) < 0 && !QFont::substitutes(name).isEmpty())
            fontbox->insertItem(0, name);
    }
    fontbox->setMinimumWidth(140);
    Panel4->layout()->addWidget(fontbox);
    fontsize = new QComboBox(Panel4);
    fontsize->setEditable(true);
    fontsize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    Panel4->layout()->addWidget(fontsize);
    // Index 1 is a fallback starting face; the search for 宋体 below replaces it whenever that name
    // is in the list, either installed or added above.
    if (fontbox->count() > 1)
        fontbox->setCurrentIndex(1);
    // Index 1 of the sizes is "9", the same size toolbarFont falls back to.
    fontsize->setCurrentIndex(1);
    if (const int song = fontbox->findText(QStringLiteral("宋体")); song >= 0)
        fontbox->setCurrentIndex(song);
    bold = button(Panel4, QStringLiteral("B"), QStringLiteral("打印设置"), true);
    italic = button(Panel4, QStringLiteral("I"), QStringLiteral("打印设置"), true);
    underline = button(Panel4, QStringLiteral("U"), QStringLiteral("打印设置"), true);
    left1 = button(Panel4, QStringLiteral("左"), QStringLiteral("打印设置"), true);
    center1 = button(Panel4, QStringLiteral("中"), QStringLiteral("打印设置"), true);
    right1 = button(Panel4, QStringLiteral("右"), QStringLiteral("打印设置"), true);
    top1 = button(Panel4, QStringLiteral("上"), QStringLiteral("打印设置"), true);
    medium1 = button(Panel4, QStringLiteral("居中"), QStringLiteral("打印设置"), true);
    bottom1 = button(Panel4, QStringLiteral("下"), QStringLiteral("打印设置"), true);
    // A QButtonGroup is exclusive by default, so checking one alignment unchecks the other two in
    // its group. Horizontal and vertical are separate groups, so one of each can be on.
    auto* horz = new QButtonGroup(this);
    auto* vert = new QButtonGroup(this);
    for (QToolButton* b : {left1, center1, right1})
        horz->addButton(b);
    for (QToolButton* b : {top1, medium1, bottom1})
        vert->addButton(b);
    // All six alignment buttons share one handler, which reads both groups and sets horizontal and
    // vertical together.
    for (QToolButton* b : {left1, center1, right1, top1, medium1, bottom1})
        connect(b, &QToolButton::clicked, this, &TCreportForm::left1Click);
    // Bold, italic and underline rebuild and apply the whole toolbar font, as the face and size
    // boxes do.
    for (QToolButton* b : {bold, italic, underline})
        connect(b, &QToolButton::clicked, this, &TCreportForm::fontboxChange);
    Panel4->layout()->addWidget(new QLabel(QStringLiteral("数值格式:"), Panel4));
    CellDispFormt = new QComboBox(Panel4);
    CellDispFormt->setEditable(true);
    CellDispFormt->addItems({"0", "0.0", "0.00", "0,.00", "0,.000", "0,.0000"});
    // Index -1 leaves the box empty until a cell's format is shown; the box is editable, so typed
    // formats are accepted too.
    CellDispFormt->setCurrentIndex(-1);
    Panel4->layout()->addWidget(CellDispFormt);
    Panel4->layout()->addWidget(new QLabel(QStringLiteral("变量与函数:"), Panel4));
    Lsum = new QComboBox(Panel4);
    Lsum->addItems({"SumPage()", "SumAll()", "PageNum", "PageNum/", "PageNum-", "Date", "Time", "DateTime"});
    // Lsum also starts empty. It is connected to activated below, which fires only on a user's
    // choice, even when the same entry is picked again.
    Lsum->setCurrentIndex(-1);
    Panel4->layout()->addWidget(Lsum);
    connect(button(Panel4, QStringLiteral("填图片"), QStringLiteral("填图片")), &QToolButton::clicked, this,
            &TCreportForm::SpeedButton10Click);
    connect(button(Panel4, QStringLiteral("清图片"), QStringLiteral("清图片")), &QToolButton::clicked, this,
            &TCreportForm::SpeedButton16Click);
    static_cast<QHBoxLayout*>(Panel4->layout())->addStretch();

    // Connected last, so the setCurrentIndex calls above do not run fontboxChange or
    // fontsizeChange while the window is still being built.
    connect(fontbox, &QComboBox::currentIndexChanged, this, &TCreportForm::fontboxChange);
    connect(fontsize, &QComboBox::currentTextChanged, this, &TCreportForm::fontsizeChange);
    connect(CellDispFormt, &QComboBox::currentTextChanged, this, &TCreportForm::CellDispFormtChange);
    connect(Lsum, &QComboBox::activated, this, &TCreportForm::LsumChange);
}

// Copies the last selected cell's settings into the tool bars once a selection ends. With no such
// cell, the controls keep what they show.
void TCreportForm::ShowCellSettings() {
    const TReportCell* cell = ReportControl1->Editor().LastSelectedCell();
    if (!cell)
        return;
    // While the flag is set, the handlers reached by the setChecked, setCurrentIndex and
    // setEditText calls below return at once. Showing a cell's settings therefore never writes
    // them back to the selection.
    m_updatingToolbars = true;
    Panel3->setEnabled(false);
    Panel4->setEnabled(false);
    const QToolButton* horz[] = {left1, center1, right1};
    const QToolButton* vert[] = {top1, medium1, bottom1};
    // Align values index the button arrays: 0, 1 and 2 stand for left, centre and right, or for
    // top, middle and bottom. Any other value changes no button.
    if (cell->HorzAlign() >= 0 && cell->HorzAlign() <= 2)
        const_cast<QToolButton*>(horz[cell->HorzAlign()])->setChecked(true);
    if (cell->VertAlign() >= 0 && cell->VertAlign() <= 2)
        const_cast<QToolButton*>(vert[cell->VertAlign()])->setChecked(true);
    const LogFont& font = cell->GetLogFont();
    italic->setChecked(font.lfItalic == 1);
    underline->setChecked(font.lfUnderline == 1);
    // A weight of exactly 700 counts as bold, matching the 700 or 400 that toolbarFont writes.
    bold->setChecked(font.lfWeight == 700);
    spReadOnly->setChecked(cell->ReadOnly());
    // A face missing from the list leaves the box on its current face.
    if (const int i = fontbox->findText(font.FaceName()); i >= 0)
        fontbox->setCurrentIndex(i);
    // The size goes through tenths of a point and is truncated. With kScreenDpi at 96, a height of
    // -12 gives 12 * 720 / 96 = 90 tenths, then 9.
    fontsize->setEditText(QString::number((std::abs(font.lfHeight) * 720 / kScreenDpi) / 10));
    CellDispFormt->setEditText(cell->DisplayFormat());
    Panel3->setEnabled(true);
    Panel4->setEnabled(true);
    m_updatingToolbars = false;
}

// Starts from DefaultCellFont, so every field the tool bars do not set keeps its default.
LogFont TCreportForm::toolbarFont() const {
    LogFont font = DefaultCellFont();
    font.SetFaceName(fontbox->currentText());
    bool ok = false;
    int size = fontsize->currentText().trimmed().toInt(&ok);
    // An empty, non-numeric, zero or negative size falls back to 9 points.
    if (!ok || size <= 0)
        size = 9;
    // Points to a character height at the screen's 96 per inch, rounded.
    font.lfHeight = -int((size * 96LL * 2 + 72) / (72 * 2));
    font.lfWeight = bold->isChecked() ? 700 : 400;
    font.lfItalic = italic->isChecked() ? 1 : 0;
    font.lfUnderline = underline->isChecked() ? 1 : 0;
    return font;
}

}  // namespace report::designer
