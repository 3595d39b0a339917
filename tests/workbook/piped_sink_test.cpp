// The piped sink passes every chunk on in order, and a refusal on, without hanging.
#include "workbook/piped_sink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes a few chunks, then refuses.
struct RefusingSink : ByteSink {
  int taken = 0;
  bool Write(const char*, std::size_t) override { return ++taken <= 2; }
};

TEST(PipedSink, PassesEveryChunkOnInOrder) {
  StringSink out;
  std::string expected;
  {
    PipedSink pipe(out);
    for (int i = 0; i < 1000; ++i) {
      std::string chunk = std::to_string(i) + ",";
      expected += chunk;
      ASSERT_TRUE(pipe.Write(chunk.data(), chunk.size()));
    }
    EXPECT_TRUE(pipe.Finish());
  }
  EXPECT_EQ(out.text, expected);
}

TEST(PipedSink, ARefusalReachesTheWriterAndFinish) {
  RefusingSink next;
  PipedSink pipe(next);
  int accepted = 0;
  for (int i = 0; i < 100; ++i) accepted += pipe.Write("chunk", 5) ? 1 : 0;
  EXPECT_FALSE(pipe.Finish());
  EXPECT_LT(accepted, 100) << "the writer learns of the refusal and stops";
  EXPECT_FALSE(pipe.Write("late", 4));
}

TEST(PipedSink, LeftUnfinishedItStopsItsThread) {
  StringSink out;
  { PipedSink pipe(out); }
  EXPECT_EQ(out.text, "");
}

}  // namespace
