#pragma once

#include "core/domain/settings/announcement_timing.h"
#include "core/presentation/widgets/md_button_info.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppSettings;

// The banner about team work, for the Russian interface only and only until its deadline: shown
// shortly after a start at most once in 24 hours, never again once declined.
class TeamWorkManager
{
public:
    static constexpr qint64 intervalMs = AnnouncementTiming::intervalMs;
    static constexpr int showDelayMs = 50;
    static const QDate deadlineDate;

    struct Dependencies
    {
        // Asked at first use: the settings may be registered after the manager.
        std::function<std::shared_ptr<AppSettings>()> settings;
        // The team-work page; empty when none is configured.
        std::function<QString()> pageLink;
        // Whether the interface language is Russian.
        std::function<bool()> isRuLocale;
        // Shows the banner with its buttons; completes when it closes.
        std::function<QCoro::Task<>(QList<MDButtonInfo>)> showDialog;
        std::function<void(QString)> openLink;
    };

    explicit TeamWorkManager(Dependencies dependencies);

    QCoro::Task<> init();
    QCoro::Task<> recordTimeIfEmpty();

private:
    // Runs on its own after `init`: it keeps what it needs, not the manager.
    static QCoro::Task<> showDialog(Dependencies dependencies, AnnouncementTiming timing);

    Dependencies m_dependencies;
    AnnouncementTiming m_timing;
};
