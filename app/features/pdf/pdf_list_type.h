#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The kind of list a PDF document shows, in the order the route's names are matched.
enum class PdfListType { dailyPlan, vornBox, project, context, favorites, timeTracker };

namespace PdfListTypes {

QString nameOf(PdfListType type);
// The route's parameter compared without case with the names; `project` when none matches.
PdfListType fromRouteName(const QString &name);
// The document's file name; the daily plan's day is the first argument (an ISO-8601 date-time),
// or `now` without one.
QString fileName(PdfListType type, const QStringList &arguments, const QDateTime &now);

} // namespace PdfListTypes
