#pragma once

#include "core/common/required.h"

#include <memory>

class DataChangeNotifier;
class FileStorage;
class TransactionRunner;

// What the attachment lists, deletions and file folders work with; the shell fills it.
struct FilesDependencies
{
    Required<FileStorage> storage;
    Required<TransactionRunner> transactions;
    // Hears what they wrote.
    Required<DataChangeNotifier> changes;
};
