#pragma once

#include "core/domain/settings/announcement_timing.h"
#include "core/presentation/widgets/md_button_info.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppSettings;

// The invitation to the messenger bot: shown shortly after a start at most once in 24 hours (the
// first 24 hours counted from the first start), never again once declined, and never without a
// bot address.
class TelegramBotManager
{
public:
    static constexpr qint64 intervalMs = AnnouncementTiming::intervalMs;
    static constexpr int showDelayMs = 1000;

    struct Dependencies
    {
        // Asked at first use: the settings may be registered after the manager.
        std::function<std::shared_ptr<AppSettings>()> settings;
        // The bot's address; empty when none is configured.
        std::function<QString()> botLink;
        // Shows the invitation with its buttons; completes when it closes.
        std::function<QCoro::Task<>(QList<MDButtonInfo>)> showDialog;
        // Opens an address in an external application.
        std::function<void(QString)> openLink;
    };

    explicit TelegramBotManager(Dependencies dependencies);

    // Decides once per start whether to show the invitation.
    QCoro::Task<> init();
    // Stores the current time as the last-shown time when none is stored.
    QCoro::Task<> recordTimeIfEmpty();

private:
    // Runs on its own after `init`: it keeps what it needs, not the manager.
    static QCoro::Task<> showDialog(Dependencies dependencies, AnnouncementTiming timing);

    Dependencies m_dependencies;
    AnnouncementTiming m_timing;
};
