/*
 * Gives a short text form of the state, with sections and items as counts rather than contents.
 */
#include "features/lists/priority_context/priority_context_state.h"

QString PriorityContextState::toString() const
{
    QStringList counterTexts;
    // QMap iterates in key order, so equal counters give equal text: b = 0 and a = 2 print as "{a:
    // 2, b: 0}". Counters not yet read print as "null", an empty map as "{}".
    if (counters)
        for (auto it = counters->cbegin(); it != counters->cend(); ++it)
            counterTexts.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    return QStringLiteral(
               "PriorityContextState(isLoading: %1, sections: %2, items: %3, counters: %4, isHiddenHint: %5)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"), QString::number(sections.size()),
             QString::number(items.size()),
             counters ? QLatin1Char('{') + counterTexts.join(QStringLiteral(", ")) + QLatin1Char('}')
                      : QStringLiteral("null"),
             isHiddenHint ? QStringLiteral("true") : QStringLiteral("false"));
}
