// Small builders of rows and sections for the list tests.
#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <memory>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace list_fixtures {

inline std::shared_ptr<TaskItemInfo> task(const QString &uuid, const QString &dates = {})
{
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = uuid;
    row->title = uuid;
    if (!dates.isEmpty())
        row->datesInfo = DatesInfo { .datesTitle = dates };
    return row;
}

inline std::shared_ptr<ProjectItemInfo> project(const QString &uuid)
{
    auto row = std::make_shared<ProjectItemInfo>();
    row->uuid = uuid;
    row->title = uuid;
    return row;
}

// Tasks named by the letters of `uuids` ("abc" gives tasks a, b and c).
inline QList<ListItemRef> tasks(const QString &uuids)
{
    QList<ListItemRef> rows;
    for (QChar uuid : uuids)
        rows.append(task(QString(uuid)));
    return rows;
}

inline ListSection section(const QString &id, int startIndex)
{
    return ListSection { id, id.toUpper(), startIndex };
}

} // namespace list_fixtures
