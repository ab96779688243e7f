#pragma once

#include <QtCore/QStringList>

// The cover images of tasks, in their fixed order. The paths are Qt resources under ":/".
class AssetsImagesCoversGen
{
public:
    static const QStringList &values();

private:
    AssetsImagesCoversGen() = delete;
};
