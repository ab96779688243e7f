/*
 * Builds the paths of covers 1 to 8 on the first call and returns that same list afterwards.
 */
#include "core/presentation/icons/assets_images_covers_gen.h"

const QStringList &AssetsImagesCoversGen::values()
{
    static const QStringList covers = [] {
        QStringList paths;
        for (int number = 1; number <= 8; ++number)
            paths.append(QStringLiteral("assets/images/covers/cover_%1.png").arg(number));
        return paths;
    }();
    return covers;
}
