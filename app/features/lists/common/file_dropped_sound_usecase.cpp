/*
 * Passes the settings and the drop sound to the shared player and returns the player's own task.
 */
#include "features/lists/common/file_dropped_sound_usecase.h"

#include "core/presentation/sound/sound_effect.h"

QCoro::Task<> FileDroppedSoundUsecase::exec(std::shared_ptr<AppSettings> settings) const
{
    return SoundEffect::play(std::move(settings), QStringLiteral("assets/sounds/drop.wav"));
}
