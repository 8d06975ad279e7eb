// Cursor rules and loaders of the report datasets.
#include "platform/database.h"
#include "report/dataset.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using report::FieldKind;
using report::MemoryDataset;

namespace {

// Three records: a text field and a number field, where the third record's number is null.
MemoryDataset threeRows() {
    MemoryDataset ds({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
    ds.appendRow({"甲", 1.5});
    ds.appendRow({"乙", 2});
    ds.appendRow({"丙", QVariant()});
    return ds;
}

}  // namespace

TEST(ReportDatasetCursor, FollowsTheRecordSetRules) {
    MemoryDataset ds = threeRows();
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 0);

    ds.next();
    ds.next();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_FALSE(ds.eof());
    // next() past the last record keeps the record number and only sets eof. Further next() calls
    // change nothing.
    ds.next();  // past the last: stays, end of data
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(ds.eof());
    ds.next();
    EXPECT_EQ(ds.recNo(), 2);

    // prior() from eof clears eof and moves back one record, from 2 to 1.
    ds.prior();  // leaves the end and moves back one
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);

    ds.last();  // Last sets end of data at once
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.bof());
    EXPECT_EQ(ds.recNo(), 2);

    ds.first();
    // prior() on the first record keeps it and sets bof.
    ds.prior();  // before the first: stays, beginning of data
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
}

TEST(ReportDatasetCursor, EmptyDatasetIsAtBothEnds) {
    MemoryDataset ds({"a"});
    // On an empty dataset every move leaves both eof and bof set, and value(0) returns an invalid
    // QVariant.
    for (auto move : {&MemoryDataset::first, &MemoryDataset::last, &MemoryDataset::next,
                      &MemoryDataset::prior}) {
        (ds.*move)();
        EXPECT_TRUE(ds.eof());
        EXPECT_TRUE(ds.bof());
        EXPECT_EQ(ds.recordCount(), 0);
        EXPECT_FALSE(ds.value(0).isValid());
    }
}

TEST(ReportDatasetFields, LookupIgnoresCaseAndMissingFieldIsNamed) {
    MemoryDataset ds({"Qty", "名称"});
    // Field lookup ignores letter case and returns -1 for an unknown name. fieldByName throws a
    // ReportError whose message names the missing field.
    EXPECT_EQ(ds.fieldIndex("QTY"), 0);
    EXPECT_EQ(ds.fieldIndex("名称"), 1);
    EXPECT_EQ(ds.fieldIndex("无"), -1);
    try {
        ds.fieldByName("单价");
        FAIL() << "missing field accepted";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains("单价"));
    }
}

TEST(ReportDatasetFields, DisplayTextOfValues) {
    MemoryDataset ds({"n", "d", "t", "b"},
                     {FieldKind::Number, FieldKind::Other, FieldKind::Text, FieldKind::Other});
    ds.appendRow({0.1 + 0.2, QDate(2009, 5, 1), QString("x"), true});
    ds.appendRow({QVariant(), QVariant(), QVariant(), QVariant()});
    ds.first();
    // 0.1 + 0.2 is shown as "0.3", not with its full binary digits. A date is shown as yyyy-MM-dd
    // and a bool as "True". Nulls give empty text.
    EXPECT_EQ(ds.displayText(0), "0.3");
    EXPECT_EQ(ds.displayText(1), "2009-05-01");
    EXPECT_EQ(ds.displayText(2), "x");
    EXPECT_EQ(ds.displayText(3), "True");
    ds.next();
    for (int f = 0; f < 4; ++f) {
        EXPECT_TRUE(ds.isNull(f));
        EXPECT_EQ(ds.displayText(f), "");
    }
}

TEST(ReportDatasetLoaders, CsvWithQuotesAndLineBreaks) {
    // The BOM before the header is skipped. Quoted fields keep their commas and line breaks, and a
    // doubled quote becomes one quote. Both CRLF and LF end a record, and the trailing blank line
    // adds no record.
    auto ds = MemoryDataset::fromCsv(
        "\xEF\xBB\xBF名称,数量,备注\r\n"
        "\"电缆,铜\",\"1,234.50\",\"说\"\"明\"\"\"\n"
        "线,2,\"两\n行\"\n"
        "\n");
    ASSERT_EQ(ds->fieldNames(), QStringList({"名称", "数量", "备注"}));
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    EXPECT_EQ(ds->displayText(0), "电缆,铜");
    EXPECT_EQ(ds->displayText(1), "1,234.50");
    EXPECT_EQ(ds->displayText(2), "说\"明\"");
    ds->next();
    EXPECT_EQ(ds->displayText(2), "两\n行");
    // The quoted number column is loaded as Text.
    EXPECT_EQ(ds->fieldKind(1), FieldKind::Text);

    // An unclosed quote throws, and empty input gives a dataset with no fields.
    EXPECT_THROW(MemoryDataset::fromCsv("a\n\"open"), report::ReportError);
    EXPECT_EQ(MemoryDataset::fromCsv("")->fieldCount(), 0);
}

TEST(ReportDatasetLoaders, FromQueryKeepsKindsAndBindsValues) {
    QTemporaryDir dir;
    platform::Database db;
    db.open(dir.filePath("t.db"), true);
    db.execute("CREATE TABLE t (name TEXT, qty REAL, n INTEGER, pic BLOB)");
    db.execute("INSERT INTO t VALUES (?, ?, ?, ?)", {"O'Neil", 2.5, 3, QByteArray("BM")});
    db.execute("INSERT INTO t VALUES (?, ?, ?, ?)", {"b", QVariant(), 4, QVariant()});
    // The ? in the query is bound to "none". The inserted values are also bound, so "O'Neil" keeps
    // its quote. Sorting by n puts the record with n = 3 first.
    auto ds = MemoryDataset::fromQuery(db, "SELECT name, qty, n, pic, n * 2 AS twice FROM t "
                                           "WHERE name <> ? ORDER BY n",
                                       {"none"});
    ASSERT_EQ(ds->recordCount(), 2);
    // Kinds follow the column types: TEXT gives Text, REAL and INTEGER give Number, and BLOB gives
    // Blob. The computed column n * 2 gives Number, which is 6 for n = 3.
    EXPECT_EQ(ds->fieldKind(0), FieldKind::Text);
    EXPECT_EQ(ds->fieldKind(1), FieldKind::Number);
    EXPECT_EQ(ds->fieldKind(2), FieldKind::Number);
    EXPECT_EQ(ds->fieldKind(3), FieldKind::Blob);
    EXPECT_EQ(ds->fieldKind(4), FieldKind::Number);
    ds->first();
    EXPECT_EQ(ds->displayText(0), "O'Neil");
    EXPECT_EQ(ds->displayText(4), "6");
    ds->next();
    // In the second record, qty was inserted as null and is read back as null.
    EXPECT_TRUE(ds->isNull(1));
}
