/*
 * Tells whether the desktop prefers dark colours, from two sources: the settings portal on the
 * session bus and, where that states no preference, the palette the platform had at start-up. The
 * portal is asked when the object is made and again on a ThemeChange event, and its change signal
 * is followed as well. Both paths unwrap the value with schemeOf() and end in setPortalScheme(),
 * which reports a change only when the resulting preference flips.
 */
#include "internal/app/system_color_scheme.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A theme counts as dark when its window background is darker than the text on it: background
// lightness 40 with text 230 is dark, equal values are not.
bool paletteIsDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// The portal wraps the value in one or two variants.
std::optional<uint> schemeOf(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    // A value that does not convert to a number gives nothing, so callers keep the scheme they
    // had.
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent)
    : SystemColorScheme(parent)
    , m_paletteDark(platformPaletteIsDark())
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first read, so a change made while the answer is under way is not
    // missed.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    readPortal();
}

bool DesktopColorScheme::platformPaletteIsDark()
{
    // Worked out once and kept for the whole run, even the false given without a QGuiApplication.
    // The first call must therefore come after that object is made and before the application sets
    // its own palette.
    static const bool dark = [] {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return false;
        return paletteIsDark(QGuiApplication::palette());
    }();
    return dark;
}

bool DesktopColorScheme::prefersDark() const
{
    // Portal value 1 means dark and any other non-zero value light. With 0, or before the portal
    // has answered, the start-up palette decides.
    if (m_portalScheme && *m_portalScheme != 0)
        return *m_portalScheme == 1;
    return m_paletteDark;
}

void DesktopColorScheme::readPortal()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    m_reading = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // Cleared before the error check; otherwise one failed read would block every later one in
        // eventFilter().
        m_reading = false;
        const QDBusPendingReply<QVariant> reply = *finished;
        // No portal, or one without the setting: the palette decides.
        if (reply.isError())
            return;
        if (const std::optional<uint> scheme = schemeOf(reply.value()))
            setPortalScheme(*scheme);
    });
}

void DesktopColorScheme::portalSettingChanged(const QString &group, const QString &key,
                                              const QDBusVariant &value)
{
    // The portal reports all its settings through this one signal, so the others are dropped here.
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    if (const std::optional<uint> scheme = schemeOf(value.variant()))
        setPortalScheme(*scheme);
}

void DesktopColorScheme::setPortalScheme(uint scheme)
{
    // Compares the resulting preference, not the raw numbers. With a dark palette, going from 0 to
    // 1 stays dark and sends nothing, while going from 1 to 2 turns light and signals.
    const bool before = prefersDark();
    m_portalScheme = scheme;
    if (prefersDark() != before)
        Q_EMIT changed();
}

bool DesktopColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // The platform's theme changed: ask the portal again (some desktops send no portal signal).
    // The platform's own palette cannot be read again once the application has set its own, so
    // without a portal the start-up answer stays.
    // Every window hears of it; one question at a time is enough.
    if (event->type() == QEvent::ThemeChange && !m_reading && QDBusConnection::sessionBus().isConnected())
        readPortal();
    // The event is only observed; the base class decides about it, so it still reaches its
    // receiver.
    return SystemColorScheme::eventFilter(watched, event);
}
