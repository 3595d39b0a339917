// Ctrl-C and SIGTERM in a batch command. A worker, or a run of one worksheet, ends at once and
// leaves no unfinished file behind; a run of many worksheets stops its workers and says how
// far it came.
#pragma once

namespace batch {

// From now on this process ends at once on SIGINT or SIGTERM, by that signal, once its
// unfinished files are removed.
void EndAtOnceOnSignals();

// While one lives, SIGINT and SIGTERM are only noted, and the handlers from before it come
// back when it goes. One at a time.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  int Noted() const;   // 0, or the signal that came
  int WakeFd() const;  // becomes readable when a signal comes: poll it beside the workers
  // In a new worker: its own signals end it at once, and the watch's pipe is closed.
  void LeaveToWorker() const;
};

// 130 for SIGINT, 143 for SIGTERM: 128 and the signal, as shells give it.
int ExitCodeOfSignal(int signal);

}  // namespace batch
