#pragma once

#include "core/domain/file_storage/platform_file_data.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AiClient;
class AiDialogRepository;
class AppSettings;
class DataChangeNotifier;
class DeviceSettings;

// What the assistant's screens work with; the shell fills it from its registrations and tests
// from their fixtures.
struct AiDependencies
{
    std::shared_ptr<AppSettings> settings;
    // The date and time patterns of the conversations' change dates.
    std::shared_ptr<const DeviceSettings> deviceSettings;
    std::shared_ptr<AiDialogRepository> repository;
    // The hub the conversations' writes are announced to, and heard from.
    std::shared_ptr<DataChangeNotifier> changes;
    // A new answer client for a conversation.
    std::function<std::shared_ptr<AiClient>()> client;
    // Whether the answer service's host and key are set.
    std::function<bool()> isConfigured;
    // The server-corrected now.
    std::function<QCoro::Task<QDateTime>()> correctedNow;
    // The folder for the conversation's markdown file before it becomes an attachment.
    std::function<QString()> temporaryFolder;
    // Imports one file as an attachment without parent or file folder.
    std::function<QCoro::Task<>(PlatformFileData)> importFile;
    // Navigation: open a location in its branch / on the current navigator, close the current page.
    std::function<QCoro::Task<QVariant>(QString)> goBranchAndPush;
    std::function<QCoro::Task<QVariant>(QString)> push;
    std::function<void(QVariant)> pop;
};
