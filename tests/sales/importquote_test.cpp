// The quote import listing against a small fixture, compared whole with the
// expected listing in golden/import-open-lines.tsv (tab-separated, as the
// listing tool prints it), and the lines a tick hands back.
#include "sales/importquote.h"

#include "core/listing/listingcompute.h"
#include "core/listing/listingfill.h"
#include "core/listing/listingtext.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>

using namespace sales;

namespace {

// Writes one quote line with fixed spec, colour, pack and unit. qty is the quoted quantity and out
// the delivered one (FOutQty); the text arguments come as UTF-8 C strings.
void quoteLine(int key, int entry, const char* customer, const char* date, const char* number,
               const char* contract, const char* model, double qty, double out) {
    platform::Database::instance().execute(
        QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fcs,FDate,fbillno,fcontractno,"
                       "fxinghao,fguige,fcolor,fpack,fqty,funit,FOutQty) "
                       "VALUES(?,?,?,?,?,?,?,'3*95','红','盘',?,'米',?)"),
        {key, entry, QString::fromUtf8(customer), QString::fromUtf8(date),
         QString::fromUtf8(number), QString::fromUtf8(contract), QString::fromUtf8(model), qty,
         out});
}

// Reads an expected listing from the source tree named by VELTRANO_SOURCE_DIR. If the file cannot
// be opened, it returns "missing <path>", so the comparison fails and shows the path.
QString golden(const char* name) {
    QFile f(qEnvironmentVariable("VELTRANO_SOURCE_DIR") + QStringLiteral("/tests/sales/golden/") +
            QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("missing ") + f.fileName();
    return QString::fromUtf8(f.readAll());
}

// The fixture holds seven lines over five quotes. Entry 2 of quote 1 is fully delivered (50 of
// 50), quote 3 has no contract, and quote 4 falls after the range. Quote 2 is dated 18:00 on the
// last day, and its customer reads like the subtotal caption; quote 5 has an empty customer.
TEST(ImportQuoteListing, OpenContractLinesOfTheRangeGroupedByQuote) {
    testsupport::ScopedDeliveredDatabase database;
    quoteLine(1, 1, "甲", "2026-03-02", "BJ0001", "HT-A", "YJV", 100, 40);
    quoteLine(1, 2, "甲", "2026-03-02", "BJ0001", "HT-A", "BV", 50, 50);   // delivered
    quoteLine(1, 3, "甲", "2026-03-02", "BJ0001", "HT-A", "RVV", 30.5, 0);
    quoteLine(2, 1, "本单小计", "2026-03-31 18:00:00", "BJ0002", "HT-B", "KVV", 20, 0);
    quoteLine(3, 1, "甲", "2026-03-05", "BJ0003", "", "YJV", 10, 0);      // no contract
    quoteLine(4, 1, "甲", "2026-04-01", "BJ0004", "HT-C", "YJV", 10, 0);  // after the range
    quoteLine(5, 1, "", "2026-03-10", "BJ0005", "HT-D", "BVR", 5, 0);

    // These formats decide how quantities and prices print in the listing text, so the golden file
    // depends on them.
    core::listing::Formats formats;
    formats.qty = QStringLiteral("0");
    formats.price = QStringLiteral("0.00");
    // With an empty customer the statement is not narrowed to one customer. The whole result,
    // subtotal rows included, is printed as text and must match the golden file exactly.
    const core::listing::ListingResult all = core::listing::computeListing(
        openQuoteLinesListing(),
        openQuoteLinesStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), QString()), formats);
    EXPECT_EQ(core::listing::listingText(all), golden("import-open-lines.tsv"));

    // A customer's own quotes only; ticking hands back pairs in grid order,
    // also under a customer whose name reads like the subtotal caption.
    platform::GridModel grid;
    // Column 3 of the filled grid holds the tick box. The four ticked rows give three line
    // references, so one ticked row carries no quote line and is dropped.
    core::listing::fillGrid(grid, all);
    for (int row : {1, 2, 4, 5})
        grid.setChecked(3, row, true);
    const QList<QuoteLineRef> ticked = checkedQuoteLines(grid, all);
    ASSERT_EQ(ticked.size(), 3);
    EXPECT_EQ(ticked[0].interId, 1);
    EXPECT_EQ(ticked[1].entryId, 3);
    EXPECT_EQ(ticked[2].interId, 2);
    // The ticked lines come from two customers: the plain one and the one named like the subtotal
    // caption.
    EXPECT_EQ(customersOfQuotes(ticked), 2);

    // Filtering on the caption-like name gives three rows, and the first is still a Detail row
    // carrying BJ0002 in cell 6, so the name is not taken for a subtotal.
    const core::listing::ListingResult one = core::listing::computeListing(
        openQuoteLinesListing(),
        openQuoteLinesStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("本单小计")),
        formats);
    ASSERT_EQ(one.rows.size(), 3u);
    EXPECT_EQ(one.rows[0].kind, core::listing::RowKind::Detail);
    EXPECT_EQ(one.rows[0].cells[6], "BJ0002");
}

}  // namespace

// The dialog lists the quotes of the customer as the quote save stored it:
// blanks and tabs typed around the name go, a full-width blank stays.
TEST(ImportQuoteListing, CustomerBoxIsTrimmedAsTheQuoteSaveTrimsIt) {
    testsupport::ScopedDeliveredDatabase database;
    quoteLine(1, 1, "甲", "2026-03-02", "BJ0001", "HT-A", "YJV", 100, 0);
    // The stored names differ only in a trailing ideographic blank (U+3000) or no-break blank
    // (U+00A0).
    quoteLine(2, 1, "甲\u3000", "2026-03-03", "BJ0002", "HT-B", "YJV", 100, 0);
    quoteLine(3, 1, "甲\u00a0", "2026-03-04", "BJ0003", "HT-C", "YJV", 100, 0);
    // Each case pairs the text typed into the box with the only quote numbers the listing may
    // show. Tab and plain blanks are dropped, while U+3000 and U+00A0 stay part of the name.
    const struct {
        QString typed;
        QStringList numbers;
    } cases[] = {
        {QStringLiteral(" 甲\t"), {"BJ0001"}},
        {QStringLiteral("甲\u3000"), {"BJ0002"}},
        {QStringLiteral("\t甲\u00a0 "), {"BJ0003"}},
    };
    TfrmImportQuote dialog;
    dialog.dtpfrom->setDate(QDate(2026, 3, 1));
    dialog.dtpend->setDate(QDate(2026, 3, 31));
    for (const auto& c : cases) {
        dialog.edcs->setEditText(c.typed);
        // Each refresh recomputes the listing. Every cell from row 1 to the last data row is then
        // scanned for texts starting with "BJ", collected in grid order.
        dialog.sprefreshClick();
        QStringList numbers;
        for (int row = 1; row <= dialog.gridModel->lastDataRow(); ++row)
            for (int col = 0; col < dialog.gridModel->gridColCount(); ++col)
                if (dialog.gridModel->cell(col, row).startsWith(QLatin1String("BJ")))
                    numbers << dialog.gridModel->cell(col, row);
        EXPECT_EQ(numbers, c.numbers) << c.typed.toStdString();
    }
}

