// The first start on a large file without its indexes shows their build; a
// file with its indexes, or a small one, starts without a dialog.
#include <gtest/gtest.h>

#include <QProgressDialog>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "app/indexprogress.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

struct Seen {
    int calls = 0;
    bool visibleWhileBuilding = false;
    int maximum = -1;
};

// Starts the file with the progress, noting what its dialog did while the
// indexes were built.
Seen start(const QString& path, app::IndexBuildProgress& progress) {
    Seen seen;
    db().close();
    app::InitDatabase(path, [&](int done, int total) {
        progress(done, total);
        ++seen.calls;
        if (progress.dialog() && done < total) {
            seen.visibleWhileBuilding = progress.dialog()->isVisible();
            seen.maximum = progress.dialog()->maximum();
        }
    });
    return seen;
}

TEST(IndexBuildProgressTest, ShownOnlyWhileALargeFileBuildsItsIndexes) {
    testsupport::ScopedDeliveredDatabase scoped;  // upgraded: every index there
    {
        app::IndexBuildProgress progress(scoped.path(), 0);
        const Seen seen = start(scoped.path(), progress);
        EXPECT_EQ(seen.calls, 0);
        EXPECT_EQ(progress.dialog(), nullptr);
    }

    db().execute("DROP INDEX ix_cqsalebill_date");
    db().execute("DROP INDEX ix_picuslink_name");
    {
        app::IndexBuildProgress small(scoped.path());  // a small file: no dialog
        const Seen seen = start(scoped.path(), small);
        EXPECT_EQ(seen.calls, 3);
        EXPECT_EQ(small.dialog(), nullptr);
    }
    EXPECT_TRUE(app::MissingIndexStatements(db()).isEmpty());

    db().execute("DROP INDEX ix_cqsalebill_date");
    db().execute("DROP INDEX ix_picuslink_name");
    {
        app::IndexBuildProgress large(scoped.path(), 0);
        const Seen seen = start(scoped.path(), large);
        ASSERT_NE(large.dialog(), nullptr);
        EXPECT_TRUE(seen.visibleWhileBuilding);
        EXPECT_EQ(seen.maximum, 2);
        EXPECT_FALSE(large.dialog()->isVisible());  // gone once they are built
    }
    EXPECT_TRUE(app::MissingIndexStatements(db()).isEmpty());
}

// A file of an older version holds quote lines with NULL texts: their mend
// rewrites every quote line, so it runs behind the dialog too, and a file
// mended once shows nothing again.
TEST(IndexBuildProgressTest, MendOfOldQuoteLinesIsShown) {
    testsupport::ScopedDeliveredDatabase scoped;
    db().execute("DROP INDEX cqsalequote_nulltexts");
    for (int i = 1; i <= 3; ++i)
        db().execute("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fmemo) "
                     "VALUES(?,1,'BJ1','2026-11-02','华东电力',NULL)",
                     {i});
    {
        app::IndexBuildProgress large(scoped.path(), 0);
        const Seen seen = start(scoped.path(), large);
        ASSERT_NE(large.dialog(), nullptr);
        EXPECT_GT(seen.calls, 1);
        EXPECT_TRUE(seen.visibleWhileBuilding);
        EXPECT_GT(seen.maximum, 0);
        EXPECT_FALSE(large.dialog()->isVisible());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM cqsalequote WHERE fmemo IS NULL").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM cqsalequote WHERE fmemo = ''").toInt(), 3);
    {
        app::IndexBuildProgress again(scoped.path(), 0);
        EXPECT_EQ(start(scoped.path(), again).calls, 0);
        EXPECT_EQ(again.dialog(), nullptr);
    }
}

}  // namespace
