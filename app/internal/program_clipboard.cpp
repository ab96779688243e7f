/*
 * Binds the clipboard manager and the paste rules to one program's services and starts copies and
 * pastes as detached tasks, so the caller returns without waiting for them.
 */
#include "internal/program_clipboard.h"

#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/clipboard/clipboard_helper.h"
#include "features/clipboard/clipboard_manager.h"
#include "internal/app/program_application.h"
#include "internal/service_locator.h"

namespace {

ClipboardHelper::Dependencies pasteRuleServices(ServiceLocator &locator)
{
    ClipboardHelper::Dependencies services;
    services.dailyPlanDate = [shown = ProgramApplication::of(locator)] {
        // The navigation may be null, for which the current time stands in as the plan date.
        NavigationBloc *navigation = shown->navigation();
        return navigation ? navigation->state().dailyPlanDate : QDateTime::currentDateTime();
    };
    // The locator outlives the services it holds, this clipboard among them.
    services.defaultEndTime = [&locator]() -> QCoro::Task<QDateTime> {
        // The settings are passed as a parameter, not captured: the coroutine's frame then owns
        // them while it is suspended, even after the lambda object is gone.
        return [](std::shared_ptr<AppSettings> settings) -> QCoro::Task<QDateTime> {
            co_return co_await settings->value(AppSettingKeys::defaultEndTime);
        }(locator.get<AppSettings>());
    };
    return services;
}

} // namespace

// The rules are built from m_manager, so that member has to stay declared before m_rules.
ProgramClipboard::ProgramClipboard(ServiceLocator &locator)
    : m_manager(locator.get<ClipboardManager>())
    , m_rules(std::make_unique<ClipboardHelper>(m_manager, pasteRuleServices(locator)))
{ }

// Defined here because the header only forward-declares ClipboardHelper, which unique_ptr must see
// in full to delete.
ProgramClipboard::~ProgramClipboard() = default;

void ProgramClipboard::copy(ListItemRef row, std::optional<QDateTime> date) const
{
    AppErrorZone::runDetached(m_manager->copyToClipboard(std::move(row), std::move(date)));
}

void ProgramClipboard::copy(QString uuid, QVObjectType type) const
{
    AppErrorZone::runDetached(m_manager->copyToClipboardByUuid(std::move(uuid), type));
}

bool ProgramClipboard::canPaste(const QString &location) const
{
    return m_rules->canPaste(location);
}

void ProgramClipboard::paste(QWidget *context, const QString &location) const
{
    AppErrorZone::runDetached(m_rules->pasteTo(context, location));
}
