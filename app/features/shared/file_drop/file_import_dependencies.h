#pragma once

#include "core/common/required.h"
#include "core/domain/file_storage/platform_file_data.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class DataChangeNotifier;
class FileImportQueue;
class FileStorage;
class TransactionRunner;

// Where an import stands: file `index` (from 0) of `count`, named `fileName`.
struct FileImportProgress
{
    int index = 0;
    int count = 0;
    QString fileName;
    bool finished = false; // the last report of an import
};

// What the file import works with; the shell fills it from its registrations.
struct FileImportDependencies
{
    Required<FileStorage> storage;
    Required<TransactionRunner> transactions;
    // Hears what the imports wrote.
    Required<DataChangeNotifier> changes;
    // The program's import queue: one import at a time.
    Required<FileImportQueue> queue;
    // Told before each file and once at the end; may be empty.
    std::function<void(const FileImportProgress &)> onProgress;
    // Turn the sound of a finished drop on.
    Required<AppSettings> settings;
};
