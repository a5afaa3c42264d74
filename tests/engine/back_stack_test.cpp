// The back key's stack: the topmost thing shown takes a press, once per opening; the scene's own
// handler lies under everything; a scene change swallows the press; nothing at all ends the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "tests/support/Headless.h"

namespace {

class BackStackTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  std::vector<std::string> ran;
  GameObject* panel = nullptr;
  GameObject* popup = nullptr;
  GameObject* question = nullptr;
  Probe* owner = nullptr;

  void SetUp() override {
    ASSERT_TRUE(rt.LoadScene(R"({"objects":[
      {"name":"Panel"},{"name":"Popup"},{"name":"Question"},
      {"name":"Scene","components":[{"type":"Probe","label":"scene"}]}]})"));
    rt.Step();
    Engine& e = rt.engine();
    panel = e.Find("Panel");
    popup = e.Find("Popup");
    question = e.Find("Question");
    owner = e.Find("Scene")->GetComponent<Probe>();
  }
  BackStack& stack() { return rt.engine().back(); }
  BackStack::Action Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  BackStack::Outcome Press() {
    rt.PressBackKey();
    rt.Step();
    return rt.engine().lastBackPress();
  }
};

TEST_F(BackStackTest, APressClosesTheTopmostShownThingOncePerOpeningThenTheOneUnderIt) {
  stack().SetSceneHandler(*owner, Note("scene"));
  stack().Open(*panel, Note("panel"));
  stack().Open(*popup, Note("popup"));
  EXPECT_EQ(Press(), BackStack::Outcome::Closed);
  // The pop-up's action ran but the pop-up still shows (as while it fades out): the next press
  // goes to the panel, not to the pop-up again.
  EXPECT_EQ(Press(), BackStack::Outcome::Closed);
  EXPECT_EQ(Press(), BackStack::Outcome::SceneHandler);
  EXPECT_EQ(ran, (std::vector<std::string>{"popup", "panel", "scene"}));
  EXPECT_TRUE(rt.log().Contains("Back key: closes Popup"));
  EXPECT_FALSE(rt.engine().quitRequested());

  // Hidden and shown again, the panel is opened afresh and on top once more.
  panel->SetActive(false);
  rt.Step();
  EXPECT_FALSE(stack().IsOpen(*panel));
  panel->SetActive(true);
  stack().Open(*panel, Note("panel again"));
  EXPECT_TRUE(stack().IsOpen(*panel));
  Press();
  EXPECT_EQ(ran.back(), "panel again");
}

TEST_F(BackStackTest, AWatchedObjectIsOpenedOnTopEachTimeItShowsEvenInThePressesFrame) {
  stack().SetSceneHandler(*owner, Note("scene"));
  popup->SetActive(false);
  stack().WhileShown(*popup, Note("popup"));
  stack().Open(*panel, Note("panel"));
  popup->SetActive(true);  // shown by a control in the frame of the press
  Press();
  Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"popup", "panel"}));
  popup->SetActive(false);
  rt.Step();
  popup->SetActive(true);
  rt.Step();
  Press();
  EXPECT_EQ(ran.back(), "popup");
  rt.engine().Destroy(popup);
  rt.Step();
  Press();
  EXPECT_EQ(ran.back(), "scene");
}

TEST_F(BackStackTest, WhatWasHiddenOrDestroyedTakesNoPress) {
  stack().SetSceneHandler(*owner, Note("scene"));
  stack().Open(*panel, Note("panel"));
  stack().Open(*popup, Note("popup"));
  popup->SetActive(false);  // closed by its own button
  rt.engine().Destroy(panel);
  rt.Step();
  EXPECT_EQ(Press(), BackStack::Outcome::SceneHandler);
  EXPECT_EQ(ran, (std::vector<std::string>{"scene"}));
}

TEST_F(BackStackTest, AHeldQuestionSwallowsEveryPressUntilItIsAnswered) {
  stack().SetSceneHandler(*owner, Note("scene"));
  stack().Open(*panel, Note("panel"));
  stack().Hold(*question);
  EXPECT_EQ(Press(), BackStack::Outcome::Held);
  EXPECT_EQ(Press(), BackStack::Outcome::Held);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(rt.log().Contains("Back key: ignored, Question must be answered"));
  question->SetActive(false);  // answered
  rt.Step();
  Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"panel"}));
}

TEST_F(BackStackTest, DuringASceneChangeAPressDoesNothingAtAll) {
  stack().SetSceneHandler(*owner, Note("scene"));
  stack().Open(*popup, Note("popup"));
  rt.engine().BeginSceneChange();
  EXPECT_EQ(Press(), BackStack::Outcome::Ignored);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(rt.engine().quitRequested());
}

TEST_F(BackStackTest, WithoutAnyHandlerAPressAsksTheGameToEnd) {
  stack().SetSceneHandler(*owner, Note("scene"));
  rt.engine().Destroy(owner);  // the handler ends with its component (the scene left)
  rt.Step();
  EXPECT_EQ(Press(), BackStack::Outcome::Unhandled);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(rt.engine().quitRequested());
}

}  // namespace
