// The database file at start: created when missing, refused when unusable,
// never overwritten.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/database_setup.h"
#include "platform/database.h"

using platform::Database;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On failure, ASSERT_TRUE in a void helper only returns from the helper; the calling test carries
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct DatabaseFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("deruro.db");
    // Closes the shared connection after each test, so the next test starts with no database open.
    void TearDown() override { Database::instance().close(); }
};

}  // namespace

TEST_F(DatabaseFileFixture, CreatedFileIsPrivateAndOpens) {
    app::CreateDeliveredDatabase(path);
    const QFileInfo info(path);
    ASSERT_TRUE(info.exists());
    // Group and other users may neither read nor write the created file, so masking those bits
    // must leave no permissions.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Nothing of the build is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"deruro.db"}));
    // The freshly created file must then open as a database of this system.
    EXPECT_NO_THROW(app::InitDatabase(path));
    EXPECT_TRUE(Database::instance().isOpen());
}

TEST_F(DatabaseFileFixture, ExistingFileIsNeverOverwritten) {
    writeFile(path, "keep me");
    // Creating over an existing file throws DatabaseStartError and leaves its bytes as they were.
    EXPECT_THROW(app::CreateDeliveredDatabase(path), app::DatabaseStartError);
    EXPECT_EQ(readAll(path), QByteArray("keep me"));
}

// Files that are not a database of this system: one error naming the path,
// the connection closed, the file unchanged.
TEST_F(DatabaseFileFixture, UnusableFilesAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const QString& p) { writeFile(p, QByteArray(4096, 'x')); }},
        {"truncated header", [](const QString& p) { writeFile(p, QByteArray("SQLite format 3\0\x10\x00", 20)); }},
        {"empty", [](const QString& p) { writeFile(p, QByteArray()); }},
        {"foreign database",
         [](const QString& p) {
             Database other;
             other.open(p, true);
             other.execute("CREATE TABLE orders(id INTEGER, what TEXT)");
             other.execute("INSERT INTO orders VALUES(1,'x')");
         }},
        {"system tables missing one",
         [](const QString& p) {
             // Builds a complete delivered file and then drops one system table, so the file is
             // valid except for that table.
             app::CreateDeliveredDatabase(p);
             Database other;
             other.open(p);
             other.execute("DROP TABLE pisysparameter");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, so no case builds on what the previous one left.
        QFile::remove(path);
        c.make(path);
        // The bytes are captured before the attempt so the test can show afterwards that
        // InitDatabase changed nothing.
        const QByteArray before = readAll(path);
        try {
            app::InitDatabase(path);
            ADD_FAILURE() << "accepted";
        } catch (const app::DatabaseStartError& e) {
            // The error text must contain the path in native separators, and the cause must not be
            // empty.
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path)));
            EXPECT_FALSE(e.cause().isEmpty());
        }
        EXPECT_FALSE(Database::instance().isOpen());
        EXPECT_EQ(readAll(path), before);
        // No side file, such as a journal, may remain next to the database.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"deruro.db"}));
    }
}

TEST_F(DatabaseFileFixture, MissingFileIsNotCreatedByOpening) {
    // Opening a missing path must fail rather than create an empty file.
    EXPECT_THROW(app::InitDatabase(path), app::DatabaseStartError);
    EXPECT_FALSE(QFileInfo::exists(path));
}
