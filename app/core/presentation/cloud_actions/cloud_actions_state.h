#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

// The attachment files in transfer and the last public link: downloads under way with their
// fractions (0 to 1), the last upload progress of the running synchronisation, the file whose
// download finished last, and whether a public link is being made.
struct CloudActionsState
{
    QList<std::pair<QString, double>> inProgressFiles;
    std::optional<std::pair<QString, double>> fileUploadProgress;
    std::optional<QString> lastDownloadedFileName;
    bool isPublicUrlGenerating = false;
    std::optional<QString> lastPublicFileUrl;

    // The fraction of the download of `originalFileName`, none when it is not under way.
    std::optional<double> progressOf(const QString &originalFileName) const
    {
        for (const auto &[name, fraction] : inProgressFiles) {
            if (name == originalFileName)
                return fraction;
        }
        return std::nullopt;
    }

    friend bool operator==(const CloudActionsState &, const CloudActionsState &) = default;
};
