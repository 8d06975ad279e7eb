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

}  // namespace
