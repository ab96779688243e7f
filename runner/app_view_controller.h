#pragma once

#include "runner/native_plugins.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

class AppLibrary;
class QWidget;

// What the program hands to the application: where the library lives and the arguments.
struct EngineProject
{
    QString dataFolder;
    QByteArrayList arguments; // UTF-8, without the program path
};

// The running application inside the main window: the `app` library loaded from the project's
// data folder, the root view it created and the registry of native plug-ins.
class AppViewController
{
public:
    // Loads the library and lets it create its root view inside `host` with the project's arguments.
    AppViewController(QWidget *host, const EngineProject &project);
    // The root view and the registry go; the library stays loaded for the rest of the process, since
    // objects it made may still be queued for deletion.
    ~AppViewController();
    AppViewController(const AppViewController &) = delete;
    AppViewController &operator=(const AppViewController &) = delete;

    // Whether the library is loaded with its entry point.
    bool hasEngine() const { return m_hasEngine; }
    // The application's root view; null when the application could not start.
    QWidget *view() const { return m_view; }
    NativePluginRegistry &pluginRegistry() const { return *m_registry; }
    QString errorString() const;

private:
    std::unique_ptr<AppLibrary> m_library;
    QPointer<QWidget> m_view;
    QPointer<NativePluginRegistry> m_registry;
    bool m_hasEngine = false;
};
