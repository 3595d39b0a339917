// The piped sink passes every chunk on in order, and a refusal on, without hanging.
#include "workbook/piped_sink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;  // the first megabyte goes on directly
constexpr int Chunks = 64;

// Takes so many chunks, then refuses.
struct RefusingSink : ByteSink {
  explicit RefusingSink(int chunks) : limit(chunks) {}
  bool Write(const char*, std::size_t) override { return ++taken <= limit; }
  int limit;
  int taken = 0;
};

std::string ChunkOf(int i) { return std::string(ChunkSize, static_cast<char>('a' + i % 26)); }

TEST(PipedSink, PassesEveryChunkOnInOrder) {
  StringSink out;
  std::string expected;
  {
    PipedSink pipe(out);
    for (int i = 0; i < Chunks; ++i) {
      std::string chunk = ChunkOf(i);
      expected += chunk;
      ASSERT_TRUE(pipe.Write(chunk.data(), chunk.size()));
    }
    EXPECT_TRUE(pipe.Finish());
  }
  EXPECT_TRUE(out.text == expected) << "chunks lost or out of order";
}

// Refused in the first megabyte, before the thread, and after it.
TEST(PipedSink, ARefusalReachesTheWriterAndFinish) {
  for (int limit : {2, Chunks / 2}) {
    RefusingSink next(limit);
    PipedSink pipe(next);
    int accepted = 0;
    std::string chunk = ChunkOf(0);
    for (int i = 0; i < Chunks; ++i) accepted += pipe.Write(chunk.data(), chunk.size()) ? 1 : 0;
    EXPECT_FALSE(pipe.Finish()) << limit;
    EXPECT_LT(accepted, Chunks) << limit << ": the writer learns of the refusal and stops";
    EXPECT_FALSE(pipe.Write("late", 4)) << limit;
  }
}

TEST(PipedSink, LeftUnfinishedItStopsItsThread) {
  StringSink out;
  { PipedSink pipe(out); }
  EXPECT_EQ(out.text, "");
}

}  // namespace
