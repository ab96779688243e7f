#pragma once

#include "internal/app_entry.h"

#include <QtCore/QLibrary>
#include <QtCore/QString>

// The `app` library, loaded at run time from the "data" folder next to the program.
class AppLibrary
{
public:
    explicit AppLibrary(const QString &dataFolder);

    // Loads the library and resolves its entry point. False (with `errorString`) on failure.
    bool load();
    QvAppEntryFunction entry() const { return m_entry; }
    // The library's hand-over of uncaught errors; null when it has none.
    QvAppErrorHandlerFunction errorHandler() const { return m_errorHandler; }
    QString errorString() const { return m_library.errorString(); }

private:
    QLibrary m_library;
    QvAppEntryFunction m_entry = nullptr;
    QvAppErrorHandlerFunction m_errorHandler = nullptr;
};
