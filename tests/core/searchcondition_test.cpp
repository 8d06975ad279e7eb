// The search condition behind every search box: terms split at blanks, each
// term literal, the length bound.
#include "core/searchcondition.h"

#include "platform/database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace core;

namespace {

// A table of texts searched in two columns: the ids that a search finds.
class SearchConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.open(QStringLiteral(":memory:"), true);
        m_db.execute(QStringLiteral("CREATE TABLE t(id INTEGER, a TEXT, b TEXT)"));
        const char* rows[][2] = {
            {"100%纯铜", ""},     {"100 纯铜", ""},   {"a_b", "x"},        {"axb", "y"},
            {"O'Brien", ""},      {"C:\\path", ""},  {"张三", "13800001111"}, {"李四", "张"},
            {"Alpha", "beta"},    {"\"quoted\"", ""},
        };
        int id = 1;
        for (const auto& r : rows)
            m_db.execute(QStringLiteral("INSERT INTO t VALUES(?,?,?)"),
                         {id++, QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    }
    QList<int> find(const QString& text) {
        const BoundSql c = SearchCondition(text, {QStringLiteral("a"), QStringLiteral("b")});
        QList<int> ids;
        if (c.sql.isEmpty())
            return ids;
        QSqlQuery q = m_db.query(QStringLiteral("SELECT id FROM t WHERE ") + c.sql +
                                     QStringLiteral(" ORDER BY id"),
                                 c.params);
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    platform::Database m_db{QStringLiteral("searchcondition")};
};

}  // namespace

TEST_F(SearchConditionTest, TermsAreLiteralAndEachMustOccurInSomeColumn) {
    const struct {
        const char* text;
        QList<int> ids;
    } cases[] = {
        {"%", {1}},                  // not "everything"
        {"100%", {1}},
        {"_", {3}},                  // not "any one character"
        {"a_b", {3}},
        {"'", {5}},
        {"O'Brien", {5}},
        {"\\", {6}},
        {"C:\\path", {6}},
        {"\"", {10}},
        {"张", {7, 8}},              // in either column
        {"张 1380", {7}},            // both terms
        {"  张\u3000\u3000李  ", {8}},  // full-width blanks split too
        {"alpha BETA", {9}},         // Latin letters without regard to case
        {"纯铜 100", {1, 2}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(find(QString::fromUtf8(c.text)), c.ids);
    }
}

TEST_F(SearchConditionTest, BlankTextHasNoConditionAndLongTextIsRefused) {
    EXPECT_TRUE(SearchCondition(QStringLiteral(" \t "), {QStringLiteral("a")}).sql.isEmpty());
    EXPECT_TRUE(SearchTerms(QString()).isEmpty());

    const QString atBound = QString(kMaxSearchTextLength, QChar(0x94DC));  // 铜
    EXPECT_TRUE(SearchTextRefusal(QStringLiteral("  ") + atBound + QStringLiteral("  ")).isEmpty());
    EXPECT_EQ(find(atBound), QList<int>{});

    // Far beyond what the database takes as a pattern: refused before any
    // statement, with a message that names the bound.
    const QString huge = QString(20000, QChar(0x94DC));
    EXPECT_EQ(SearchTextRefusal(huge), QStringLiteral("搜索内容太长，最多只能输入200个字符。"));
    EXPECT_THROW(SearchCondition(huge, {QStringLiteral("a")}), SearchTextTooLong);
    EXPECT_THROW(SearchCondition(atBound + QLatin1Char('x'), {QStringLiteral("a")}), SearchTextTooLong);
}
