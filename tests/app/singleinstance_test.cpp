// The single-instance exchange between two processes. The second process is
// this test program again, running the disabled helper test in a role given
// by the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <iostream>

#include <unistd.h>

#include "app/startup.h"
#include "platform/singleinstance.h"

using platform::SingleInstance;

namespace {

QString uniqueName() {
    return QStringLiteral("veltrano-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Starts this program as a helper in `role` under the instance `name`.
std::unique_ptr<QProcess> startHelper(const QString& role, const QString& name,
                                      const QProcessEnvironment& extra = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRANO_HELPER_ROLE", role);
    env.insert("VELTRANO_INSTANCE_NAME", name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& k : extra.keys())
        env.insert(k, extra.value(k));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceHelper.DISABLED_Role"});
    return p;
}

// Runs the event loop (so this process can answer) until the helper ends.
bool runUntilFinished(QProcess& p) {
    if (p.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer guard;  // a hung helper must not hang the suite
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(30000);
    loop.exec();
    return p.state() == QProcess::NotRunning;
}

bool waitForOutput(QProcess& p, const QByteArray& marker) {
    QByteArray seen;
    while (!seen.contains(marker)) {
        if (!p.waitForReadyRead(30000))
            return false;
        seen += p.peek(1 << 20);
    }
    return true;
}

}  // namespace

// The helper: "ask" reports whether the running instance replied; "hold"
// becomes the running instance and ends after one query; "start" runs the
// program's start-up.
TEST(SingleInstanceHelper, DISABLED_Role) {
    const QString role = qEnvironmentVariable("VELTRANO_HELPER_ROLE");
    SingleInstance instance;
    if (role == "ask") {
        if (instance.claim()) {
            std::cout << "CLAIMED" << std::endl;
            return;
        }
        std::cout << (instance.askRunningInstance() ? "REPLY=1" : "REPLY=0") << std::endl;
    } else if (role == "hold") {
        ASSERT_TRUE(instance.claim());
        QEventLoop loop;
        QObject::connect(&instance, &SingleInstance::activationRequested, &loop, [&] {
            std::cout << "ACTIVATED" << std::endl;
            // Let the reply leave before the process ends.
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
        });
        std::cout << "READY" << std::endl;
        loop.exec();
    } else if (role == "start") {
        QTimer quitter;
        QObject::connect(&quitter, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        quitter.start(20);
        std::cout << "RC=" << app::startProgram() << std::endl;
    }
}

// The window comes back in the state it had before it was minimised.
TEST(SingleInstance, SecondProcessGetsTheReplyAndTheWindowComesBack) {
    struct Case {
        const char* before;
        void (QWidget::*show)();
        Qt::WindowStates expected;
    };
    const Case cases[] = {
        {"normal", &QWidget::showNormal, Qt::WindowNoState},
        {"maximised", &QWidget::showMaximized, Qt::WindowMaximized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const QString name = uniqueName();
        SingleInstance running(name);
        ASSERT_TRUE(running.claim());
        QMainWindow window;
        (window.*c.show)();
        window.showMinimized();
        ASSERT_TRUE(window.isMinimized());
        int activations = 0;
        QObject::connect(&running, &SingleInstance::activationRequested, &window, [&] {
            ++activations;
            app::bringToFront(&window);
        });

        auto helper = startHelper("ask", name);
        ASSERT_TRUE(runUntilFinished(*helper));
        const QByteArray out = helper->readAll();
        EXPECT_TRUE(out.contains("REPLY=1")) << out.constData();
        EXPECT_EQ(activations, 1);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.expected);
    }
}

TEST(SingleInstance, ThisProcessAsksARunningHelper) {
    const QString name = uniqueName();
    auto helper = startHelper("hold", name);
    ASSERT_TRUE(waitForOutput(*helper, "READY"));
    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.askRunningInstance());
    ASSERT_TRUE(helper->waitForFinished(30000));
    EXPECT_TRUE(helper->readAll().contains("ACTIVATED"));
    // With the first one gone, the name is free again.
    EXPECT_TRUE(second.claim());
}

TEST(SingleInstance, SecondProcessEndsByItselfWithoutReply) {
    const QString name = uniqueName();
    SingleInstance silent(name);
    ASSERT_TRUE(silent.claim());
    // This process holds the name but runs no event loop, so it never answers.
    auto helper = startHelper("ask", name);
    ASSERT_TRUE(helper->waitForFinished(30000));
    EXPECT_TRUE(helper->readAll().contains("REPLY=0"));
}

TEST(SingleInstance, LockOfAProgramThatNoLongerRunsIsTakenOver) {
    const QString name = uniqueName();
    SingleInstance first(name);
    {
        QFile lock(first.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // pid, program name, host: a process id that cannot be running.
        lock.write("2147483646\nveltrano\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(first.isPrimary());
    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
}

TEST(SingleInstance, OtherRequestCodesAreNotAnswered) {
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_TRUE(running.claim());
    int activations = 0;
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++activations; });
    QLocalSocket probe;
    probe.connectToServer(running.socketPath());
    ASSERT_TRUE(probe.waitForConnected(5000));
    QDataStream(&probe) << qint32(7);
    probe.flush();
    QEventLoop loop;
    QObject::connect(&probe, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(probe.bytesAvailable(), 0);
}

TEST(StartUp, LaterInstanceEndsWithoutTouchingTheData) {
    const QString name = uniqueName();
    QTemporaryDir data;
    auto holder = startHelper("hold", name);
    ASSERT_TRUE(waitForOutput(*holder, "READY"));
    QProcessEnvironment env;
    env.insert("VELTRANO_DATA_DIR", data.path());
    auto later = startHelper("start", name, env);
    ASSERT_TRUE(later->waitForFinished(30000));
    EXPECT_TRUE(later->readAll().contains("RC=0"));
    ASSERT_TRUE(holder->waitForFinished(30000));
    EXPECT_TRUE(holder->readAll().contains("ACTIVATED"));
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
}

// The lock and the socket go only where no other user can put files: a
// folder planted by another user, one that others may write, or a link is
// passed over; a missing one is made owner-only.
TEST(SingleInstanceFolder, OnlyAFolderOfTheUsersOwnIsTrusted) {
    QTemporaryDir root;
    const QDir r(root.path());
    const QString planted = r.filePath("planted");
    ASSERT_TRUE(QDir().mkdir(planted));
    const bool canChown = ::chown(planted.toLocal8Bit().constData(), 65534, 65534) == 0;
    const QString open = r.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
    const QString link = r.filePath("link");
    ASSERT_TRUE(QFile::link(open, link));
    const QString readable = r.filePath("readable");
    ASSERT_TRUE(QDir().mkdir(readable));
    ASSERT_TRUE(QFile::setPermissions(readable, QFileDevice::Permissions(0x7755)));
    const QString fresh = r.filePath("fresh/instance");

    if (canChown)
        EXPECT_EQ(platform::chooseInstanceFolder({planted}), QString());
    EXPECT_EQ(platform::chooseInstanceFolder({QString(), open, link}), QString());
    EXPECT_EQ(platform::chooseInstanceFolder({open, readable}), readable);
    EXPECT_EQ(QFileInfo(readable).permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
    EXPECT_EQ(platform::chooseInstanceFolder({open, fresh}), fresh);
    EXPECT_EQ(QFileInfo(fresh).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
