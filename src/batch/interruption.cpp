// Ctrl-C and SIGTERM in a batch command.
#include "batch/interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "util/unfinished_files.h"

namespace batch {

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM};

// Written by the handlers below and by SignalWatch only.
volatile std::sig_atomic_t NotedSignal = 0;
int WakePipe[2] = {-1, -1};
struct sigaction Before[2];

void EndAtOnce(int signal) {
  RemoveUnfinishedFiles();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Note(int signal) {
  NotedSignal = signal;
  if (WakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(WakePipe[1], &byte, 1);
  }
}

// A signal ignored when the command started (a job started in the background by a shell
// without job control, nohup) stays ignored, as such a caller asked.
void Install(void (*handler)(int), struct sigaction* before) {
  for (std::size_t i = 0; i < std::size(Signals); ++i) {
    struct sigaction current {};
    ::sigaction(Signals[i], nullptr, &current);
    if (before != nullptr) before[i] = current;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a poll that waits for the workers wakes up
    ::sigaction(Signals[i], &action, nullptr);
  }
}

void ClosePipe() {
  for (int& fd : WakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

void EndAtOnceOnSignals() { Install(EndAtOnce, nullptr); }

SignalWatch::SignalWatch() {
  NotedSignal = 0;
  if (::pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) WakePipe[0] = WakePipe[1] = -1;
  Install(Note, Before);
}

SignalWatch::~SignalWatch() {
  for (std::size_t i = 0; i < std::size(Signals); ++i) {
    ::sigaction(Signals[i], &Before[i], nullptr);
  }
  ClosePipe();
}

int SignalWatch::Noted() const { return NotedSignal; }

int SignalWatch::WakeFd() const { return WakePipe[0]; }

void SignalWatch::LeaveToWorker() const {
  EndAtOnceOnSignals();
  ClosePipe();
  // A signal that came between the fork and now was the run's, not the worker's to note.
  if (NotedSignal != 0) EndAtOnce(NotedSignal);
}

int ExitCodeOfSignal(int signal) { return 128 + signal; }

}  // namespace batch
