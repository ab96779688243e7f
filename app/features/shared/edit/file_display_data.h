#pragma once

#include <QtCore/QString>

// A document attached to a task, as the task editor and the file-folder dialog show it.
struct FileDisplayData
{
    QString fileName;
    qint64 fileSize = 0; // bytes

    friend bool operator==(const FileDisplayData &, const FileDisplayData &) = default;
};
