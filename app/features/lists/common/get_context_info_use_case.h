#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ContextItemInfo;
class ContextRepository;

// The row of one context for the header of its list and for confirmation texts: its title,
// favourite flag and whether it has a memo; none without a uuid or when no context with it is
// stored ("no_context" never is).
class GetContextInfoUseCase
{
public:
    GetContextInfoUseCase(std::optional<QString> contextUuid, std::shared_ptr<ContextRepository> contexts);

    QCoro::Task<std::shared_ptr<const ContextItemInfo>> call() const;

    const std::optional<QString> contextUuid;

private:
    std::shared_ptr<ContextRepository> m_contexts;
};
