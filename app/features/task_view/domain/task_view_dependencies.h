#pragma once

#include "core/common/required.h"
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
    Required<TransactionRunner> transactions;
    Required<ReminderRepository> reminders;
    Required<FileStorage> storage;
    Required<AppSettings> settings;
    // The date and time patterns of the card's texts.
    Required<const DeviceSettings> deviceSettings;
    ObjectCommandDependencies commands;
    // The import of picked and dropped files.
    FileImportDependencies imports;
    // The system calendar the export hands events to; the base one refuses every event.
    Required<SystemCalendar> calendar;
};
