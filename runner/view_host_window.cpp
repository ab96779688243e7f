/*
 * Ties the application's controller to the life of the window: creation builds it, checks engine
 * and view, registers the plug-ins and installs the view as content, while destruction releases
 * it.
 */
#include "runner/view_host_window.h"

ViewHostWindow::ViewHostWindow(EngineProject project)
    : m_project(std::move(project))
{ }

ViewHostWindow::~ViewHostWindow()
{
    // The application's widgets go before the window that holds them.
    onDestroyed();
}

bool ViewHostWindow::onCreated()
{
    if (!HostWindowBase::onCreated())
        return false;
    // Assignment alone would construct the new controller while the old one still existed.
    m_controller.reset();
    m_controller = std::make_unique<AppViewController>(this, m_project);
    if (!m_controller->hasEngine()) {
        qWarning("Cannot load the application library: %s", qPrintable(m_controller->errorString()));
        return false;
    }
    if (!m_controller->view())
        return false;
    registerNativePlugins(m_controller->pluginRegistry());
    setContent(m_controller->view());
    return true;
}

void ViewHostWindow::onDestroyed()
{
    m_controller.reset();
}
