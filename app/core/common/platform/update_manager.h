#pragma once

// The in-app update service of the platform stores; the desktop updates through its own feed, so
// both calls do nothing.
class UpdateManager
{
public:
    void initialize() { }
    void deinitialize() { }
};
