// Builds the three document templates the program ships with ("报价单.vlt",
// "销售单.vlt", "收款单.vlt") through the report engine's own table API.
//
//   maketemplates OUTDIR
//
// The texts use the variables and the "qx" fields the quote, bill and payment
// windows hand to the report. Exit code 0 on success, 1 when a file cannot be
// written, 2 on a usage error.
#include "platform/localisation.h"
#include "report/papersettings.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "report/textmeasure.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

using namespace report;

// Background colour of the column caption cells in the line tables.
constexpr TColor kHeadGrey = 0xEEEEEE;

// One cell of a template line; addLine places the cells of a line side by side in the order given,
// each as wide as its width in page pixels.
struct Cell {
    QString text;
    int width = 0;
    int align = 0;          // 0 left, 1 centre, 2 right
    bool border = false;
    bool bold = false;
    int px = 13;            // character height in page pixels
    // Display format of the cell's value, such as "0.00"; empty leaves the value unformatted.
    QString format;
    TColor back = kWhite;
};

// Captions are right-aligned so they sit against the value that follows, which is left-aligned;
// neither has a border.
Cell label(const QString& text, int width) { return {text, width, 2, false, false, 13}; }
Cell value(const QString& text, int width) { return {text, width, 0, false, false, 13}; }
// Bordered table cell, centred unless told otherwise; numeric columns pass 2 to align right.
Cell grid(const QString& text, int width, int align = 1, const QString& format = {}) {
    return {text, width, align, true, false, 13, format};
}
// A sum cell: its line is measured with the expression text, so the font is
// kept small enough for "`SUMPAGE(n)" to stay on one line.
Cell sum(const QString& text, int width, const QString& format = QStringLiteral("0.00")) {
    // Right-aligned and bordered; quantity sums pass an empty format so they are not forced to two
    // decimals.
    return {text, width, 2, true, false, 11, format};
}

// Every template cell uses the same face, with the height set negative as in the LOGFONT
// convention, and weight 700 for bold or 400 for normal.
LogFont fontOf(const Cell& c) {
    LogFont f = DefaultCellFont();
    f.SetFaceName(QStringLiteral("宋体"));
    f.lfHeight = -c.px;
    f.lfWeight = c.bold ? 700 : 400;
    f.lfCharSet = 134;  // GB2312
    return f;
}

// Cells are laid out from the left margin, each starting where the previous one ended. Every line
// in these templates sums to 678: for example 50+290+50+120+50+118 in the address line, so rows
// line up with the full-width title cells.
void addLine(TReportTable& table, const QList<Cell>& cells, int height = 0) {
    TReportLine* line = table.AddLine();
    line->SetDragHeight(height);
    int x = table.Header.LeftMarginPx;
    for (const Cell& c : cells) {
        TReportCell* cell = line->AddCell();
        cell->SetCellLeft(x);
        cell->SetCellWidth(c.width);
        cell->SetLeftBorder(c.border);
        cell->SetTopBorder(c.border);
        cell->SetRightBorder(c.border);
        cell->SetBottomBorder(c.border);
        cell->SetLogFont(fontOf(c));
        cell->SetHorzAlign(c.align);
        cell->SetVertAlign(1);
        cell->SetBackColor(c.back);
        cell->SetDisplayFormat(c.format);
        cell->SetCellText(c.text);
        x += c.width;
    }
}

// Must run before any addLine, which reads LeftMarginPx. The same margin is used on all four sides
// and stored both in millimetres and converted to page pixels.
void startTable(TReportTable& table, int widthPx, int heightPx, int marginMm) {
    TableHeader& h = table.Header;
    h.PageWidthPx = widthPx;
    h.PageHeightPx = heightPx;
    h.LeftMarginMm = h.TopMarginMm = h.RightMarginMm = h.BottomMarginMm = marginMm;
    h.LeftMarginPx = h.TopMarginPx = h.RightMarginPx = h.BottomMarginPx = MmToPagePixels(marginMm);
}

// Centred, bold, borderless cell for company names and document titles.
Cell title(const QString& text, int width, int px) {
    Cell c{text, width, 1, false, true, px};
    return c;
}

