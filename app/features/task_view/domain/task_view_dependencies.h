#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/file_drop/file_import_dependencies.h"

#include <memory>

class AppSettings;
class DeviceSettings;
class FileStorage;
class ReminderRepository;
class SystemCalendar;
class TransactionRunner;

// What the task card's reads and commands work through; the shell fills it.
struct TaskViewDependencies
{
    // Writes, and outside a transaction the repositories the reads go through.
    std::shared_ptr<TransactionRunner> transactions;
    std::shared_ptr<ReminderRepository> reminders;
    std::shared_ptr<FileStorage> storage;
    std::shared_ptr<AppSettings> settings;
    // The date and time patterns of the card's texts.
    std::shared_ptr<const DeviceSettings> deviceSettings;
    ObjectCommandDependencies commands;
    // The import of picked and dropped files.
    FileImportDependencies imports;
    // The system calendar the export hands events to; none reports failure.
    std::shared_ptr<SystemCalendar> calendar;
};
