#pragma once

// Preparation of the process before the window exists. Apart from the time zone, only Windows needs
// any; elsewhere these do nothing.

// With TZ unset the C library checks the system's zone file on every local-time conversion, and a
// list of stored dates makes thousands of them. Naming the file in TZ makes the library read it
// once; the application reads it again when it changes. A zone the user set stays. Sets the
// environment, so it runs before any thread does.
void pinSystemTimeZone();

// Attaches to the console of the parent process; when there is none and a debugger is attached,
// opens a console of the process's own (`openDebugConsole`).
void attachDebugConsole();

// Gives a process started without a console one of its own and routes standard output and standard
// error to it.
void openDebugConsole();

// The COM apartment of the main thread (single-threaded), for the application library and the
// plug-ins, from construction to destruction.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    [[maybe_unused]] bool m_initialised = false;
};