// The company block every document starts with.
void companyHead(TReportTable& t, const QString& documentTitle) {
    // Texts starting with a backtick are the variables the windows fill in; the company name gets
    // a 36-pixel-high line.
    addLine(t, {title(QStringLiteral("`公司名称"), 678, 22)}, 36);
    addLine(t, {label(QStringLiteral("地址:"), 50), value(QStringLiteral("`公司地址"), 290),
                label(QStringLiteral("电话:"), 50), value(QStringLiteral("`联系电话"), 120),
                label(QStringLiteral("传真:"), 50), value(QStringLiteral("`传真"), 118)});
    addLine(t, {title(documentTitle, 678, 20)}, 40);
}

// Column captions, the line of each "qx" row and the page subtotal.
void lineTable(TReportTable& t) {
    // The widths 40, 108, 84, 90 and 40 add up to 362, the width of the subtotal and total
    // captions below. This makes their sum cells fall under the quantity column (88) and the
    // amount column (92).
    Cell head[] = {grid(QStringLiteral("序号"), 40),   grid(QStringLiteral("产品名称"), 108),
                   grid(QStringLiteral("型号"), 84),   grid(QStringLiteral("规格"), 90),
                   grid(QStringLiteral("单位"), 40),   grid(QStringLiteral("数量"), 88),
                   grid(QStringLiteral("单价(元)"), 72), grid(QStringLiteral("金额(元)"), 92),
                   grid(QStringLiteral("备注"), 64)};
    QList<Cell> caption;
    // Each cell is copied, so the head array stays plain while the caption list gets bold grey
    // cells.
    for (Cell c : head) {
        c.bold = true;
        c.back = kHeadGrey;
        caption << c;
    }
    addLine(t, caption, 26);
    // The "#qx." cells name fields of each data row; text columns are left-aligned, numbers
    // right-aligned, and line number and unit stay centred.
    addLine(t, {grid(QStringLiteral("#qx.行号"), 40), grid(QStringLiteral("#qx.产品名称"), 108, 0),
                grid(QStringLiteral("#qx.型号"), 84, 0), grid(QStringLiteral("#qx.规格"), 90, 0),
                grid(QStringLiteral("#qx.单位"), 40), grid(QStringLiteral("#qx.数量"), 88, 2),
                grid(QStringLiteral("#qx.价格"), 72, 2, QStringLiteral("0.00")),
                grid(QStringLiteral("#qx.金额"), 92, 2, QStringLiteral("0.00")),
                grid(QStringLiteral("#qx.行备注"), 64, 0)},
            24);
    // Cells 6 and 8 of the row line are quantity and amount.
    addLine(t, {grid(QStringLiteral("本页小计"), 362), sum(QStringLiteral("`SUMPAGE(6)"), 88, {}),
                grid(QString(), 72), sum(QStringLiteral("`SUMPAGE(8)"), 92),
                grid(QString(), 64)},
            24);
    // The grand total caption is bold, unlike the page subtotal caption.
    Cell total = grid(QStringLiteral("合    计"), 362);
    total.bold = true;
    addLine(t, {total, sum(QStringLiteral("`SUMALL(6)"), 88, {}), grid(QString(), 72),
                sum(QStringLiteral("`SUMALL(8)"), 92), grid(QString(), 64)},
            24);
    // 110+408+60+100 also makes 678; the small-figure cell repeats the amount total SUMALL(8)
    // beside the written-out amount.
    addLine(t, {grid(QStringLiteral("人民币(大写):"), 110), grid(QStringLiteral("`大写"), 408, 0),
                grid(QStringLiteral("小写:￥"), 60), sum(QStringLiteral("`SUMALL(8)"), 100)},
            26);
}

// The bank details, tax number and the people on the document; the quote and the bill share this
// block, while the receipt writes its own block without the tax line.
void bankAndPeople(TReportTable& t) {
    addLine(t, {label(QStringLiteral("开户银行:"), 70), value(QStringLiteral("`开户银行"), 270),
                label(QStringLiteral("银行账号:"), 70), value(QStringLiteral("`银行账号"), 268)});
    addLine(t, {label(QStringLiteral("税号:"), 70), value(QStringLiteral("`税号"), 608)});
    addLine(t, {label(QStringLiteral("制单:"), 50), value(QStringLiteral("`制单"), 176),
                label(QStringLiteral("经手:"), 50), value(QStringLiteral("`经手"), 176),
                label(QStringLiteral("业务员:"), 60), value(QStringLiteral("`业务员"), 166)});
}

