#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The application icon. The desktop has one icon and no alternate icons to switch to.
class AppIconManager
{
public:
    // The asset path of the application icon (a Qt resource under ":/").
    QString getIconName() const { return QStringLiteral("assets/icons/app/icon_classic.svg"); }
    // The name of the current alternate icon; none on the desktop.
    std::optional<QString> getIcon() const { return std::nullopt; }
    // The names of the alternate icons a mobile build can switch to.
    static const QStringList &alternateIconNames();
};
