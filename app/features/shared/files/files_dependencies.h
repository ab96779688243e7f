#pragma once

#include <memory>

class DataChangeNotifier;
class FileStorage;
class TransactionRunner;

// What the attachment lists, deletions and file folders work with; the shell fills it.
struct FilesDependencies
{
    std::shared_ptr<FileStorage> storage;
    std::shared_ptr<TransactionRunner> transactions;
    // Hears what they wrote (never null).
    std::shared_ptr<DataChangeNotifier> changes;
};
