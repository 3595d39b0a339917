// A sink that hands its bytes to a thread of its own, which passes them on to another sink.
#include "workbook/piped_sink.h"

namespace {

// Chunks waiting at most: the writer keeps this far ahead, and no further.
constexpr std::size_t MaxQueued = 4;
constexpr std::size_t DirectBytes = 1 << 20;

}  // namespace

PipedSink::PipedSink(ByteSink& next) : next_(next) {}

PipedSink::~PipedSink() { Finish(); }

bool PipedSink::Write(const char* data, std::size_t size) {
  if (!thread_.joinable()) {
    if (failed_) return false;
    if (passedDirectly_ + size <= DirectBytes) {
      passedDirectly_ += size;
      failed_ = !next_.Write(data, size);
      return !failed_;
    }
    thread_ = std::thread([this] { PassOn(); });
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < MaxQueued || failed_; });
  if (failed_) return false;
  queue_.emplace_back(data, size);
  changed_.notify_all();
  return true;
}

bool PipedSink::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  return !failed_;
}

void PipedSink::PassOn() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || finished_; });
    if (queue_.empty()) return;
    std::string chunk = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    bool taken = next_.Write(chunk.data(), chunk.size());
    lock.lock();
    if (!taken) failed_ = true;
    changed_.notify_all();
  }
}
