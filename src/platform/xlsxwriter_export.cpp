/*
 * Exports a GridModel to an .xlsx file with libxlsxwriter. It picks the columns to export and sets
 * their widths, then writes each cell as a number, a string or an aligned blank, then merges the
 * spans whose columns all survived. A Formats cache gives one shared format to each pair of
 * alignment and decimals. The workbook is written to a temporary file beside the target and
 * renamed over it only after it closes without error.
 */
#include "platform/xlsxwriter_export.h"

#include "platform/gridmodel.h"
#include "platform/numfmt.h"
#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <map>

namespace platform {
namespace {

// Only texts that Excel will show back unchanged become numbers: no leading
// zeros ("007"), no sign but "-", no exponent, at most 15 significant
// digits. Codes and long digit strings stay text.
std::optional<int> numberDecimals(const QString& text) {
    // Static so the pattern is compiled once. Group 3 holds the fraction digits, and their count
    // becomes the decimals shown: "12.50" gives 2, so the trailing zero stays on display.
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || !ParseNumber(text))
        return std::nullopt;
    // Significant digits are counted without the sign, the point and leading zeros: "-0.0012"
    // becomes "00012", then "12", which is two digits. Trailing zeros do count, so "1.50" has
    // three.
    QString digits = text;
    digits.remove(u'-').remove(u'.');
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 15)
        return std::nullopt;
    return int(m.captured(3).size());
}

// Excel's default font shows about 7 pixels per character plus 5 of padding.
double excelWidthFromPixels(int pixels) {
    // Narrow columns scale linearly up to 1.0 at 12 pixels. Wider ones drop the padding, so 75
    // pixels give (75-5)/7 = 10 characters.
    if (pixels <= 12)
        return pixels / 12.0;
    return (pixels - 5) / 7.0;
}

// Gives out one libxlsxwriter format for each pair of alignment and decimals, so cells that look
// alike share a format. The workbook owns the formats until it closes; the map only holds
// pointers.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : m_wb(wb) {}
    lxw_format* get(GridAlign align, int decimals) {
        // nullptr leaves the cell with the library's default format.
        if (align == GridAlign::Unset && decimals <= 0)
            return nullptr;
        const auto key = std::make_pair(int(align), decimals);
        auto it = m_cache.find(key);
        if (it != m_cache.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        switch (align) {
        case GridAlign::Left:
            format_set_align(f, LXW_ALIGN_LEFT);
            break;
        case GridAlign::Center:
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case GridAlign::Right:
            format_set_align(f, LXW_ALIGN_RIGHT);
            break;
        case GridAlign::Unset:
            break;
        }
        // Every format made here also centers vertically, so only cells with an alignment or
        // decimals get vertical centering.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (decimals > 0) {
            // 3 decimals give the pattern "0.000".
            const QByteArray pattern = QByteArray("0.") + QByteArray(decimals, '0');
            format_set_num_format(f, pattern.constData());
        }
        m_cache.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* m_wb;
    std::map<std::pair<int, int>, lxw_format*> m_cache;
};

}  // namespace

