#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppSettings;

// Short action sounds from the application's assets ("assets/sounds/done.wav"), played only
// while the action-sounds setting is on. Each sound plays on its own player, which is dropped when
// the sound ends.
class SoundEffect
{
public:
    using Player = std::function<void(const QString &assetPath)>;

    // Completes once the sound has started (or at once when sounds are off). Without settings
    // (a screen shown on its own) nothing plays.
    static QCoro::Task<> play(std::shared_ptr<AppSettings> settings, QString assetPath);

    // Tests: record the sounds instead of playing them; an empty player restores the real one.
    static void setPlayer(Player player);

private:
    SoundEffect() = delete;
};
