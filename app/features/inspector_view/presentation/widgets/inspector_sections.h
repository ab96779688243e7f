#pragma once

#include "core/presentation/widgets/lists/linked_object_info.h"
#include "features/lists/common/list_object_scope.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

struct DatesRowContext;
struct InspectorItemData;

// A section of the inspector pane that tells the chips inside it which object they belong to (the
// pickers re-link that object).
class InspectorObjectScope : public QWidget, public ListObjectScope
{
    Q_OBJECT

public:
    InspectorObjectScope(ListObjectData data, QWidget *parent = nullptr);
    ListObjectData listObjectData() const override { return m_data; }

private:
    ListObjectData m_data;
};

// The sections of the inspector pane above its time cards.
namespace InspectorSections {

struct HeaderActions
{
    std::function<void()> onEdit;
    std::function<void()> onDelete;
    std::function<void()> onFavorite;
};

// The caption by kind, the action bar (unless `actions` is empty: a system project, a cancelled
// or an archived object) and the title.
QWidget *header(const InspectorItemData &item, const HeaderActions *actions);
// The memo as selectable text with links.
QWidget *memo(const InspectorItemData &item);
// The start and end chips of a project; inert while it is cancelled or archived.
QWidget *dates(const InspectorItemData &item, std::shared_ptr<const DatesRowContext> context);
// The parent folder chip. While the object is cancelled a tap shows the edit-cancelled error; while
// it is archived the chip ignores input.
QWidget *category(const InspectorItemData &item);
// The project's context chips, with the same rules as the folder chip.
QWidget *contexts(const InspectorItemData &item, const QList<LinkedObjectInfo> &contextInfoList);

} // namespace InspectorSections
