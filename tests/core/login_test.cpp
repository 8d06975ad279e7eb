// Password storage and the login dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/logindialog.h"
#include "core/md5.h"
#include "core/password.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

// Bound once to the recorder's shared list of shown messages; the dialog tests compare it with
// exactly what the login code reported, and an empty list means nothing was shown.
QStringList& g_messages = testsupport::ScopedMessageRecorder::said();

// Digests the text with Md5OfText and turns the 16 raw bytes into 32 hex characters with Md5ToHex;
// the tests use it to build legacy records and to compare against ReadStoredPassword.
QString md5Hex(const QString& text) {
    return core::Md5ToHex(core::Md5OfText(text));
}

// Updates the existing kPasswordRowName row rather than inserting one, so it takes effect only
// while that row is present, as it is in the delivered database that the fixture opens.
void storeRecord(const QString& record) {
    platform::Database::instance().execute(
        QStringLiteral("update pisysparameter set fparameter=? where fname=?"),
        {record, core::kPasswordRowName});
}

}  // namespace

// The expected digests are fixed values for each input; the third one shows the text is encoded in
// the code page before hashing.
TEST(LoginMd5, DigestsOverCodePage936Bytes) {
    EXPECT_EQ(md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // GBK bytes b9dc c0ed d4b1, not the UTF-8 ones.
    EXPECT_EQ(md5Hex(QStringLiteral("管理员")), QStringLiteral("8178134ede762c42e41a7b1695082e28"));
    // Md5OfText returns the raw 16-byte digest; only md5Hex widens it to text.
    EXPECT_EQ(core::Md5OfText(QStringLiteral("abc")).size(), 16);
}

TEST(LoginPassword, MatchesLegacyAndSaltedRecords) {
    // A salted record has four '$'-separated fields: the scheme name, an iteration count of at
    // least 100000, a salt, and a 64-character hash.
    const QString salted = core::MakePasswordRecord(QStringLiteral("s3cret 密码"));
    const QStringList parts = salted.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_GE(parts[1].toInt(), 100000);
    EXPECT_EQ(parts[3].size(), 64);
    // Two records made from the same password differ, so records can't be compared with each
    // other; only PasswordMatches can tell whether a typed password fits.
    EXPECT_NE(salted, core::MakePasswordRecord(QStringLiteral("s3cret 密码")));  // fresh salt

    struct Case {
        const char* password;
        QString record;
        bool match;
    };
    const QString legacyAbc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    // Rows cover exact matches, changed spacing or case in the typed text, an upper-case legacy
    // digest, an empty record, and salted records with a zero or huge count, a 'zz' salt, no hash
    // field or an unknown scheme; every malformed record must give false.
    const Case cases[] = {
        {"s3cret 密码", salted, true},
        {"s3cret 密码 ", salted, false},  // typed text is taken exactly
        {"S3cret 密码", salted, false},
        {"", QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"), true},
        {"abc", legacyAbc, true},
        {" abc", legacyAbc, false},
        {"abc", legacyAbc.toUpper(), false},  // stored upper case never matched
        {"", QString(), false},                // missing row
        {"abc", QStringLiteral("pbkdf2-sha256$0$00$") + QString(64, u'0'), false},
        {"abc", QStringLiteral("pbkdf2-sha256$999999999999$00$") + QString(64, u'0'), false},
        {"abc", QStringLiteral("pbkdf2-sha256$1000$zz$") + QString(64, u'0'), false},
        {"abc", QStringLiteral("pbkdf2-sha256$1000$00"), false},
        {"abc", QStringLiteral("sha1$1000$00$") + QString(64, u'0'), false},
    };
    for (const Case& c : cases) {
        // The streamed password and record name the failing row in the output.
        EXPECT_EQ(core::PasswordMatches(QString::fromUtf8(c.password), c.record), c.match)
            << c.password << " / " << c.record.toStdString();
    }
    // This is how the dialog tests see whether a login has rewritten the row into the salted form.
    EXPECT_TRUE(core::IsLegacyPasswordRecord(legacyAbc));
    EXPECT_FALSE(core::IsLegacyPasswordRecord(salted));
}

class LoginDialogTest : public ::testing::Test {
protected:
    testsupport::ScopedMessageRecorder recorder;
    // Resets the recorder's shared answer so that no test inherits a value another test set.
    void SetUp() override { testsupport::ScopedMessageRecorder::answer() = false; }

    // Types the password and clicks 登录; returns whether the dialog accepted.
    static bool login(TFRMLOGIN& dialog, const QString& password) {
        // The text is set directly and the button is clicked, so the dialog runs the same check as
        // a user's login; result() is Accepted only when the dialog accepted.
        dialog.edPassword->setText(password);
        dialog.btnLogin->click();
        return dialog.result() == QDialog::Accepted;
    }

    testsupport::ScopedDeliveredDatabase db;
};

TEST_F(LoginDialogTest, FreshDatabaseTakesTheEmptyPasswordAndStoresItSalted) {
    // The delivered database stores the digest of the empty text, so the empty password is the
    // only one that logs in.
    ASSERT_EQ(core::ReadStoredPassword(), md5Hex(QString()));
    TFRMLOGIN wrong;
    wrong.show();
    EXPECT_FALSE(login(wrong, QStringLiteral("x")));
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("error: 密码不正确. ")});
    EXPECT_TRUE(wrong.isVisible());
    EXPECT_EQ(core::ReadStoredPassword(), md5Hex(QString()));  // a refusal changes nothing

    TFRMLOGIN dialog;
    dialog.show();
    EXPECT_TRUE(login(dialog, QString()));
    EXPECT_FALSE(dialog.isVisible());
    const QString stored = core::ReadStoredPassword();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // After a login SysParas.Password holds the same record as the table row.
    EXPECT_EQ(SysParas.Password, stored);
    EXPECT_TRUE(core::PasswordMatches(QString(), stored));
}

