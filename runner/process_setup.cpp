/*
 * Prepares the process's time zone, debug console and COM apartment; outside Windows the console
 * and COM parts are empty, so callers need no platform checks.
 */
#include "runner/process_setup.h"

#include <cstdlib>

#if defined(_WIN32)
#include "runner/windows_api.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <objbase.h>

void attachDebugConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        openDebugConsole();
}

void openDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    // Qt writes its messages through the C streams, so there is nothing further to re-synchronise.
}

ComApartment::ComApartment()
    : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{ }

// Only a successful CoInitializeEx is balanced here. That includes S_FALSE, returned when the
// thread was already initialised, which also needs its own CoUninitialize.
ComApartment::~ComApartment()
{
    if (m_initialised)
        CoUninitialize();
}

#else

void attachDebugConsole()
{ }

void openDebugConsole()
{ }

ComApartment::ComApartment() = default;

ComApartment::~ComApartment() = default;

#endif

void pinSystemTimeZone()
{
#if !defined(_WIN32)
    const char *current = std::getenv("TZ");
    // An empty TZ counts as unset, hence the overwrite flag 1: with 0, setenv would leave the
    // empty value in place.
    if (!current || !*current)
        ::setenv("TZ", ":/etc/localtime", 1);
#endif
}
