#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

// The four cells of the priority matrix, in matrix order: important and urgent, important and not
// urgent, not important and urgent, neither.
enum class PriorityType { priority1, priority2, priority3, priority4 };

namespace PriorityTypes {
const QList<PriorityType> &all();
// The cell's priority context: "priority1" to "priority4".
QString contextUuid(PriorityType type);
QColor color(PriorityType type);
// The cell's large label; the same in every language.
QString displayText(PriorityType type);
// The counter keys: the context uuid followed by "_t" (tasks) or "_p" (projects).
QString taskCounterKey(PriorityType type);
QString projectCounterKey(PriorityType type);
bool isImportant(PriorityType type);
bool isUrgent(PriorityType type);
} // namespace PriorityTypes
