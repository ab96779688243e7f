#pragma once

#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtWidgets/QWidget>

#include <map>
#include <memory>

namespace testing_support {

// Makes `handlers` what the rows below `widget` open, beside what its environment holds already.
inline void carryRowActions(QWidget *widget, std::shared_ptr<const RowActionHandlers> handlers)
{
    WidgetEnvironment environment = WidgetEnvironment::of(widget);
    environment.rowActions = std::move(handlers);
    WidgetEnvironment::carry(widget, std::move(environment));
}

inline std::shared_ptr<RowActionHandlers> carryRowActions(QWidget *widget, RowActionHandlers handlers = {})
{
    auto shared = std::make_shared<RowActionHandlers>(std::move(handlers));
    carryRowActions(widget, shared);
    return shared;
}

// The same editor for every kind of object a row opens.
inline std::map<QVObjectType, RowActionHandlers::EditorHandler>
everyEditor(RowActionHandlers::EditorHandler editor)
{
    return { { QVObjectType::task, editor },
             { QVObjectType::project, editor },
             { QVObjectType::context, editor },
             { QVObjectType::folder, editor } };
}

} // namespace testing_support
