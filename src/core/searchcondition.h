#pragma once
// The one condition builder behind every search box: the text is split into
// terms at blanks, and every term must occur in at least one of the given
// columns. The terms are data: "%", "_", quotes and backslashes in them match
// themselves (LIKE with '\' as escape character); letter case is ignored for
// Latin letters, as the database's LIKE does.
//
//   const core::BoundSql c = core::SearchCondition(text, {"fname", "fphone"});
//   if (!c.sql.isEmpty())
//       run(select + " WHERE fhide=0 AND " + c.sql + " ORDER BY ...", c.params);
//
// A search box checks SearchTextRefusal first and shows its text instead of
// searching.
#include "core/boundsql.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace core {

// The longest search text taken, in characters after trimming. The database
// refuses LIKE patterns above 50,000 bytes (about 16,000 Chinese characters);
// no name, number or model a user looks for comes near 200.
inline constexpr int kMaxSearchTextLength = 200;

// The message for a text above the bound, empty when the text is taken.
QString SearchTextRefusal(const QString& text);

// The search terms: the trimmed text split at every run of blanks (the
// full-width blank of Chinese input counts as one). An empty text has none.
QStringList SearchTerms(const QString& text);

// LIKE pattern that finds the literal term anywhere in a text.
QString LikeContains(const QString& term);

// "(c1 LIKE ? ESCAPE '\' OR c2 LIKE ? ESCAPE '\') AND (...)", one group per
// term, with the patterns to bind; an empty sql when there is no term. The
// columns are the caller's own names, never data. Throws SearchTextTooLong
// for a text above kMaxSearchTextLength.
BoundSql SearchCondition(const QString& text, const QStringList& columns);

class SearchTextTooLong : public std::runtime_error {
public:
    SearchTextTooLong();
};

}  // namespace core
