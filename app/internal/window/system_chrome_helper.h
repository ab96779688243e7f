#pragma once

// The system's own bars around the application (status and navigation bars, their colours, the
// screen orientation). A desktop window has none of them, so every call leaves the screen as it is;
// shared code calls them unconditionally (the start-up, and again after a change of the theme).
class SystemChromeHelper
{
public:
    // Transparent status and navigation bars with light navigation-bar icons.
    static void updateSystemUIOverlayStyle() { }
    // Both system overlays shown.
    static void updateSystemUIMode() { }
    // Portrait orientations only, except on tablets; a desktop is not a tablet.
    static void updatePreferredOrientations() { }

private:
    SystemChromeHelper() = delete;
};
