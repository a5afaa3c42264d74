#include "app/FrameStats.h"

#include <gtest/gtest.h>

TEST(FrameStats, EachVisitCountsItsOwnFramesSlowFramesAndWaitForTheFirst) {
  FrameStats stats;
  stats.SceneStarted("Menu", 100);
  for (double ms : {5.0, 40.0, 16.0, 17.0, 3.0}) stats.FrameDrawn(ms, 150);
  stats.SceneStarted("Liora", 1000);
  stats.FrameDrawn(20, 1030, 3);     // the first frame lacks three pictures ...
  stats.FrameDrawn(2, 1040, 1);      // ... which only the first frame's count tells
  stats.SceneStarted("Menu", 2000);  // a second visit is its own entry, even without frames

  ASSERT_EQ(stats.visits().size(), 3u);
  EXPECT_DOUBLE_EQ(stats.visits()[0].firstFrameMs, 50);
  EXPECT_DOUBLE_EQ(stats.visits()[1].firstFrameMs, 30);
  const std::string report = stats.Report();
  EXPECT_NE(report.find("Stats: Menu, 5, 16.00, 40.00, 2, 1, 50.0, 0\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Stats: Liora, 2, 20.00, 20.00, 1, 0, 30.0, 3\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Stats: Menu, 0, 0.00, 0.00, 0, 0, -1.0, 0\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Stats: peak memory "), std::string::npos) << report;
  EXPECT_GT(FrameStats::PeakMemoryMB(), 1.0);
}
