#pragma once

#include <QtCore/QString>

// Counts of objects in the application language, and the start-up choice of the interface
// language.
class LocalizationHelper
{
public:
    // The application language is Russian.
    static bool isRuLocale();

    // "no tasks" for 0, else the plural form for the count.
    static QString tasks(qint64 count);
    static QString projects(qint64 count);
    static QString contexts(qint64 count);
    static QString folders(qint64 count);
    static QString checklists(qint64 count);

    // Chooses the interface language from the device's locale (English when it is not one of the
    // application's languages), so that texts can be looked up before the first screen exists.
    static void prepareLocalization();
};
