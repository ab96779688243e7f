/*
 * Picks a cover path by searching for the number's text: 3 gives cover_3.png, 12 matches none and
 * gives cover_1.png.
 */
#include "features/lists/files/image_paths.h"

QString ImagePaths::taskCoverBy(int imageId)
{
    const QString id = QString::number(imageId);
    for (int cover = 1; cover <= 8; ++cover) {
        const QString path = QStringLiteral("assets/images/covers/cover_%1.png").arg(cover);
        if (path.contains(id))
            return path;
    }
    return QStringLiteral("assets/images/covers/cover_1.png");
}
