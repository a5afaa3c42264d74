// Flushing a large file while it is written: nothing is flushed early below one step, and a
// flush that fails is reported, since the closing fsync may no longer see it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/FlushWhileWriting.h"

TEST(FlushWhileWritingTest, FlushesOnlyPastAStepAndReportsAFlushThatFailed) {
  // A pipe cannot be flushed (EINVAL), so every flush attempted shows as that failure.
  struct Case {
    std::vector<std::size_t> pieces;
    bool flushed;
  };
  constexpr std::size_t kStep = 4096;
  const std::vector<Case> cases = {
      {{}, false},     {{kStep - 1}, false}, {{1000, 1000, 1000}, false},
      {{kStep}, true}, {{3000, 3000}, true}, {{1, kStep * 10, 1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pieces.size() << " pieces");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
      FlushWhileWriting flush(ends[1], kStep);
      for (std::size_t bytes : c.pieces) flush.Wrote(bytes);
      if (c.flushed) {
        // The flush runs on its own thread; ten seconds is only a bound on a stalled machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (flush.Failure() == 0 && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(flush.Failure(), EINVAL);
      } else {
        // Time for a flush that should not be to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(flush.Failure(), 0);
      }
      const int expected = c.flushed ? EINVAL : 0;
      EXPECT_EQ(flush.Stop(), expected);
      EXPECT_EQ(flush.Stop(), expected) << "a second stop tells the same";
    }
    ::close(ends[0]);
    ::close(ends[1]);
  }
}
