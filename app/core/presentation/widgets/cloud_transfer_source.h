#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <utility>

// What attachment views read of the cloud file actions: the downloads under way and the last
// upload progress of the running synchronisation. The shell registers its implementation and hands
// it to the screens and lists (and carries it in the window's WidgetEnvironment); a view handed none
// shows nothing being transferred.
class CloudTransferSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The fraction (0 to 1) of the download of a stored file under way; none when none is.
    virtual std::optional<double> downloadProgress(const QString &originalFileName) const = 0;
    // The last upload progress reported: (stored file name, fraction).
    virtual std::optional<std::pair<QString, double>> uploadProgress() const = 0;

Q_SIGNALS:
    void changed();
};
