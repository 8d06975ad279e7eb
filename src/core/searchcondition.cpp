/*
 * Builds the parameterised WHERE fragment behind search boxes. The text is first checked against
 * the length bound, then split into terms, and each term is turned into an escaped
 * contains-pattern. Each term becomes one parenthesised OR group over all the columns, and the
 * groups are joined with AND.
 */
#include "core/searchcondition.h"

#include <QRegularExpression>

namespace core {

namespace {
QString refusalText() {
    return QStringLiteral("搜索内容太长，最多只能输入%1个字符。").arg(kMaxSearchTextLength);
}
}  // namespace

SearchTextTooLong::SearchTextTooLong() : std::runtime_error(refusalText().toStdString()) {}

QString SearchTextRefusal(const QString& text) {
    // The bound applies to the trimmed text, so leading and trailing blanks never cause a refusal.
    return text.trimmed().size() > kMaxSearchTextLength ? refusalText() : QString();
}

QStringList SearchTerms(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return text.split(blanks, Qt::SkipEmptyParts);
}

QString LikeContains(const QString& term) {
    QString w = term;
    // Backslashes are escaped first so that the backslashes added for % and _ are not doubled
    // again: "a_b%" becomes "%a\_b\%%".
    w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    w.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    w.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + w + QLatin1Char('%');
}

BoundSql SearchCondition(const QString& text, const QStringList& columns) {
    if (!SearchTextRefusal(text).isEmpty())
        throw SearchTextTooLong();
    const QStringList terms = SearchTerms(text);
    if (terms.isEmpty() || columns.isEmpty())
        return {};
    QStringList any;
    for (const QString& column : columns)
        any << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QString group = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    BoundSql out;
    QStringList groups;
    // Parameters follow the placeholders in order, one copy of the term's pattern per column: two
    // terms over three columns bind six values.
    for (const QString& term : terms) {
        groups << group;
        const QString pattern = LikeContains(term);
        for (qsizetype i = 0; i < columns.size(); ++i)
            out.params << pattern;
    }
    out.sql = groups.join(QStringLiteral(" AND "));
    return out;
}

}  // namespace core
