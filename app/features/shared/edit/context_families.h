#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The three families of contexts a task or project carries, told apart by uuid alone: the ten
// colour contexts, the four priority contexts and every other (plain) context. An object holds at
// most one colour and one priority context.
class ContextFamilies
{
public:
    // "aqua" ... "red", in their fixed order.
    static const QStringList &colorUuids();
    // "priority1" ... "priority4".
    static const QStringList &priorityUuids();
    // The contexts the user cannot move or nest: the colour and priority contexts and their two
    // root contexts "color" and "priority".
    static const QStringList &systemUuids();

    static bool isColor(const QString &uuid) { return colorUuids().contains(uuid); }
    static bool isPriority(const QString &uuid) { return priorityUuids().contains(uuid); }
    static bool isPlain(const QString &uuid) { return !isColor(uuid) && !isPriority(uuid); }
    static bool isSystem(const QString &uuid) { return systemUuids().contains(uuid); }

private:
    ContextFamilies() = delete;
};
