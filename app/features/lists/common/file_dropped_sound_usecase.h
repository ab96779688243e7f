#pragma once

#include <qcoro/qcorotask.h>

// Plays the sound of files attached by a drop (silent while action sounds are off).
class FileDroppedSoundUsecase
{
public:
    // Starts the sound without waiting for it to end.
    QCoro::Task<> exec() const;
};