// 794 by 1123 page pixels is A4 portrait in the same units in which 794 by 559 is the receipt's A5
// landscape.
void quoteTemplate(TReportTable& t) {
    startTable(t, 794, 1123, 15);
    companyHead(t, QStringLiteral("报  价  单"));
    addLine(t, {label(QStringLiteral("客户名称:"), 70), value(QStringLiteral("`客户"), 270),
                label(QStringLiteral("报价单号:"), 70), value(QStringLiteral("`单号"), 268)});
    addLine(t, {label(QStringLiteral("联系电话:"), 70), value(QStringLiteral("`客户电话"), 270),
                label(QStringLiteral("报价日期:"), 70), value(QStringLiteral("`日期"), 268)});
    addLine(t, {label(QStringLiteral("传真:"), 70), value(QStringLiteral("`客户传真"), 270),
                label(QStringLiteral("有效日期:"), 70), value(QStringLiteral("`有效日期"), 268)});
    addLine(t, {label(QStringLiteral("客户地址:"), 70), value(QStringLiteral("`客户地址"), 270),
                label(QStringLiteral("合同号:"), 70), value(QStringLiteral("`合同号"), 268)});
    addLine(t, {label(QStringLiteral("送货地址:"), 70), value(QStringLiteral("`送货地址"), 608)});
    lineTable(t);
    addLine(t, {label(QStringLiteral("备注:"), 70), value(QStringLiteral("`备注"), 270),
                label(QStringLiteral("材料价格:"), 70), value(QStringLiteral("`材料价格"), 268)});
    // Has no backtick, so it prints as written on every quote.
    addLine(t, {value(QStringLiteral("以上报价含税，以本单有效日期为准；价格随铜、铝材料价格变动时另行报价。"), 678)});
    bankAndPeople(t);
    // The page-number cell is built inline: right-aligned, borderless, 12 pixels high; 150+228+300
    // fills the 678 width.
    addLine(t, {label(QStringLiteral("客户确认(签字盖章):"), 150), value(QString(), 228),
                {QStringLiteral("`PAGENUM/"), 300, 2, false, false, 12}},
            30);
}

// Follows the quote's layout but without the fax and valid-date lines and the fixed price note,
// with one full-width remark line instead.
void billTemplate(TReportTable& t) {
    startTable(t, 794, 1123, 15);
    companyHead(t, QStringLiteral("销 售 (送 货) 单"));
    addLine(t, {label(QStringLiteral("客户名称:"), 70), value(QStringLiteral("`客户"), 270),
                label(QStringLiteral("单号:"), 70), value(QStringLiteral("`单号"), 268)});
    addLine(t, {label(QStringLiteral("联系电话:"), 70), value(QStringLiteral("`客户电话"), 270),
                label(QStringLiteral("日期:"), 70), value(QStringLiteral("`日期"), 268)});
    addLine(t, {label(QStringLiteral("送货地址:"), 70), value(QStringLiteral("`送货地址"), 270),
                label(QStringLiteral("合同号:"), 70), value(QStringLiteral("`合同号"), 268)});
    addLine(t, {label(QStringLiteral("客户地址:"), 70), value(QStringLiteral("`客户地址"), 270),
                label(QStringLiteral("发票号:"), 70), value(QStringLiteral("`车牌"), 268)});
    lineTable(t);
    addLine(t, {label(QStringLiteral("备注:"), 70), value(QStringLiteral("`备注"), 608)});
    bankAndPeople(t);
    addLine(t, {label(QStringLiteral("收货人(签字):"), 150), value(QString(), 228),
                {QStringLiteral("`PAGENUM/"), 300, 2, false, false, 12}},
            30);
}

