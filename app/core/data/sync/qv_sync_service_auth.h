#pragma once

#include "core/data/sync/diagnostic_reporter.h"
#include "core/data/sync/sync_dependencies.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class ApiRequest;

// The account requests of the synchronisation service. A successful login or registration is
// stored as a sign-in: the e-mail as "UserLogin" and sync switched on in one transaction of the
// configuration table, the reply's "key" as the token. A server error of a login, registration,
// change of e-mail or import is reported (without passwords) before it is raised. An import the
// service answers with 400 fails with `ImportRefusedException`.
class QVSyncServiceAuth
{
public:
    explicit QVSyncServiceAuth(SyncDependencies dependencies);

    QCoro::Task<> login(QString email, QString password);
    // Signs in again while signed in, to confirm the password: stores the new token and the login
    // like `login`, but leaves the sync switch as the user set it.
    QCoro::Task<> verifyPassword(QString email, QString password);
    QCoro::Task<> registerAccount(QString email, QString password);
    QCoro::Task<> changeEmail(QString newEmail);
    QCoro::Task<> changePassword(QString newPassword);
    QCoro::Task<> resetPassword(QString email);
    QCoro::Task<> deleteAccount();
    QCoro::Task<> importOldData(QString email, QString password);
    // Whether the previous edition knows the account; a reply without a boolean says no.
    QCoro::Task<bool> isLegacyUserExists(QString email, QString password);

private:
    QCoro::Task<QString> authToken();
    QCoro::Task<> storeSignIn(QString email, QJsonValue reply, bool switchSyncOn = true);
    QCoro::Task<> execReporting(std::shared_ptr<ApiRequest> request);

    SyncDependencies m_deps;
    DiagnosticReporter m_reporter;
};
