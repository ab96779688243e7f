/*
 * Supplies the fixed uuid lists by which contexts are sorted into families. Each list is built on
 * first use and then shared by reference, and the system list is put together from the other two.
 */
#include "features/shared/edit/context_families.h"

const QStringList &ContextFamilies::colorUuids()
{
    static const QStringList uuids {
        QStringLiteral("aqua"),        QStringLiteral("blue"),   QStringLiteral("brown"),
        QStringLiteral("deep_purple"), QStringLiteral("gold"),   QStringLiteral("grey"),
        QStringLiteral("light_green"), QStringLiteral("orange"), QStringLiteral("purple"),
        QStringLiteral("red"),
    };
    return uuids;
}

const QStringList &ContextFamilies::priorityUuids()
{
    static const QStringList uuids { QStringLiteral("priority1"), QStringLiteral("priority2"),
                                     QStringLiteral("priority3"), QStringLiteral("priority4") };
    return uuids;
}

const QStringList &ContextFamilies::systemUuids()
{
    // Each root stands before its family: 1 + 10 + 1 + 4 = 16 entries. A uuid added to either
    // family list becomes a system context too.
    static const QStringList uuids = [] {
        QStringList all { QStringLiteral("color") };
        all += colorUuids();
        all += QStringLiteral("priority");
        all += priorityUuids();
        return all;
    }();
    return uuids;
}
