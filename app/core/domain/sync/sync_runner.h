#pragma once

#include <qcoro/qcorotask.h>

// What the application shell needs of the synchronisation engine: whether an account is signed
// in, one synchronisation run, and signing out. The engine registers itself under this interface;
// the app-wide state holder is the only starter of runs.
class SyncRunner
{
public:
    virtual ~SyncRunner() = default;

    // A login and a token are stored.
    virtual QCoro::Task<bool> isAuthorized() = 0;
    // One run: download the server's changes, apply them, send the local ones. With
    // `requestServerTime` the server's time is asked for as well. Fails with the cloud service's
    // exceptions (cloud_service_exceptions.h: network error with or without a status code,
    // internal server error, invalid token) or any other error of the run.
    virtual QCoro::Task<> sync(bool requestServerTime) = 0;
    // Signs the account out and removes its data from this device.
    virtual QCoro::Task<> logout() = 0;
};
