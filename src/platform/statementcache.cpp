#include "platform/statementcache.h"

#include <sqlite3.h>

namespace platform::detail {

RawStatement::~RawStatement() {
    sqlite3_finalize(m_stmt);
}

bool changesSchema(const QString& sql) {
    // The first word, past blanks and comments.
    const int n = int(sql.size());
    int i = 0;
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (i + 1 < n && sql.at(i) == QLatin1Char('-') && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (i + 1 < n && sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql.at(j).isLetter())
        ++j;
    const QStringView word = QStringView(sql).mid(i, j - i);
    for (const char* ddl : {"CREATE", "DROP", "ALTER"})
        if (word.compare(QLatin1String(ddl), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace platform::detail
