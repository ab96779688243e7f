#pragma once

#include <QtCore/QString>

// Which branch of the navigation shell holds a location.
class DNavigationHelper
{
public:
    // By the location's first segment: project routes 1, context routes 2, file routes 3, every
    // other location 0 (main).
    static int getBranchIndexBy(const QString &location);

private:
    DNavigationHelper() = delete;
};
