// A sink that hands its bytes to a thread of its own, which passes them on to another sink:
// making a part's text and deflating it then overlap, on two cores. The first megabyte goes
// on directly: a small part is done before a thread would have started.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "workbook/byte_sink.h"

class PipedSink : public ByteSink {
 public:
  explicit PipedSink(ByteSink& next);
  PipedSink(const PipedSink&) = delete;
  PipedSink& operator=(const PipedSink&) = delete;
  ~PipedSink() override;

  // Queues a copy of the bytes (passes them on itself, first); waits while a few chunks are
  // still queued. False once the next sink has refused bytes.
  bool Write(const char* data, std::size_t size) override;
  // Waits until the next sink has all the bytes: false when it refused some.
  bool Finish();

 private:
  void PassOn();

  ByteSink& next_;
  std::size_t passedDirectly_ = 0;  // before the thread starts, by the writer's thread
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;  // guarded by mutex_, as are the two flags
  bool finished_ = false;
  bool failed_ = false;
  std::thread thread_;
};
