#pragma once

#include "features/update/app_auto_update_bloc.h"

class Application;

// The app-wide update holder over the configured feed (UpdateFeedOrigin; empty: no check) and the
// download pages (DownloadSite, DownloadSiteRu), with the listener that shows its offers.
namespace UpdateWiring {
AppAutoUpdateBloc::Dependencies services();
// Provides AppAutoUpdateBloc to the application, starts its check and attaches the listener.
void attach(Application &application);
} // namespace UpdateWiring
