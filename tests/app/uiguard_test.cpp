// The application-wide error guard, the Chinese standard texts and the font
// substitution of Windows face names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QStringList>

#include "platform/database.h"
#include "platform/eventguard.h"
#include "platform/localisation.h"
#include "platform/messages.h"

namespace {
QStringList g_shown;
// Each shown message is kept as "kind:text", so the test can count the boxes and check the kind of
// each one.
bool record(const QString& kind, const QString& text) {
    g_shown << kind + ":" + text;
    return false;
}
}  // namespace

TEST(UiGuard, EscapedErrorsBecomeOneErrorBoxAndTheProgramGoesOn) {
    platform::setMessageHook(record);
    g_shown.clear();
    // The guarded call catches the SqlError and returns false. The box shows the error text and
    // the statement, separated by one blank line.
    EXPECT_FALSE(platform::runGuarded([]() -> bool { throw platform::SqlError("no such table: cqx", "SELECT 1"); }));
    // Any thrown value is caught, not only library errors. Passing true as the second argument
    // makes the call report true even though it threw.
    EXPECT_TRUE(platform::runGuarded([]() -> bool { throw 42; }, true));
    EXPECT_TRUE(platform::runGuarded([] { return true; }));
    platform::setMessageHook(nullptr);
    // The call that returns normally shows nothing, so only the two throws are recorded.
    ASSERT_EQ(g_shown.size(), 2);
    EXPECT_EQ(g_shown[0], "error:no such table: cqx\n\nSELECT 1");
    EXPECT_TRUE(g_shown[1].startsWith("error:"));
}

TEST(UiGuard, StandardButtonsAreChinese) {
    ASSERT_TRUE(platform::installChineseTranslations()) << "qtbase_zh_CN.qm not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

TEST(UiGuard, WindowsFaceNamesMapToTheCjkFont) {
    const QString cjk = platform::cjkFontFamily();
    ASSERT_FALSE(cjk.isEmpty()) << "no CJK font installed";
    platform::installFontSubstitutions();
    // Two face names, one Chinese and one Latin, both resolve to the installed CJK family. Names
    // are compared without letter case.
    EXPECT_EQ(QFont::substitute(QStringLiteral("宋体")).toLower(), cjk.toLower());
    EXPECT_EQ(QFont::substitute(QStringLiteral("Tahoma")).toLower(), cjk.toLower());
}
