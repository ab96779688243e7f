#pragma once

// Restart handling of foldable devices; nothing to do on the desktop.
class FoldHelper
{
public:
    void setNeedsRestartApp(bool needsRestart) { static_cast<void>(needsRestart); }
};
