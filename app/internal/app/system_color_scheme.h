#pragma once

#include <QtCore/QObject>

#include <optional>

class QDBusVariant;

// Whether the operating system prefers dark colours, and when that changes while the program
// runs. The theme's "system" mode follows it.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool prefersDark() const = 0;

Q_SIGNALS:
    void changed();
};

// The desktop's preference: a desktop portal's colour scheme over D-Bus where one answers (asked
// again on the platform's theme-change events, and followed through its change signal), otherwise
// the platform's palette as it was before the application set its own. With neither (a bare X
// server) it is light.
class DesktopColorScheme : public SystemColorScheme
{
    Q_OBJECT

public:
    explicit DesktopColorScheme(QObject *parent = nullptr);

    bool prefersDark() const override;

    // The platform palette's answer, taken once before the application's palette replaces it.
    static bool platformPaletteIsDark();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // The portal's signal; a slot by name because D-Bus signals connect only so.
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void readPortal();
    void setPortalScheme(uint scheme);

    // The portal's "color-scheme": 0 no preference, 1 dark, 2 light; none until it answers.
    std::optional<uint> m_portalScheme;
    bool m_paletteDark;
    bool m_reading = false;
};
