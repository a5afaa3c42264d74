// Where objects are drawn, in top-left pixels of the logical screen: what a page that plays the
// game with real touches aims at.

#include "app/ObjectOnScreen.h"

#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "tests/support/Headless.h"

namespace {

// The camera sees 32 units above and below its centre, while objects under the canvas are placed
// in pixels from the screen's centre with y pointing up. The boxes under test have y pointing
// down, so each expected value involves a flip.
class ObjectOnScreenTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  void SetUp() override {
    ASSERT_TRUE(rt.LoadScene(R"({"objects":[
      {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
      {"name":"Card","position":[5,0,0],"components":[{"type":"SpriteRenderer",
        "sprite":"art/ui/icons/camera.svg"}]},
      {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
        {"name":"Button","position":[0,-900,0],"size":[300,100]},
        {"name":"Panel","position":[100,200,0],"scale":[2,2,1],"children":[
          {"name":"Close","position":[50,0,0],"size":[40,40]}]},
        {"name":"Hidden","active":false,"size":[40,40]}
      ]}]})"));
    rt.Step();
  }
  // ASSERT macros cannot be used in a function that returns a value, so a missing object is
  // recorded as a failure and an empty box lets the test run on.
  ScreenBox At(const char* path) {
    std::optional<ScreenBox> box = ObjectOnScreen(rt.engine(), path);
    EXPECT_TRUE(box) << path;
    return box.value_or(ScreenBox{});
  }
};

void ExpectBox(const ScreenBox& b, float left, float top, float right, float bottom) {
  EXPECT_NEAR(b.left, left, 0.01);
  EXPECT_NEAR(b.top, top, 0.01);
  EXPECT_NEAR(b.right, right, 0.01);
  EXPECT_NEAR(b.bottom, bottom, 0.01);
  EXPECT_NEAR(b.centreX, (left + right) / 2, 0.01);
  EXPECT_NEAR(b.centreY, (top + bottom) / 2, 0.01);
}

TEST_F(ObjectOnScreenTest, UiRectanglesCountFromTheTopLeftWithTheirParentsScale) {
  // The centre of the screen is (540, 960), so the button's centre is (540, 1860) and its 300 x
  // 100 size reaches 150 and 50 pixels to each side.
  ScreenBox button = At("Canvas/Button");
  EXPECT_EQ(button.screenWidth, 1080);
  EXPECT_EQ(button.screenHeight, 1920);
  ExpectBox(button, 390, 1810, 690, 1910);  // 900 below the centre, near the bottom edge
  // The panel's scale applies to the child's offset and size: x is 540 + 100 + 50 * 2 = 740, y is
  // 960 - 200 = 760, and 40 pixels become 80.
  ExpectBox(At("Canvas/Panel/Close"), 700, 720, 780,
            800);  // twice its size, 100 right of the panel
}

TEST_F(ObjectOnScreenTest, AChangeOfScreenMovesTheBoxesWithTheLayout) {
  rt.engine().SetScreen(FitScreen(1080, 2340));
  rt.Step();
  ScreenBox button = At("Canvas/Button");
  EXPECT_EQ(button.screenHeight, 2340);
  // The centre is now at y = 1170, so the button's centre moves to 2070 while its size stays the
  // same.
  ExpectBox(button, 390, 2020, 690, 2120);
  rt.engine().SetScreen(FitScreen(1920, 1080));  // landscape: 1920 x 1080
  rt.Step();
  // The button would lie at y = 540 + 900 = 1440, below a screen 1080 high, so the landscape check
  // uses the panel's child, centred on (1160, 340).
  ScreenBox close = At("Canvas/Panel/Close");
  EXPECT_EQ(close.screenWidth, 1920);
  ExpectBox(close, 1120, 300, 1200, 380);
}

TEST_F(ObjectOnScreenTest, AWorldObjectIsBoundedByItsSpriteAroundItsPosition) {
  ScreenBox card = At("Card");
  EXPECT_NEAR(card.centreX, 540 + 5 * 30, 0.01);  // 30 pixels a unit: 64 units on 1920 pixels
  EXPECT_NEAR(card.centreY, 960, 0.01);
  // The artwork's size is not fixed here; the box only has to have an area and lie evenly around
  // the object's position.
  EXPECT_GT(card.right - card.left, 1);
  EXPECT_GT(card.bottom - card.top, 1);
  EXPECT_NEAR(card.left + card.right, 2 * card.centreX, 0.01);
}

TEST_F(ObjectOnScreenTest, InactiveAndMissingObjectsAreNotOnTheScreen) {
  EXPECT_FALSE(ObjectOnScreen(rt.engine(), "Canvas/Hidden"));
  EXPECT_FALSE(ObjectOnScreen(rt.engine(), "Canvas/Nothing"));
  // Close stays active itself; switching off its parent is enough to take it off the screen.
  rt.engine().Find("Canvas/Panel")->SetActive(false);
  EXPECT_FALSE(ObjectOnScreen(rt.engine(), "Canvas/Panel/Close"));
}

}  // namespace
