/*
 * Checks that the bundled action sounds can be opened as wave files, and that dropping a file
 * plays its sound only while the setting for action sounds is on.
 */
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/file_dropped_sound_usecase.h"
#include "support/commands_fixture.h"

#include <QtCore/QFile>

using testing_support::await;

namespace {

using ActionSoundsTest = ListsDatabaseTest;

TEST_F(ActionSoundsTest, TheActionSoundsArePlayableWaveFilesAndTheDropPlaysOne)
{
    for (const char *name : { "delete", "drop", "fail", "done", "undone" }) {
        QFile file(QStringLiteral(":/assets/sounds/%1.wav").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray header = file.read(44);
        EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 8) == "WAVEfmt ") << name;
        EXPECT_GT(file.size(), 1000) << name;
    }
    QStringList played;
    // The player is shared by all callers and this one holds a reference to a local list, so it is
    // reset before the test ends.
    SoundEffect::setPlayer([&played](const QString &path) { played.append(path); });
    await(FileDroppedSoundUsecase().exec(settings));
    settings->provide(AppSettingKeys::actionSoundsEnabled, false);
    await(FileDroppedSoundUsecase().exec(settings));
    SoundEffect::setPlayer({});
    EXPECT_EQ(played, QStringList { QStringLiteral("assets/sounds/drop.wav") });
}

} // namespace
