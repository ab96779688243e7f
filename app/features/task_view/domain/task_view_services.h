#pragma once

#include "core/domain/usecases/objects/object_command_services.h"
#include "features/shared/file_drop/file_import_services.h"

#include <memory>

class AppSettings;
class DeviceSettings;
class FileStorage;
class ReminderRepository;
class SystemCalendar;
class TransactionRunner;

// What the task card's reads and commands work through; the shell fills it.
struct TaskViewServices
{
    // Writes, and outside a transaction the repositories the reads go through.
    std::shared_ptr<TransactionRunner> transactions;
    std::shared_ptr<ReminderRepository> reminders;
    std::shared_ptr<FileStorage> storage;
    std::shared_ptr<AppSettings> settings;
    // The date and time patterns of the card's texts.
    std::shared_ptr<const DeviceSettings> deviceSettings;
    ObjectCommandServices commands;
    // The import of picked and dropped files.
    FileImportServices imports;
    // The system calendar the export hands events to; none reports failure.
    std::shared_ptr<SystemCalendar> calendar;
};
