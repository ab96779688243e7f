#pragma once

#include "core/domain/file_storage/platform_file_data.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// The playing time of an audio file.
class AudioFileHelper
{
public:
    using Duration = std::chrono::milliseconds;

    // A WAV file is timed from its header; other files by a media player that opens them, which
    // gives up after `timeout` (zero then). No path, a missing file or a player error: zero. A
    // player that opens the file and reports no duration: none.
    static QCoro::Task<std::optional<Duration>>
    getDuration(PlatformFileData file, std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // The duration of a WAV file from its header; none when it is no WAV file.
    static std::optional<Duration> wavDuration(const QString &path);

private:
    AudioFileHelper() = delete;
};
