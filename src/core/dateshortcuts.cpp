/*
 * Turns each date shortcut into a first and last day relative to a given today, and gives each
 * shortcut its menu caption and the object name its menu item carries; each of the three switches
 * handles all seven enumerators.
 */
#include "core/dateshortcuts.h"

namespace core {

DateRange dateShortcutRange(DateShortcut shortcut, const QDate& today) {
    switch (shortcut) {
    case DateShortcut::Today:
        return {today, today};
    case DateShortcut::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case DateShortcut::TwoDays:
        return {today.addDays(-1), today};
    case DateShortcut::ThreeDays:
        return {today.addDays(-2), today};
    case DateShortcut::Week: {
        // Steps back to Monday: a Wednesday (3) moves 1 - 3 = -2 days, a Sunday (7) moves -6 days,
        // a Monday stays; Sunday is then Monday plus 6.
        const QDate monday = today.addDays(1 - today.dayOfWeek());  // Qt: Monday = 1 .. Sunday = 7
        return {monday, monday.addDays(6)};
    }
    case DateShortcut::Month: {
        const QDate first(today.year(), today.month(), 1);
        // The last day is the first plus the month's length minus one: in a 30-day month, the
        // first plus 29 days, the 30th.
        return {first, first.addDays(first.daysInMonth() - 1)};
    }
    case DateShortcut::Year:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    // Reached only by a value outside the enumerators; it falls back to today alone.
    return {today, today};
}

QString dateShortcutCaption(DateShortcut shortcut) {
    switch (shortcut) {
    case DateShortcut::Today:
        return QStringLiteral("今日");
    case DateShortcut::Yesterday:
        return QStringLiteral("昨天");
    case DateShortcut::TwoDays:
        return QStringLiteral("近两日");
    case DateShortcut::ThreeDays:
        return QStringLiteral("近三日");
    case DateShortcut::Week:
        return QStringLiteral("今周");
    case DateShortcut::Month:
        return QStringLiteral("今月");
    case DateShortcut::Year:
        return QStringLiteral("今年");
    }
    // A value outside the enumerators gets an empty caption.
    return {};
}

QString dateShortcutObjectName(DateShortcut shortcut) {
    switch (shortcut) {
    case DateShortcut::Today:
        return QStringLiteral("ntoday");
    case DateShortcut::Yesterday:
        return QStringLiteral("ntoyestory");
    case DateShortcut::TwoDays:
        return QStringLiteral("ntotwoday");
    case DateShortcut::ThreeDays:
        return QStringLiteral("ntothreeday");
    case DateShortcut::Week:
        return QStringLiteral("ntoweek");
    case DateShortcut::Month:
        return QStringLiteral("ntomonth");
    case DateShortcut::Year:
        return QStringLiteral("ntoyear");
    }
    return {};
}

}  // namespace core
