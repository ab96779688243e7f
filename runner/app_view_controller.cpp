/*
 * Starts the application in the constructor, in the order load, error handler, entry call, and on
 * destruction clears the handler before deleting the view and the registry.
 */
#include "runner/app_view_controller.h"

#include "runner/app_library.h"
#include "runner/guarded_application.h"

#include <QtWidgets/QWidget>

#include <vector>

AppViewController::AppViewController(QWidget *host, const EngineProject &project)
    : m_library(std::make_unique<AppLibrary>(project.dataFolder))
    , m_registry(new NativePluginRegistry(host))
{
    m_hasEngine = m_library->load();
    if (!m_hasEngine)
        return;
    // Errors that leave a slot of the application are reported by the application.
    GuardedApplication::setUncaughtErrorHandler(m_library->errorHandler());
    std::vector<const char *> argv;
    // The pointers borrow the bytes of `project.arguments`, and no null entry ends the array.
    argv.reserve(size_t(project.arguments.size()));
    for (const QByteArray &argument : project.arguments)
        argv.push_back(argument.constData());
    m_view = m_library->entry()(host, int(argv.size()), argv.data());
}

AppViewController::~AppViewController()
{
    if (m_hasEngine)
        GuardedApplication::setUncaughtErrorHandler(nullptr);
    // Both are QPointers, so an object already destroyed elsewhere reads as null and delete does
    // nothing.
    delete m_view;
    delete m_registry;
}

QString AppViewController::errorString() const
{
    return m_library->errorString();
}
