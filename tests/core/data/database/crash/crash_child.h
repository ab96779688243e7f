#pragma once

namespace crash {

// The first argument that makes the program a child launcher instead of a test run.
inline constexpr char launcherArgument[] = "--crash-launcher";

// The launcher: a process that has loaded the libraries but started no thread, so that it can fork
// a fresh child for every kill in a few milliseconds instead of starting a program each time. It
// reads commands from the standard input, one a line:
//   save <seed> <database>                       a stream of saves (SaveStream)
//   sync <seed> <database> <origin> <token>      saves interleaved with sync runs (SyncStream)
// forks a child for each and reports "pid <n>" and, when the child has ended, "exit <status>";
// the child's own lines go to the same output. Ends at the end of the input.
int runLauncher();

} // namespace crash
