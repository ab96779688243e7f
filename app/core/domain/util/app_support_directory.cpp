#include "core/domain/util/app_support_directory.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString getAppSupportDirectory()
{
    const QString path = overridePath().isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : overridePath();
    QDir().mkpath(path);
    return path;
}

void setAppSupportDirectoryOverride(const QString &path)
{
    overridePath() = path;
}
