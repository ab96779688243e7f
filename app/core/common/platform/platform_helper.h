#pragma once

// Facts about the device the program runs on.
class PlatformHelper
{
public:
    // Always false: the desktop is never a tablet.
    static bool isTablet() { return false; }

private:
    PlatformHelper() = delete;
};
