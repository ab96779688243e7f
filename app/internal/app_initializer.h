#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppServices;

// The ordered start-up of the process-wide services. Each step is awaited before the next; a step
// that fails ends the sequence there with its error.
class AppInitializer
{
public:
    struct Options
    {
        // The environment of the service registrations.
        QString environment = QStringLiteral("prod");
        // Fills the service locator for the environment; when not set, the program's services are
        // built from the registration table and checked (AppServices).
        std::function<void(const QString &environment)> registerServices;
        // Told the name of each step as it begins.
        std::function<void(const QString &step)> onStep;
    };

    // How long after the audio set-up the deep links and the announcement managers start.
    static constexpr int delayedStartMs = 50;

    explicit AppInitializer(Options options);
    ~AppInitializer();

    // The start-up of the application.
    QCoro::Task<> init();
    // The shorter start-up of a background refresh of the home-screen views of mobile builds; the
    // database is closed again at its end.
    QCoro::Task<> initForWidget();

    // Whether `init` found no database file (and so created it).
    bool isFirstLaunch() const { return m_firstLaunch; }

private:
    void step(const QString &name) const;

    void initSystemChrome();
    QCoro::Task<> initLocalization();
    void registerServices();
    QCoro::Task<> initCrashReports();
    QCoro::Task<> fetchDeviceSettings();
    QCoro::Task<> initAppSettings();
    QCoro::Task<> initAnalytics();
    QCoro::Task<bool> initDataSource(bool testFirstLaunch);
    void sendLaunchEvent(bool firstLaunch);
    QCoro::Task<> readUserLogin();
    void initAudio();
    void scheduleDelayedManagers();
    QCoro::Task<> initPdfExport();
    QCoro::Task<> initClipboard();
    void initTimerTicker();
    void initMediaPlayer();
    QCoro::Task<> closeDataSource();

    Options m_options;
    std::unique_ptr<AppServices> m_services;
    bool m_firstLaunch = false;
};
