/*
 * Loads the shared icons by name from the SVG files in the program's resources, each on first use,
 * and keeps them for the rest of the run.
 */
#include "core/presentation/widgets/ui_icons.h"

#include <QtCore/QHash>

namespace {
QIcon load(const char *name)
{
    // Copies of a kept QIcon share its cacheKey(), which ui::paintIcon() uses to find the tinted
    // pixmap again; a new QIcon on each call would miss that cache.
    static QHash<QString, QIcon> cache;
    const QString path = QStringLiteral(":/assets/icons/ui/") + QLatin1String(name) + QStringLiteral(".svg");
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QIcon(path));
    return *it;
}
} // namespace

QIcon UiIcons::close()
{
    return load("close");
}

QIcon UiIcons::done()
{
    return load("done");
}

QIcon UiIcons::paste()
{
    return load("paste");
}

QIcon UiIcons::imageOutlined()
{
    return load("image_outlined");
}

QIcon UiIcons::arrowUpward()
{
    return load("arrow_upward");
}

QIcon UiIcons::dragIndicator()
{
    return load("drag_indicator");
}

QIcon UiIcons::favoriteMark()
{
    return load("favorite");
}
