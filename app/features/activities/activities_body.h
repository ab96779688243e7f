#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

// The pieces of the activity log's list.
namespace ActivitiesBody {
// The sentence that introduces a row ("you_completed_task" …).
QString sentenceKey(const ListItemInfo &row);
// A row: its sentence over the greyed row; one-off tasks and projects show their completion time.
QWidget *row(const ListItemRef &item, const std::function<QString(const QDateTime &)> &timeTitle);
// The day heading: the title on an orange badge in a band 50 pixels high, 24 pixels below the
// rows above.
QWidget *dateHeader(const ListSection &section, int sectionIndex);
// The empty log.
QWidget *placeholder();
} // namespace ActivitiesBody
