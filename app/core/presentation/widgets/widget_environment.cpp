/*
 * Hangs a WidgetEnvironment on a widget and finds it again from any widget below. carry() stores
 * it in a child object that a dynamic property points to. of() walks up the parents and merges
 * each environment it meets into an empty one, nearest first, so what is already set stays. The
 * result is a copy: a later carry() does not change environments handed out before.
 */
#include "core/presentation/widgets/widget_environment.h"

#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/app_screen_navigation.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/dialog_environment.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/route_menu_presenter.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

constexpr const char *propertyName = "qvWidgetEnvironment";

// The environment as a child of the widget that carries it, so that it goes with that widget.
class EnvironmentCarrier : public QObject
{
public:
    EnvironmentCarrier(WidgetEnvironment environment, QObject *parent)
        : QObject(parent)
        , environment(std::move(environment))
    { }

    WidgetEnvironment environment;
};

} // namespace

void WidgetEnvironment::carry(QWidget *widget, WidgetEnvironment environment)
{
    // The old carrier is deleted at once rather than left until the widget goes. The property
    // still points to it until it is overwritten below, so nothing may read the environment in
    // between.
    if (auto *previous = qobject_cast<QObject *>(widget->property(propertyName).value<QObject *>()))
        delete previous;
    auto *carrier = new EnvironmentCarrier(std::move(environment), widget);
    // Stored as a plain QObject pointer, the type that both readers ask the QVariant for.
    widget->setProperty(propertyName, QVariant::fromValue(static_cast<QObject *>(carrier)));
}

namespace {

// Empty means whatever ! says of the part: a null shared pointer, a function without a target, or
// a QPointer whose object has been destroyed. In that last case the outer carrier's object takes
// over.
template<typename T> void fillFrom(T &mine, const T &outer)
{
    if (!mine)
        mine = outer;
}

} // namespace

// Every part needs its line here. of() starts from an empty environment, so a part left out would
// be lost even when the nearest carrier sets it.
WidgetEnvironment WidgetEnvironment::merged(WidgetEnvironment inner, const WidgetEnvironment &outer)
{
    fillFrom(inner.dialogs, outer.dialogs);
    fillFrom(inner.refresh, outer.refresh);
    fillFrom(inner.transfers, outer.transfers);
    fillFrom(inner.navigation, outer.navigation);
    fillFrom(inner.screenNavigation, outer.screenNavigation);
    fillFrom(inner.routeMenu, outer.routeMenu);
    fillFrom(inner.videoThumbnails, outer.videoThumbnails);
    fillFrom(inner.inspectorContent, outer.inspectorContent);
    fillFrom(inner.listOverlay, outer.listOverlay);
    fillFrom(inner.gridPasteLayer, outer.gridPasteLayer);
    fillFrom(inner.rowActions, outer.rowActions);
    fillFrom(inner.datesRow, outer.datesRow);
    return inner;
}

WidgetEnvironment WidgetEnvironment::of(const QWidget *widget)
{
    // An inner carrier gives what it sets; the rest comes from the carriers above it.
    WidgetEnvironment found;
    // With `refresh` set on a list, and `refresh` and `dialogs` on its window, a row gets the
    // list's `refresh` and the window's `dialogs`. parentWidget() also leads from a dialog to the
    // widget it was opened with as parent. A null widget gives an empty environment.
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        const QVariant value = current->property(propertyName);
        if (!value.isValid())
            continue;
        // EnvironmentCarrier has no Q_OBJECT, so qobject_cast cannot be used to recognise it.
        if (const auto *carrier = dynamic_cast<const EnvironmentCarrier *>(value.value<QObject *>()))
            found = merged(std::move(found), carrier->environment);
    }
    return found;
}
