#pragma once

#include "features/file_drop/file_import_progress_view.h"

#include <QtCore/QPointer>

// Where the file imports of one program report their progress: the progress view of that
// program's application once it is shown; nowhere before and after.
class FileImportProgressRelay
{
public:
    void showIn(FileImportProgressView *view) { m_view = view; }
    void report(const FileImportProgress &progress) const
    {
        if (m_view)
            m_view->report(progress);
    }

private:
    QPointer<FileImportProgressView> m_view;
};
