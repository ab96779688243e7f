#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

class AppSettings;

// Plays the sound of files attached by a drop (silent while action sounds are off).
class FileDroppedSoundUsecase
{
public:
    // Starts the sound without waiting for it to end, while `settings` turn the action sounds on.
    QCoro::Task<> exec(std::shared_ptr<AppSettings> settings) const;
};
