#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What the rows of a list do to their objects; each usually adds an event to the list's holder.
// A missing handler leaves its control or menu entry off.
struct ListRowHandlers
{
    std::function<void(ListItemRef)> toggleFavorite;
    std::function<void(ListItemRef, std::optional<QDateTime> completionDate)> toggleCompletion;
    std::function<void(QString taskUuid, bool isSkipped, QDateTime eventDate)> toggleRepetitionSkipped;
    std::function<void(ListItemRef)> remove;
    std::function<void(ListItemRef, QVObjectStatus)> changeStatus;
};

// How a list without a selected day builds its task rows.
struct TaskRowRules
{
    bool hideParent = true;
    // Archived rows lose their action bar, completion control and menu (a project that is itself
    // archived lists its archived tasks).
    bool archivedRowsInert = false;
    // The row's completion control sends the end date of an open row (otherwise none, and the
    // completion command picks the occurrence).
    bool completeOpenRowsOnEndDate = false;
};

// How a list without a selected day builds its project rows.
struct ProjectRowRules
{
    // The menu has a separator between the edit and the favourite entries (the context tree).
    bool dividerAfterEdit = false;
};

// Task and project rows of the lists that have no selected day (a project, the inbox): the row
// callbacks, the right-click menus and the dates the rows' own dates give them.
class ListRowBuilder
{
public:
    static QWidget *task(QWidget *context, const std::shared_ptr<const TaskItemInfo> &row,
                         const ListRowHandlers &handlers, const TaskRowRules &rules = {});
    static QWidget *project(QWidget *context, const std::shared_ptr<const ProjectItemInfo> &row,
                            const ListRowHandlers &handlers, const ProjectRowRules &rules = {});

    // The occurrence a completion or skip of the row means: its completion date once done
    // (completed, or skipped for a skip), else its end date.
    static std::optional<QDateTime> completionDateOf(const TaskItemInfo &row);
    static QDateTime skipDateOf(const TaskItemInfo &row);
    // The day a copy of the row is made for: the occurrence's end date for a recurring task.
    static std::optional<QDateTime> copyDateOf(const std::shared_ptr<const TaskItemInfo> &row);

private:
    ListRowBuilder() = delete;
};
