#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

// What the onboarding needs from the rest of the application; the shell fills it in.
struct OnboardingDependencies
{
    // Sends the usage event of the finished onboarding with the chosen poll options.
    std::function<void(QList<int>)> sendCompletionEvent;
    // Starts both announcements' 24 hours now, unless they have started already.
    std::function<QCoro::Task<>()> recordAnnouncementTimes;
    // Stores that the onboarding is done.
    std::function<QCoro::Task<bool>()> storeOnboardingDone;
    // Tells the application-wide state holder that the settings changed.
    std::function<void()> notifySettingsChanged;
    // Replaces the current location.
    std::function<void(QString)> goLocation;
};
