#pragma once

#include <chrono>
#include <memory>

class QNetworkAccessManager;

// The HTTP clients of the application.
//
// `getHttpClient` makes a new plain client on every call: the one client of the cloud API that a
// program keeps (handed to its requests with ApiAppInfo), and the clients of the file transfers,
// the usage events and the update check.
//
// No request may hang for ever: every client aborts a transfer that receives or sends nothing for
// the transfer time-out (120 s unless changed; tests shorten it).
std::unique_ptr<QNetworkAccessManager> getHttpClient();

void setHttpTransferTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds httpTransferTimeout();
