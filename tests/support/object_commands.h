#pragma once

#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/domain/util/data_change_notifier.h"

#include <memory>

namespace testing_support {

// The object commands over `source`, announcing to `changes`, with no usage events.
inline ObjectCommandDependencies objectCommands(std::shared_ptr<DataSource> source,
                                                std::shared_ptr<DataChangeNotifier> changes)
{
    return ObjectCommandDependencies { .transactions =
                                           std::make_shared<DataTransactionRunner>(std::move(source)),
                                       .changes = std::move(changes) };
}

} // namespace testing_support
