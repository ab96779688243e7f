#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"

#include <optional>

// The base of the list screens' state holders. While the holder's page is not visible (covered by
// another page, or its branch not shown) a data request is not run but kept; of all requests that
// arrive while hidden only the last one stays, and it runs once when the page is visible again.
//
// A data-request handler starts with `if (deferEventIfNotVisible(event)) co_return;`.
//
// The visibility comes from `visibility`, which the holder's creator hands in; a holder given none
// stays visible.
template<typename Event, typename State> class VisibilityAwareBloc : public Bloc<Event, State>
{
public:
    VisibilityAwareBloc(State initialState, const QString &routePath, std::optional<QString> routeId,
                        RouteVisibilityService *visibility, QObject *parent = nullptr)
        : Bloc<Event, State>(std::move(initialState), parent)
        , m_routeId(std::move(routeId))
    {
        initVisibilityTracking(visibility, routePath, m_routeId);
    }

    bool isVisible() const { return m_isVisible; }
    bool hasDeferredEvent() const { return m_hasDeferredEvent; }
    const std::optional<QString> &routeId() const { return m_routeId; }

protected:
    // Visible: clears any deferred request and returns false (the handler goes on loading).
    // Hidden: keeps `event` as the deferred request, replacing an earlier one, and returns true.
    bool deferEventIfNotVisible(const Event &event)
    {
        if (m_isVisible) {
            m_hasDeferredEvent = false;
            m_deferredEvent.reset();
            return false;
        }
        m_hasDeferredEvent = true;
        m_deferredEvent = event;
        return true;
    }

    virtual void onVisibilityChanged(bool visible)
    {
        if (!visible || !m_hasDeferredEvent || !m_deferredEvent)
            return;
        Event event = std::move(*m_deferredEvent);
        m_hasDeferredEvent = false;
        m_deferredEvent.reset();
        this->add(std::move(event));
    }

private:
    void initVisibilityTracking(RouteVisibilityService *visibility, const QString &routePath,
                                const std::optional<QString> &routeId)
    {
        if (!visibility)
            return;
        visibility->isRouteVisible(routePath, routeId, this, [this](bool visible) {
            m_isVisible = visible;
            onVisibilityChanged(visible);
        });
    }

    bool m_isVisible = true;
    bool m_hasDeferredEvent = false;
    std::optional<Event> m_deferredEvent;
    std::optional<QString> m_routeId;
};
