/*
 * Maps each matrix cell to its fixed data: context uuid, counter keys, colour, label and its place
 * on the two axes. The uuid and the label are computed from the enum's numeric value, so the order
 * of the enumerators is part of the result.
 */
#include "features/lists/priority_context/priority_type.h"

const QList<PriorityType> &PriorityTypes::all()
{
    static const QList<PriorityType> types { PriorityType::priority1, PriorityType::priority2,
                                             PriorityType::priority3, PriorityType::priority4 };
    return types;
}

QString PriorityTypes::contextUuid(PriorityType type)
{
    // The enum counts from 0 and the uuids from 1: priority3 has the value 2 and gives
    // "priority3".
    return QStringLiteral("priority%1").arg(int(type) + 1);
}

QColor PriorityTypes::color(PriorityType type)
{
    switch (type) {
    case PriorityType::priority1:
        return QColor::fromRgba(0xFFFF5270);
    case PriorityType::priority2:
        return QColor::fromRgba(0xFF6BE427);
    case PriorityType::priority3:
        return QColor::fromRgba(0xFFF3EA21);
    case PriorityType::priority4:
        // Leaves the switch for the return below, so every path yields a colour.
        break;
    }
    return QColor::fromRgba(0xFFAC8FEF);
}

QString PriorityTypes::displayText(PriorityType type)
{
    static const char *const texts[] = { "I", "II", "III", "IV" };
    // The array needs one entry per enumerator, in the enum's order, since the value is used as
    // the index unchecked.
    return QString::fromLatin1(texts[int(type)]);
}

QString PriorityTypes::taskCounterKey(PriorityType type)
{
    return contextUuid(type) + QStringLiteral("_t");
}

QString PriorityTypes::projectCounterKey(PriorityType type)
{
    return contextUuid(type) + QStringLiteral("_p");
}

bool PriorityTypes::isImportant(PriorityType type)
{
    return type == PriorityType::priority1 || type == PriorityType::priority2;
}

bool PriorityTypes::isUrgent(PriorityType type)
{
    return type == PriorityType::priority1 || type == PriorityType::priority3;
}
