/*
 * Opens the library through QLibrary and looks up its exported functions by name.
 */
#include "runner/app_library.h"

#include <QtCore/QDir>

AppLibrary::AppLibrary(const QString &dataFolder)
    : m_library(QDir(dataFolder).filePath(QStringLiteral("app")))
{ }

bool AppLibrary::load()
{
    if (!m_library.load())
        return false;
    m_entry = reinterpret_cast<QvAppEntryFunction>(m_library.resolve(QV_APP_ENTRY_NAME));
    m_errorHandler =
        reinterpret_cast<QvAppErrorHandlerFunction>(m_library.resolve(QV_APP_ERROR_HANDLER_NAME));
    // Only the entry point is required; a missing error handler still counts as success.
    return m_entry != nullptr;
}
