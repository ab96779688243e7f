#pragma once

#include <chrono>
#include <memory>

class QNetworkAccessManager;

// The HTTP clients of the application.
//
// `httpClient` is the one client of the cloud API: created on first use and kept until the
// application object goes. `getHttpClient` makes a new plain client on every call, for the file
// transfers, the usage events and the update check.
//
// No request may hang for ever: every client aborts a transfer that receives or sends nothing for
// the transfer time-out (120 s unless changed; tests shorten it).
QNetworkAccessManager *httpClient();
std::unique_ptr<QNetworkAccessManager> getHttpClient();

void setHttpTransferTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds httpTransferTimeout();
