#pragma once

#include "features/inspector_view/domain/model/inspector_info.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ContextRepository;

namespace inspector {

// The inspector's record of one context. The caller sets the uuid and the repository.
class GetContextInfoUseCase
{
public:
    // None when the context is not stored.
    QCoro::Task<std::optional<ContextInfo>> call() const;

    QString uuid;
    std::shared_ptr<ContextRepository> repository;
};

} // namespace inspector
