#pragma once
// The seven date-range shortcuts of the windows that list documents of a range
// of whole days (payments, search, statistics, quote import). Weeks run Monday
// to Sunday. Only dates: a range is used whole-day, first and last day included.
#include <QDate>
#include <QString>

#include <array>

namespace core {

enum class DateShortcut {
    Today,      // 今日
    Yesterday,  // 昨天
    TwoDays,    // 近两日: yesterday and today
    ThreeDays,  // 近三日: the day before yesterday to today
    Week,       // 今周: Monday to Sunday of today's week
    Month,      // 今月: first to last day of today's month
    Year,       // 今年: 1 January to 31 December
};

struct DateRange {
    QDate from;
    QDate to;
    bool operator==(const DateRange&) const = default;
};

// In menu order.
constexpr std::array<DateShortcut, 7> kDateShortcuts = {
    DateShortcut::Today, DateShortcut::Yesterday, DateShortcut::TwoDays, DateShortcut::ThreeDays,
    DateShortcut::Week,  DateShortcut::Month,     DateShortcut::Year,
};

// The range a shortcut stands for on the given day.
DateRange dateShortcutRange(DateShortcut shortcut, const QDate& today);

// Menu caption ("今日" ...) and the item's object name ("ntoday" ...).
QString dateShortcutCaption(DateShortcut shortcut);
QString dateShortcutObjectName(DateShortcut shortcut);

}  // namespace core