QString WriteGridToXlsx(const GridModel& grid, const QString& fileName, const QString& sheetName,
                        const XlsxExportOptions& options) {
    if (fileName.trimmed().isEmpty())
        return QStringLiteral("没有文件名");
    const QFileInfo target(fileName);
    // Written beside the target first, so a failure leaves an existing file
    // as it was.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    // The temporary file only reserves a unique name. It is closed right after so the library can
    // open that path itself.
    if (!temp.open())
        return QStringLiteral("无法写入文件夹 %1：%2").arg(target.absolutePath(), temp.errorString());
    const QString tempName = temp.fileName();
    temp.close();

    const QByteArray path = QFile::encodeName(tempName);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb)
        return QStringLiteral("无法创建工作簿 %1").arg(fileName);
    const QByteArray sheet = ValidSheetName(sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    if (!ws) {
        workbook_close(wb);
        return QStringLiteral("无法创建工作表 %1").arg(sheetName);
    }
    Formats formats(wb);

    // Export column i holds grid column cols[i]. Columns past the sheet's limit are cut off
    // instead of failing the export.
    std::vector<int> cols;
    for (int c = 0; c < grid.gridColCount(); ++c)
        if (options.includeHiddenColumns || !grid.isColHidden(c))
            cols.push_back(c);
    if (cols.size() > LXW_COL_MAX)
        cols.resize(LXW_COL_MAX);

    lxw_error err = LXW_NO_ERROR;
    for (size_t i = 0; i < cols.size() && err == LXW_NO_ERROR; ++i) {
        const int width = grid.colWidth(cols[i]);
        lxw_row_col_options hidden{};
        // A width of zero or below is written as a hidden column of width 0.
        hidden.hidden = width <= 0 ? 1 : 0;
        err = worksheet_set_column_opt(ws, lxw_col_t(i), lxw_col_t(i),
                                       excelWidthFromPixels(std::max(width, 0)), nullptr,
                                       width <= 0 ? &hidden : nullptr);
    }

    // A negative firstRow counts as 0. Grid row firstRow lands on sheet row 0.
    const int firstRow = std::max(0, options.firstRow);
    for (int r = firstRow; r < grid.gridRowCount() && err == LXW_NO_ERROR; ++r) {
        const lxw_row_t xr = lxw_row_t(r - firstRow);
        // Rows, unlike columns, are not cut off: a grid taller than a sheet fails the whole
        // export.
        if (xr >= LXW_ROW_MAX) {
            err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        for (size_t i = 0; i < cols.size() && err == LXW_NO_ERROR; ++i) {
            const int c = cols[i];
            const QString text = grid.cell(c, r);
            const GridAlign align = grid.alignment(c, r);
            // An empty cell is written as a blank only to keep its alignment. Without an
            // alignment, nothing is written for it.
            if (text.isEmpty()) {
                if (align != GridAlign::Unset)
                    err = worksheet_write_blank(ws, xr, lxw_col_t(i), formats.get(align, 0));
                continue;
            }
            if (const std::optional<int> decimals = numberDecimals(text)) {
                err = worksheet_write_number(ws, xr, lxw_col_t(i), *ParseNumber(text),
                                             formats.get(align, *decimals));
            } else {
                // Excel holds at most 32767 characters in a cell; QString::left counts UTF-16
                // units.
                const QByteArray utf8 = text.left(32767).toUtf8();
                err = worksheet_write_string(ws, xr, lxw_col_t(i), utf8.constData(),
                                             formats.get(align, 0));
            }
        }
    }
    // Merged blocks, where all their columns are written; the top-left
    // cell's value is written again after the merge, as the library wants.
    std::vector<int> exportIndex(grid.gridColCount(), -1);
    // Maps each grid column to its export column, or -1 where the column was left out or cut off.
    for (size_t i = 0; i < cols.size(); ++i)
        exportIndex[cols[i]] = int(i);
    for (const GridSpan& span : grid.spans()) {
        if (err != LXW_NO_ERROR)
            break;
        // Blocks that start above firstRow are dropped whole, not clipped. So are blocks that
        // reach past the grid's columns, which would index past exportIndex.
        if (span.row < firstRow || span.col + span.cols > grid.gridColCount())
            continue;
        const int first = exportIndex[span.col];
        const int last = exportIndex[span.col + span.cols - 1];
        // Export indices rise with grid columns, so the two ends are span.cols-1 apart only when
        // no column between them is missing. Columns 2 to 4 with column 3 hidden map to 2 and 3, a
        // gap of 1, so the block is skipped. An end cut off at LXW_COL_MAX maps to -1 and fails
        // the same way.
        if (first < 0 || last - first != span.cols - 1)
            continue;  // a hidden column inside the block
        const lxw_row_t r1 = lxw_row_t(span.row - firstRow);
        const lxw_row_t r2 = lxw_row_t(span.row + span.rows - 1 - firstRow);
        // A block that is a single cell in the export has nothing to merge. A block reaching past
        // the last sheet row is skipped.
        if (r2 >= LXW_ROW_MAX || (r1 == r2 && first == last))
            continue;
        const QString text = grid.cell(span.col, span.row);
        const GridAlign align = grid.alignment(span.col, span.row);
        const std::optional<int> decimals = numberDecimals(text);
        lxw_format* fmt = formats.get(align, decimals.value_or(0));
        err = worksheet_merge_range(ws, r1, lxw_col_t(first), r2, lxw_col_t(last), "", fmt);
        if (err != LXW_NO_ERROR)
            break;
        if (decimals) {
            err = worksheet_write_number(ws, r1, lxw_col_t(first), *ParseNumber(text), fmt);
        } else if (!text.isEmpty()) {
            const QByteArray utf8 = text.left(32767).toUtf8();
            err = worksheet_write_string(ws, r1, lxw_col_t(first), utf8.constData(), fmt);
        }
    }
    // The workbook is closed on every path so it is freed. An earlier write error takes precedence
    // over the result of the close.
    const lxw_error closeErr = workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = closeErr;
    if (err != LXW_NO_ERROR) {
        // Removing the partial temporary file leaves any existing target untouched.
        QFile::remove(tempName);
        return QStringLiteral("导出失败：%1").arg(QString::fromUtf8(lxw_strerror(err)));
    }
    // rename() replaces an existing file in one step.
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system.
    if (std::rename(path.constData(), finalPath.constData()) != 0) {
        QFile::remove(tempName);
        return QStringLiteral("无法写入文件 %1").arg(fileName);
    }
    // A workbook holds customers and amounts: its owner's alone, as the database.
    restrictToOwner(target.absoluteFilePath());
    return {};
}

}  // namespace platform
