// The first instance's start-up in this process: database created or
// refused, one message, exit code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include "app/database_setup.h"
#include "app/startup.h"
#include "core/mainwindow.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/messages.h"

namespace {

QStringList g_messages;
bool recordMessage(const QString& kind, const QString& text) {
    g_messages << kind + ":" + text;
    return false;
}

struct StartUpFixture : ::testing::Test {
    QTemporaryDir data;
    QString dbPath = QDir(data.path()).filePath("deruro.db");
    void SetUp() override {
        g_messages.clear();
        platform::setMessageHook(recordMessage);
        TfrmMain::setLoginStep([] { return true; });  // no password dialog in tests
        qputenv("VELTRANO_DATA_DIR", data.path().toUtf8());
        qputenv("VELTRANO_INSTANCE_NAME",
                ("veltrano-test-" + QUuid::createUuid().toString(QUuid::Id128).left(12)).toUtf8());
    }
    void TearDown() override {
        platform::setMessageHook(nullptr);
        TfrmMain::setLoginStep({});
        qunsetenv("VELTRANO_DATA_DIR");
        qunsetenv("VELTRANO_INSTANCE_NAME");
        platform::Database::instance().close();
        SysParas = TSysParas{};
    }
    int start() {
        // Leave the program's event loop as soon as it runs (exit, not quit: the
        // main window would ask before closing); repeated, since an exit in an
        // event pass before the loop starts is lost.
        QTimer quitter;
        QObject::connect(&quitter, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        quitter.start(20);
        return app::startProgram();
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(StartUpFixture, FirstStartCreatesUpgradesAndLoads) {
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(dbPath));
    EXPECT_EQ(QFileInfo(dbPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(SysParas.BillPrefix, "XS");
    EXPECT_EQ(SysParas.SaveSuccessHint, "0");  // the upgrade ran
    EXPECT_FALSE(platform::Database::instance().isOpen());  // closed at the end of the run

    // A second start finds the file current and leaves it as it was.
    const QByteArray before = readAll(dbPath);
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(readAll(dbPath), before);
}

TEST_F(StartUpFixture, UnusableDatabaseEndsTheStartWithOneMessage) {
    const QByteArray junk("this is no database of ours, but it is somebody's file");
    {
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    EXPECT_EQ(start(), 1);
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_TRUE(g_messages[0].startsWith("error:"));
    EXPECT_TRUE(g_messages[0].contains(QDir::toNativeSeparators(dbPath)));
    EXPECT_EQ(readAll(dbPath), junk);
    EXPECT_FALSE(platform::Database::instance().isOpen());
    EXPECT_TRUE(SysParas.UserName.isEmpty());
}

// A database file or data folder the program cannot write is refused at
// start with the file or folder and the cause, before anything is written.
TEST_F(StartUpFixture, ReadOnlyDatabaseOrFolderIsRefusedUntouched) {
    ASSERT_EQ(start(), 0);  // a database as the first start leaves it
    platform::Database::instance().close();
    const QByteArray before = readAll(dbPath);
    const QDateTime modified = QFileInfo(dbPath).lastModified();
    struct Case {
        const char* name;
        QString target;
        QFileDevice::Permissions mode;
        QString named;
        QString cause;
    };
    const QFileDevice::Permissions rx = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const Case cases[] = {
        {"read-only file", dbPath, QFileDevice::ReadOwner, QStringLiteral("只读"), QStringLiteral("只读属性")},
        {"read-only folder", data.path(), rx, QDir::toNativeSeparators(data.path()),
         QStringLiteral("没有写入权限")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_messages.clear();
        const QFileDevice::Permissions old = QFileInfo(c.target).permissions();
        ASSERT_TRUE(QFile::setPermissions(c.target, c.mode));
        EXPECT_EQ(start(), 1);
        QFile::setPermissions(c.target, old);
        ASSERT_EQ(g_messages.size(), 1);
        EXPECT_TRUE(g_messages[0].startsWith("error:"));
        EXPECT_TRUE(g_messages[0].contains(QDir::toNativeSeparators(dbPath)));
        EXPECT_TRUE(g_messages[0].contains(c.named)) << g_messages[0].toStdString();
        EXPECT_TRUE(g_messages[0].contains(c.cause)) << g_messages[0].toStdString();
        EXPECT_FALSE(g_messages[0].contains("Unknown error")) << g_messages[0].toStdString();
        EXPECT_FALSE(platform::Database::instance().isOpen());
        EXPECT_EQ(readAll(dbPath), before);
        EXPECT_EQ(QFileInfo(dbPath).lastModified(), modified);
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"deruro.db"});
    }
}

// The data folder the program makes is its user's alone.
TEST(StartUpFolders, DataFolderIsMadeOwnerOnly) {
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath("made/data");
    qputenv("VELTRANO_DATA_DIR", folder.toUtf8());
    EXPECT_EQ(app::DefaultDatabasePath(), QDir(folder).filePath("deruro.db"));
    qunsetenv("VELTRANO_DATA_DIR");
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFileInfo(folder).permissions() & ownerGroupOther,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Captions stay as each window sets them: a display name would be appended
// by the window system to every window and message box caption.
TEST(StartUpNames, NoDisplayNameIsAddedToCaptions) {
    const QString org = QCoreApplication::organizationName();
    const QString name = QCoreApplication::applicationName();
    app::nameApplication();
    EXPECT_EQ(QCoreApplication::organizationName(), "Torvik");
    EXPECT_EQ(QCoreApplication::applicationName(), "Veltrano");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QCoreApplication::setOrganizationName(org);
    QCoreApplication::setApplicationName(name);
}
