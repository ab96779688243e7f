/*
 * Turns the completed flag of a list row, read before a toggle, into one of two sounds.
 */
#include "features/lists/common/completion_sound_usecase.h"

#include "core/common/qv_exception.h"
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/widgets/lists/list_item_info.h"

CompletionSoundUsecase::CompletionSoundUsecase(const ListItemInfo &item)
{
    // A failed pointer cast gives null instead of throwing, so rows of other kinds are accepted
    // here and the error surfaces only in exec.
    if (const auto *dates = dynamic_cast<const DatesContainerItem *>(&item))
        isCompleted = dates->completed;
}

QCoro::Task<> CompletionSoundUsecase::exec(std::shared_ptr<AppSettings> settings) const
{
    if (!isCompleted)
        throw QVException(QStringLiteral("The completion sound needs the completed flag"));
    co_await SoundEffect::play(std::move(settings),
                               *isCompleted ? QStringLiteral("assets/sounds/undone.wav")
                                            : QStringLiteral("assets/sounds/done.wav"));
}
