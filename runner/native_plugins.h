#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <array>

// The registration names of the native plug-ins, in the order in which the program registers them.
// On this platform the application reaches every one of these services through Qt itself, so each
// plug-in registers a stand-in: its registrar, which marks that the kind is present.
inline constexpr std::array<const char *, 21> nativePluginNames = {
    "deep_links", // incoming links of the program's URL scheme
    "audio_player",
    "desktop_file_drop",
    "video_thumbnails",
    "file_selector",
    "cloud_platform_core", // registered; the application makes no call to it
    "secure_storage",
    "time_zone",
    "media_player_libraries",
    "media_player_video",
    "permissions",
    "printing",
    "audio_recorder",
    "screen_information",
    "sharing",
    "sqlite_libraries",
    "system_date_time_format",
    "tray_icon",
    "url_launcher",
    "volume_control",
    "window_manager",
};

// Where the native plug-ins register. The program creates one for each loaded application, as a
// child of the main window named "NativePluginRegistry", so that the application finds it with
// `findChild<QObject *>("NativePluginRegistry")` on its host window; each registrar is a child of
// the registry named after its plug-in, in registration order.
class NativePluginRegistry : public QObject
{
    Q_OBJECT

public:
    explicit NativePluginRegistry(QObject *parent = nullptr);

    // The registrar of the plug-in registered under `name`, made on the first request.
    QObject *registrarForPlugin(const QString &name);

    // The names of the registered plug-ins, in registration order.
    QStringList pluginNames() const;
};

// Registers every native plug-in with `registry`, in the order of `nativePluginNames`.
void registerNativePlugins(NativePluginRegistry &registry);
