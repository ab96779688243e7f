#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AccountService;
class AppBloc;
class LogoutUseCase;
class QWidget;

// What the account screens need from the rest of the application; the shell fills it in.
struct AuthDependencies
{
    std::function<std::shared_ptr<AccountService>()> accountService;
    // The application-wide state holder; none before the application is shown.
    std::function<AppBloc *()> appBloc;
    // The application's one composition of the logout steps.
    std::function<std::shared_ptr<LogoutUseCase>()> logoutUseCase;
    // Tells the active-timing holder to reload after a logout; empty while there is none.
    std::function<void()> reloadActiveTiming;
    std::function<void()> sendAccountCreationEvent;
    // Puts a location over the current page; removes the current page.
    std::function<void(QString)> push;
    std::function<void()> pop;
    // Puts a location in place of the current page.
    std::function<void(QString)> replace;
    // Makes a location the only page.
    std::function<void(QString)> go;
    // Removes the current page and puts a location in place of the page beneath it.
    std::function<void(QString)> closeAndReplace;
    // Where dialogs go that are shown after their page has closed.
    std::function<QWidget *()> mainContext;
    // Whether a user is signed in: the sign-in and registration routes then lead to the account
    // menu. None: nobody is.
    std::function<QCoro::Task<bool>()> isSignedIn;

    // Tells the app state the e-mail of a sign-in that was just stored and asks for a sync.
    void signedIn(const QString &email) const;
};
