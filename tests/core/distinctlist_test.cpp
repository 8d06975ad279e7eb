// The DISTINCT lists read by seeking an index give what the DISTINCT read
// gives: NULL and the empty text, values equal but for letter case once,
// with or without an index, with few or very many values.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/distinctlist.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

QStringList sorted(QStringList l) {
    std::sort(l.begin(), l.end());
    return l;
}

TEST(DistinctListTest, SeekingTheIndexGivesTheDistinctValues) {
    testsupport::ScopedDeliveredDatabase scoped;
    db().execute("CREATE TABLE names(n VARCHAR(50) COLLATE NOCASE, other INTEGER)");
    const QVariantList values = {"张伟", QVariant(), "", "Acme", "acme", "ACME", " ", "O'Brien", "张伟", "100%_x",
                                 QVariant(), "", "b", "B"};
    const struct {
        const char* what;
        int extra;  // further distinct values
        bool index;
    } cases[] = {{"few values, no index", 0, false},
                 {"few values, indexed", 0, true},
                 {"very many values, indexed", 600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Transaction t(db());
        db().execute("DELETE FROM names");
        db().execute("DROP INDEX IF EXISTS ix_names");
        for (const QVariant& v : values)
            db().execute("INSERT INTO names(n) VALUES(?)", {v});
        for (int i = 0; i < c.extra; ++i)
            db().execute("INSERT INTO names(n) VALUES(?)", {QStringLiteral("名%1").arg(i % 300)});
        if (c.index)
            db().execute("CREATE INDEX ix_names ON names(n, other)");
        t.commit();
        for (bool nonEmpty : {false, true}) {
            const QString sql = QStringLiteral("SELECT DISTINCT n FROM names") +
                                (nonEmpty ? QStringLiteral(" WHERE n<>''") : QString());
            const QStringList got = core::DistinctColumnTexts("names", "n", nonEmpty);
            EXPECT_EQ(sorted(got), sorted(core::ColumnTexts(sql))) << (nonEmpty ? "non-empty" : "all");
            EXPECT_EQ(got.size(), (nonEmpty ? 6 : 8) + std::min(c.extra, 300));
        }
    }
}

}  // namespace
