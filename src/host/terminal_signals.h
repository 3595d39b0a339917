// Signals while PLOTGEN owns the terminal: Ctrl-C, window resizes, and putting the terminal
// back when a fatal signal ends the process.
#pragma once

#include <termios.h>

#include <string>

namespace host {

struct TerminalSignalState;
// The handlers' shared state (written by this unit and by its signal handlers only).
extern TerminalSignalState SignalState;

// Installs the handlers of SIGINT, SIGWINCH and the fatal signals, keeping the previous ones.
// savedModes are the terminal modes of terminalFd to put back if the process has to end at once.
// False when the wake-up pipe cannot be made.
bool InstallTerminalSignals(int terminalFd, const termios& savedModes);
// The bytes that leave full-screen mode (written by a handler with write(2); at most 255).
void SetTerminalRestoreSequence(const std::string& bytes);
// Puts the previous handlers back and closes the wake-up pipe.
void RemoveTerminalSignals();
// Back to the state before any Install (for tests).
void ResetTerminalSignals();

// A descriptor that becomes readable when a handled signal arrived; -1 when not installed.
int SignalWakeFd();
// Reads away what made SignalWakeFd readable.
void DrainSignalWake();
// True once after each window resize.
bool TakeResize();
// True after the first Ctrl-C (SIGINT). A second one ends the process at once (exit 130)
// with the terminal put back, for a program that is not waiting for a key.
bool WasInterrupted();

constexpr int InterruptedExitCode = 130;

}  // namespace host
