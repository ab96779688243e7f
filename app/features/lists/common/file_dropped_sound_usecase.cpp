#include "features/lists/common/file_dropped_sound_usecase.h"

#include "core/presentation/sound/sound_effect.h"

QCoro::Task<> FileDroppedSoundUsecase::exec() const
{
    return SoundEffect::play(QStringLiteral("assets/sounds/drop.wav"));
}
