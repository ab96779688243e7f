#pragma once

#include "core/common/required.h"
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
    Required<AppSettings> settings;
    // The date and time patterns of the conversations' change dates.
    Required<const DeviceSettings> deviceSettings;
    Required<AiDialogRepository> repository;
    // The hub the conversations' writes are announced to, and heard from.
    Required<DataChangeNotifier> changes;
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
