// The seven date shortcuts on fixed days, and the menu that sets a window's
// two date editors and runs its list command.
#include <gtest/gtest.h>

#include "core/dateshortcutmenu.h"
#include "core/dateshortcuts.h"

#include <QAction>
#include <QDateEdit>
#include <QWidget>

namespace {

using core::DateShortcut;

// Parses an ISO day such as "2024-02-29" with the exact "yyyy-MM-dd" pattern, so every case below
// can be written as plain text.
QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd"));
}

// One case: the day taken as today, the shortcut, and the first and last days of the range the
// shortcut should give, both inclusive.
struct RangeCase {
    const char* today;
    DateShortcut shortcut;
    const char* from;
    const char* to;
};

class DateShortcutRange : public ::testing::TestWithParam<RangeCase> {};

// Today is passed in rather than read from the clock, so each case gives the same result on any
// day it runs.
TEST_P(DateShortcutRange, GivesTheDaysOfTheShortcut) {
    const RangeCase& c = GetParam();
    const core::DateRange r = core::dateShortcutRange(c.shortcut, d(c.today));
    // Streaming c.today labels a failure with the case's day, since several cases share one
    // shortcut.
    EXPECT_EQ(r.from, d(c.from)) << c.today;
    EXPECT_EQ(r.to, d(c.to)) << c.today;
}

// Cases trace the rules: ThreeDays from 2024-03-01 starts on 02-28 because February 2024 has 29
// days, but from 2023-03-01 it starts on 02-27; Week runs Monday to Sunday, so Saturday 12-12 and
// Sunday 12-13 both give 12-07..12-13, while Monday 12-14 starts a new week.
INSTANTIATE_TEST_SUITE_P(
    FixedDays, DateShortcutRange,
    ::testing::Values(
        RangeCase{"2026-12-12", DateShortcut::Today, "2026-12-12", "2026-12-12"},
        RangeCase{"2026-12-12", DateShortcut::Yesterday, "2026-12-11", "2026-12-11"},
        RangeCase{"2024-01-01", DateShortcut::Yesterday, "2023-12-31", "2023-12-31"},
        RangeCase{"2024-01-01", DateShortcut::TwoDays, "2023-12-31", "2024-01-01"},
        RangeCase{"2024-03-01", DateShortcut::ThreeDays, "2024-02-28", "2024-03-01"},  // leap year
        RangeCase{"2023-03-01", DateShortcut::ThreeDays, "2023-02-27", "2023-03-01"},
        // 2026-12-12 is a Saturday; 2026-12-13 a Sunday; 2026-12-14 a Monday.
        RangeCase{"2026-12-12", DateShortcut::Week, "2026-12-07", "2026-12-13"},
        RangeCase{"2026-12-13", DateShortcut::Week, "2026-12-07", "2026-12-13"},
        RangeCase{"2026-12-14", DateShortcut::Week, "2026-12-14", "2026-12-20"},
        RangeCase{"2025-12-31", DateShortcut::Week, "2025-12-29", "2026-01-04"},  // across the new year
        RangeCase{"2024-02-10", DateShortcut::Month, "2024-02-01", "2024-02-29"},
        RangeCase{"2023-02-28", DateShortcut::Month, "2023-02-01", "2023-02-28"},
        RangeCase{"2026-12-31", DateShortcut::Month, "2026-12-01", "2026-12-31"},
        RangeCase{"2026-04-01", DateShortcut::Month, "2026-04-01", "2026-04-30"},
        RangeCase{"2024-02-29", DateShortcut::Year, "2024-01-01", "2024-12-31"}));

TEST(DateShortcutMenu, ItemsSetBothEditorsThenRunTheListCommandOnce) {
    QWidget window;
    auto* from = new QDateEdit(&window);
    auto* to = new QDateEdit(&window);
    QList<std::pair<QDate, QDate>> runs;
    // The list command records both editors' dates at the moment it runs, so the test sees what
    // the command would read; the window owns the editors and the menu through parenting.
    auto* pm = new core::DateShortcutMenu(from, to, [&] { runs.append({from->date(), to->date()}); }, &window);
    // Today is fixed to 2024-02-10, so Month must give February of a leap year, ending on the
    // 29th.
    pm->setTodaySource([] { return d("2024-02-10"); });

    QStringList captions;
    for (QAction* a : pm->actions())
        captions << a->text();
    // The captions must appear in the same order as the shortcuts, from Today to Year.
    EXPECT_EQ(captions, (QStringList{"今日", "昨天", "近两日", "近三日", "今周", "今月", "今年"}));

    pm->action(DateShortcut::Month)->trigger();
    ASSERT_EQ(runs.size(), 1);
    // The command sees the new range, not the old one.
    EXPECT_EQ(runs[0].first, d("2024-02-01"));
    EXPECT_EQ(runs[0].second, d("2024-02-29"));

    // The action is found by its object name as it stands; triggering it on 2024-02-10 must give
    // 2024-02-09 in both editors.
    ASSERT_NE(pm->findChild<QAction*>(QStringLiteral("ntoyestory")), nullptr);
    pm->findChild<QAction*>(QStringLiteral("ntoyestory"))->trigger();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1], std::make_pair(d("2024-02-09"), d("2024-02-09")));
}

}  // namespace
