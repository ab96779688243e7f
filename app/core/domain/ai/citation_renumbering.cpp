/*
 * Rewrites an answer's citation markers in two passes: the first gives each cited address its new
 * number, the second builds the text with those numbers. With citations a, b, a, the text "x[3]
 * y[2] z[1]" becomes "x[1] y[2] z[1]" with the sources a, b.
 */
#include "core/domain/ai/citation_renumbering.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

AiResponseData renumberCitations(const QString &requestString, const AiResponse &response)
{
    static const QRegularExpression marker(QStringLiteral("\\[([0-9]+)\\]"));
    QStringList used;
    QHash<int, int> newNumbers;
    const QString &text = response.content;
    const qsizetype citationCount = response.citations.size();

    // A marker too long for an int names no citation.
    const auto numberOf = [](const QStringView digits) -> std::optional<int> {
        bool ok = false;
        const int value = digits.toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };

    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const std::optional<int> n = numberOf(it.next().capturedView(1));
        // Numbers run from 1 to the citation count, and a number met before keeps its first
        // assignment.
        if (!n || *n < 1 || *n > citationCount || newNumbers.contains(*n))
            continue;
        const QString &url = response.citations.at(*n - 1);
        qsizetype position = used.indexOf(url);
        // Two old numbers with the same address share one new number.
        if (position < 0) {
            used.append(url);
            position = used.size() - 1;
        }
        newNumbers.insert(*n, int(position) + 1);
    }

    QString rewritten;
    rewritten.reserve(text.size());
    qsizetype last = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<int> n = numberOf(match.capturedView(1));
        // `last` stays put here, so a skipped marker is copied unchanged with the next stretch of
        // text.
        if (!n || !newNumbers.contains(*n))
            continue;
        rewritten += QStringView(text).mid(last, match.capturedStart() - last);
        rewritten += QLatin1Char('[') + QString::number(newNumbers.value(*n)) + QLatin1Char(']');
        last = match.capturedEnd();
    }
    rewritten += QStringView(text).mid(last);
    return AiResponseData { requestString, rewritten, used };
}
