/*
 * Plays a short sound after checking the setting, through either a replacement player or a fresh
 * QSoundEffect that deletes itself. The arguments of play are taken by value because the coroutine
 * can suspend while it reads the setting.
 */
#include "core/presentation/sound/sound_effect.h"

#include "core/domain/settings/app_settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>

namespace {

SoundEffect::Player &testPlayer()
{
    static SoundEffect::Player player;
    return player;
}

void playAsset(const QString &assetPath)
{
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    // deleteLater is needed because the effect is still emitting its own signal here.
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    // A sound that fails to load never stops playing, so without this it would stay until the
    // application ends.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl(QStringLiteral("qrc:/") + assetPath));
    effect->play();
}

} // namespace

QCoro::Task<> SoundEffect::play(std::shared_ptr<AppSettings> settings, QString assetPath)
{
    if (!settings)
        co_return;
    const bool enabled = co_await settings->value(AppSettingKeys::actionSoundsEnabled);
    if (!enabled)
        co_return;
    if (testPlayer())
        testPlayer()(assetPath);
    else
        playAsset(assetPath);
}

void SoundEffect::setPlayer(Player player)
{
    testPlayer() = std::move(player);
}
