#pragma once

#include <QtCore/QString>

// Progress of one attachment upload: the stored name of the file and the fraction sent so far.
struct FileUploadEvent
{
    QString fileName;
    double progress = 0;
};