void receiptTemplate(TReportTable& t) {
    // The receipt has no company address block and no product table; its rows are payment lines
    // from the "qx" fields.
    startTable(t, 794, 559, 15);  // A5 landscape
    addLine(t, {title(QStringLiteral("`公司名称"), 678, 20)}, 32);
    addLine(t, {title(QStringLiteral("收  款  收  据"), 678, 18)}, 34);
    addLine(t, {label(QStringLiteral("客户名称:"), 70), value(QStringLiteral("`客户名称"), 338),
                label(QStringLiteral("收款单号:"), 70), value(QStringLiteral("`收款单号"), 200)});
    addLine(t, {label(QStringLiteral("客户电话:"), 70), value(QStringLiteral("`客户电话"), 338),
                label(QStringLiteral("收款日期:"), 70), value(QStringLiteral("`收款日期"), 200)});
    // Already a list, so the caption cells are made bold and grey in place through a reference.
    QList<Cell> caption = {grid(QStringLiteral("合同号"), 170), grid(QStringLiteral("出库单号"), 170),
                           grid(QStringLiteral("摘要"), 198), grid(QStringLiteral("金额(元)"), 140)};
    for (Cell& c : caption) {
        c.bold = true;
        c.back = kHeadGrey;
    }
    addLine(t, caption, 26);
    addLine(t, {grid(QStringLiteral("#qx.fcontractno"), 170, 0), grid(QStringLiteral("#qx.foutstockno"), 170, 0),
                grid(QStringLiteral("#qx.fmemo"), 198, 0),
                grid(QStringLiteral("#qx.famount"), 140, 2, QStringLiteral("0.00"))},
            26);
    // SUMALL(4) totals the fourth cell of the row line, the amount; 110+368+60+140 gives 678.
    addLine(t, {grid(QStringLiteral("人民币(大写):"), 110), grid(QStringLiteral("`大写"), 368, 0),
                grid(QStringLiteral("小写:￥"), 60), sum(QStringLiteral("`SUMALL(4)"), 140)},
            28);
    addLine(t, {label(QStringLiteral("开户银行:"), 70), value(QStringLiteral("`开户银行"), 270),
                label(QStringLiteral("银行账号:"), 70), value(QStringLiteral("`银行账号"), 268)});
    addLine(t, {label(QStringLiteral("制单:"), 50), value(QStringLiteral("`制单"), 176),
                label(QStringLiteral("经手:"), 50), value(QStringLiteral("`经手"), 176),
                label(QStringLiteral("业务员:"), 60), value(QStringLiteral("`业务员"), 166)});
    // The company name is printed again as the receiving unit beside the stamp caption.
    addLine(t, {label(QStringLiteral("收款单位(盖章):"), 150), value(QStringLiteral("`公司名称"), 228),
                {QStringLiteral("`PAGENUM/"), 300, 2, false, false, 12}},
            30);
}

}  // namespace

// A GUI application is needed so text can be measured in real fonts. It is forced onto the
// offscreen platform unless one is set, so the tool runs without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The cells are measured in the fonts the program draws them with.
    platform::installFontSubstitutions();
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        err << "usage: maketemplates OUTDIR" << Qt::endl;
        return 2;
    }
    // mkpath also creates missing parent folders; an existing folder is used as it is.
    const QDir out(args[0]);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << Qt::endl;
        return 1;
    }
    // File name, the function that fills the table, and the paper to select before saving.
    struct Doc {
        const char* name;
        void (*build)(TReportTable&);
        PaperSetting paper;
    };
    // The quote and the bill share one paper setting; the receipt has its own.
    const Doc docs[] = {
        {"报价单.vlt", quoteTemplate, {9, 1, 2970, 2100}},
        {"销售单.vlt", billTemplate, {9, 1, 2970, 2100}},
        {"收款单.vlt", receiptTemplate, {11, 2, 2100, 1480}},
    };
    // For each file the order is: fill a fresh table, lay it out once all lines are added, select
    // that file's paper, then save.
    for (const Doc& d : docs) {
        TReportTable table;
        d.build(table);
        table.Layout();
        SetCurrentPaper(d.paper);
        QString error;
        const QString file = out.filePath(QString::fromUtf8(d.name));
        // The first failure stops the run with exit code 1; files already written stay in place.
        if (!SaveTemplateFile(file, table, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        // Progress goes to standard error, like the errors, leaving standard output empty.
        err << "wrote " << file << Qt::endl;
    }
    return 0;
}
