/*
 * Writes a ListingResult into a GridModel inside one beginUpdate/endUpdate bracket. It sets the
 * column layout and captions first. It then hands the rows over as a source that the grid reads on
 * demand, and sets per-row attributes only for the row kinds that need them. Last come the footer,
 * sorting and numbering switches. firstRowOfKind maps a row kind to its grid row.
 */
#include "core/listing/listingfill.h"

#include <algorithm>

namespace core::listing {

void fillGrid(platform::GridModel& grid, const ListingResult& result) {
    using platform::GridAlign;
    const Listing& l = result.listing;
    const int colCount = l.gridColumnCount();
    // The extra row is the caption row 0.
    const int rowCount = int(result.rows.size()) + 1;

    grid.beginUpdate();
    grid.setSortingEnabled(false);  // no re-sort while rows go in
    grid.clearCells();
    grid.setFooterVisible(false);
    grid.setRowCount(1);
    grid.setColCount(colCount);
    grid.setAutoNumbering(false);
    // mid(1) drops column 0's empty caption, and the captions are placed from column 1 onwards.
    grid.setCaptions(result.captions().mid(1), 1);
    for (int c = 0; c < colCount; ++c) {
        grid.setCellAlignment(c, 0, GridAlign::Center);
        if (c == 0)
            continue;
        const Column& col = l.columns.at(c - 1);
        grid.setColAlignment(c, col.align);
        // Hidden columns get width 0, whatever fixed width they carry.
        grid.setColWidth(c, col.hidden ? 0 : (col.width >= 0 ? col.width : platform::GridModel::kDefaultColWidth));
    }

    // The rows stay the listing's: the grid asks them for the texts it shows.
    grid.setRowCount(rowCount);
    grid.setSourceRows(1, result.rows.gridRows(), int(result.rows.size()));

    const QColor grey = subtotalColor();
    const bool hasWidgets = std::any_of(l.columns.begin(), l.columns.end(), [](const Column& c) {
        return c.kind == CellKind::CheckBox || c.kind == CellKind::Button;
    });
    for (int i = 0; i < int(result.rows.size()); ++i) {
        const int row = i + 1;
        const RowKind kind = result.rows.kind(size_t(i));
        // Without check box or button columns, detail rows need no per-row work, so large flat
        // listings only loop over their kinds.
        if (kind == RowKind::Detail && !hasWidgets)
            continue;
        switch (kind) {
        case RowKind::Detail:
            for (int c = 1; c < colCount; ++c) {
                const Column& col = l.columns.at(c - 1);
                if (col.kind == CellKind::CheckBox)
                    grid.addCheckBox(c, row, false);
                else if (col.kind == CellKind::Button)
                    grid.addButton(c, row, col.buttonCaption);
            }
            break;
        case RowKind::Subtotal:
            // One colour for the row (a listing has thousands of these).
            grid.setRowColor(row, grey);
            for (int c = 1; c < colCount; ++c)
                if (l.columns.at(c - 1).subtotal && l.columns.at(c - 1).align != GridAlign::Right)
                    grid.setCellAlignment(c, row, GridAlign::Right);
            if (l.captionColumn > 0 && l.captionColumn < colCount)
                grid.setCellAlignment(l.captionColumn, row, GridAlign::Center);
            break;
        case RowKind::Footer:
            for (int c = 1; c < colCount; ++c)
                if (l.columns.at(c - 1).footer)
                    grid.setCellAlignment(c, row, GridAlign::Right);
            if (l.captionColumn > 0 && l.captionColumn < colCount)
                grid.setCellAlignment(l.captionColumn, row, GridAlign::Center);
            break;
        case RowKind::Placeholder:
            break;
        }
    }
    const size_t n = result.rows.size();
    // The footer shows only when the last row is a Footer, so a listing built with showFooter
    // false keeps it hidden.
    grid.setFooterVisible(n > 0 && result.rows.kind(n - 1) == RowKind::Footer);
    const bool sortable = l.sortable && !l.grouped;
    grid.setSortingEnabled(sortable);
    // Rows re-sorted by a caption click keep their numbers in screen order.
    grid.setAutoNumbering(sortable && n > 0 && result.rows.kind(0) == RowKind::Detail);
    grid.endUpdate();
}

int firstRowOfKind(const ListingResult& result, RowKind kind) {
    // A linear scan. The +1 skips the caption row, so the first row of the result is grid row 1.
    for (size_t i = 0; i < result.rows.size(); ++i)
        if (result.rows.kind(i) == kind)
            return int(i) + 1;
    return -1;
}

}  // namespace core::listing
