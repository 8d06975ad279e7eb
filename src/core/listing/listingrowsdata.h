#pragma once
// Inside of ListingRows, shared by the computation that builds the rows and
// the rows themselves. Not for windows.
#include "core/listing/listing.h"
#include "platform/gridrowsource.h"
#include "platform/numfmt.h"
#include "platform/packedrows.h"

#include <QtGlobal>

namespace core::listing {

// How one grid column makes a detail cell from the row's values.
struct CellFormat {
    CellKind kind = CellKind::Text;
    int field = -1;
    bool groupText = false;
    std::optional<QString> nullText;
    platform::NumberPattern pattern;
};

struct ListingRows::Data : platform::GridRowSource {
    struct Entry {
        quint32 index = 0;  // record row (details) or text row
        RowKind kind = RowKind::Detail;
        bool firstOfGroup = true;
        bool packed = false;  // index is a record row, else a text row
    };

    int colCount = 1;
    std::vector<CellFormat> cols;  // grid columns 1..n at [c - 1]
    QList<int> keyFields;
    std::shared_ptr<const platform::PackedRows> records;
    std::vector<Entry> entries;
    std::vector<QStringList> texts;

    int columnCount() const override { return colCount; }
    QString cellText(int row, int col) const override;
    QString keyText(int record) const;
};

// What the computation uses to build rows.
class RowsBuilder {
public:
    static ListingRows::Data& start(ListingRows& rows, const Listing& listing, const Formats& formats,
                                    std::shared_ptr<const platform::PackedRows> records);
};

// "yyyy-MM-dd" at the start, then the end or a blank or a 'T'.
bool looksLikeIsoDay(QStringView t);
bool looksLikeIsoDay(QByteArrayView t);

}  // namespace core::listing
