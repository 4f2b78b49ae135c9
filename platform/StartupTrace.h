#pragma once
// The phases of the start-up, for finding where its time goes. With the
// environment variable KORVELIN_STARTUP_TRACE naming a file, each phase
// appends one line to it as it ends: the monotonic clock in milliseconds,
// the main thread's own CPU time so far, and the phase's name. The difference of the
// two between phases shows waiting (for the X server, the fonts, the bus).
// bench/startup-phases.sh reads the lines. Without the variable a phase
// costs one test of a flag.
void StartupPhase(const char* name);
