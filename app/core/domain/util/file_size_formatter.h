#pragma once

#include <QtCore/QString>

class FileSizeFormatter
{
public:
    // "1023 bytes", "1 KB", "1.50 KB", "2 MB", "5 GB": whole quotients without decimals, others with
    // two; Russian units when the application language is Russian.
    static QString formatFileSize(qint64 bytes);
};
