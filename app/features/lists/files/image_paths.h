#pragma once

#include <QtCore/QString>

// Asset paths of pictures.
class ImagePaths
{
public:
    // The cover of a task: the first of "assets/images/covers/cover_1.png" … "cover_8.png" whose
    // path holds the decimal text of `imageId`, else the first.
    static QString taskCoverBy(int imageId);

private:
    ImagePaths() = delete;
};
