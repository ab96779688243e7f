#pragma once

#include "runner/app_view_controller.h"
#include "runner/host_window_base.h"

#include <memory>

// The main window: hosts the application's root view, made by the `app` library that the window
// loads from the project's data folder when it is created, and registers the native plug-ins for it.
class ViewHostWindow : public HostWindowBase
{
    Q_OBJECT

public:
    explicit ViewHostWindow(EngineProject project);
    ~ViewHostWindow() override;

protected:
    bool onCreated() override;
    void onDestroyed() override;

private:
    EngineProject m_project;
    std::unique_ptr<AppViewController> m_controller;
};
