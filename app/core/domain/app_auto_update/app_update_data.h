#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

// A newer version offered by the update feed.
struct AppUpdateData
{
    QString version;
    QUrl url;
    QString description;

    friend bool operator==(const AppUpdateData &, const AppUpdateData &) = default;
};
