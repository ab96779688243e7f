#pragma once

// Sends the program to the background after a deep-link action; the desktop keeps its window.
class AppMinimizer
{
public:
    static void minimize() { }

private:
    AppMinimizer() = delete;
};