TEST_F(LoginDialogTest, LegacyDigestIsReplacedAtTheFirstLogin) {
    storeRecord(md5Hex(QStringLiteral("密码 ")));
    // The check compares the typed text exactly, so without the trailing space it fails, and the
    // failed check leaves the legacy record in place.
    EXPECT_FALSE(core::CheckLoginPassword(QStringLiteral("密码")));
    EXPECT_TRUE(core::IsLegacyPasswordRecord(core::ReadStoredPassword()));

    TFRMLOGIN dialog;
    dialog.show();
    EXPECT_TRUE(login(dialog, QStringLiteral("密码 ")));
    const QString stored = core::ReadStoredPassword();
    EXPECT_FALSE(core::IsLegacyPasswordRecord(stored));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // A count of one shows that the upgrade replaced the row instead of adding a second one.
    EXPECT_EQ(platform::Database::instance()
                  .scalar(QStringLiteral("select count(*) from pisysparameter where fname=?"),
                          {core::kPasswordRowName})
                  .toInt(),
              1);
    // The next login runs against the salted record and leaves it alone.
    EXPECT_TRUE(core::CheckLoginPassword(QStringLiteral("密码 ")));
    EXPECT_FALSE(core::CheckLoginPassword(QStringLiteral("密码")));
    // An unchanged record shows that a check against a salted record does not store a new one with
    // a fresh salt.
    EXPECT_EQ(core::ReadStoredPassword(), stored);
}

TEST_F(LoginDialogTest, MissingRowLetsNobodyIn) {
    platform::Database::instance().execute(QStringLiteral("delete from pisysparameter where fname=?"),
                                           {core::kPasswordRowName});
    TFRMLOGIN dialog;
    dialog.show();
    // With the row deleted, even the empty password is refused, and exactly one message is shown.
    EXPECT_FALSE(login(dialog, QString()));
    EXPECT_EQ(g_messages.size(), 1);
}

TEST_F(LoginDialogTest, EnterDoesNotLogInButTheAcceleratorDoes) {
    TFRMLOGIN dialog;
    dialog.show();
    dialog.activateWindow();
    // Focus and key clicks need the dialog to be the active window, so the test stops here if it
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edPassword->setFocus();
    QTest::keyClick(dialog.edPassword, Qt::Key_Return);
    QTest::keyClick(dialog.edPassword, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(g_messages.isEmpty());
    // Alt+L logs in with the empty password, which matches the delivered record; the result comes
    // later, so the test polls for up to 2000 ms.
    QTest::keyClick(&dialog, Qt::Key_L, Qt::AltModifier);  // the button animates its click
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, 2000));
}

TEST_F(LoginDialogTest, EveryOtherWayOutRejects) {
    TFRMLOGIN byButton;
    byButton.show();
    byButton.btnclose->click();
    EXPECT_EQ(byButton.result(), QDialog::Rejected);
    EXPECT_FALSE(byButton.isVisible());

    TFRMLOGIN byEscape;
    byEscape.show();
    // Escape only reaches a dialog that is on screen, so the test waits for it to be exposed
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&byEscape));
    QTest::keyClick(byEscape.edPassword, Qt::Key_Escape);
    EXPECT_FALSE(byEscape.isVisible());
    EXPECT_EQ(byEscape.result(), QDialog::Rejected);

    TFRMLOGIN byClose;
    byClose.show();
    byClose.close();
    EXPECT_EQ(byClose.result(), QDialog::Rejected);
}

TEST_F(LoginDialogTest, ShowsUserVersionAndOptionalPicture) {
    QTemporaryDir folder;
    // AppPath points at an empty temporary folder, so no picture file is there yet.
    SysParas.AppPath = folder.path() + QStringLiteral("/");
    {
        TFRMLOGIN dialog;
        dialog.show();
        EXPECT_EQ(dialog.edUser->text(), SysParas.UserName);
        EXPECT_EQ(dialog.edUser->text(), QStringLiteral("管理员"));
        EXPECT_EQ(dialog.lver->text(), QStringLiteral("TQS V2.0"));
        EXPECT_FALSE(dialog.edUser->isEnabled());
        EXPECT_EQ(dialog.edPassword->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(dialog.ilogin->pixmap().isNull());
    }
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Once login.jpg is saved in AppPath, a newly built dialog loads it; the first dialog was
    // destroyed at the end of the block above.
    ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(QStringLiteral("login.jpg")), "JPG"));
    TFRMLOGIN dialog;
    dialog.show();
    EXPECT_FALSE(dialog.ilogin->pixmap().isNull());
}
