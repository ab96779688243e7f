#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/resources/resource_view_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QList>

#include <optional>

class QWidget;

// Opens the attachment viewer for `rfContainer` over whatever is open (a click outside closes it)
// and returns at once. From a list screen pass its `listType`; from a task card the task's
// attachments of the kind (`attachedResources`) and, for its picture and video popups, the
// `resourceType`.
void showResourceViewDialog(QWidget *context, ResourceFileContainer rfContainer,
                            std::optional<QList<ResourceFileContainer>> attachedResources = std::nullopt,
                            std::optional<ResourceListType> listType = std::nullopt,
                            std::optional<QVResourceType> resourceType = std::nullopt);

// Where the viewer takes its services from; the shell sets it once.
void setResourceViewServices(std::function<ResourceViewDependencies()> services);
ResourceViewDependencies resourceViewServices();
