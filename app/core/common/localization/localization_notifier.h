#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// Announces a change of the interface language, after the new table is in place, so that the
// interface can rebuild its texts.
class LocalizationNotifier : public QObject
{
    Q_OBJECT

public:
    static LocalizationNotifier &instance();

Q_SIGNALS:
    void localeChanged(const QString &locale);

private:
    LocalizationNotifier() = default;
};
