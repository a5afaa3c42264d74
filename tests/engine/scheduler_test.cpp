/*
 * Drives the engine's frame loop by hand through a headless runtime and checks when component code
 * runs within and across frames. Tests put a Probe or Stepper on a new object, start routines or
 * timed calls on it, then step the runtime with chosen frame lengths. Probe reports through the
 * fixture's shared journal. Stepper reports through its own counters or through a log or counter
 * that the test owns, which must stay alive as long as a routine may write to it.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "tests/support/Headless.h"

namespace {

class Stepper : public Component {
 public:
  int steps = 0;
  int* sink = nullptr;  // outlives the component, so a test can see work done after its end
  // Negative means CountUp has not finished; the tests step until it turns zero or more.
  double endedAt = -1;
  // Counts before it waits, so the first step lands inside StartRoutine and n steps are followed
  // by n waits. endedAt is set after the last wait, which makes the measured span n * seconds.
  Routine CountUp(int n, float seconds) {
    for (int i = 0; i < n; ++i) {
      ++steps;
      if (sink) ++*sink;
      co_await WaitForSeconds{seconds};
    }
    endedAt = engine().time();
  }
  Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer begins");
    co_await Inner(log);
    log->push_back("outer resumes at frame " + std::to_string(engine().frameCount()));
  }
  Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await NextFrame{};
    co_await NextFrame{};
    log->push_back("inner ends at frame " + std::to_string(engine().frameCount()));
  }
  Routine WaitFor(bool* flag, std::vector<std::string>* log) {
    // Captures the pointer, so each evaluation reads the test's current flag.
    co_await WaitUntil{[flag] { return *flag; }};
    log->push_back("condition seen at frame " + std::to_string(engine().frameCount()));
  }
  // Adds 1000 where CountUp adds 1, so a timed call shows up in the shared sink apart from routine
  // steps.
  void Tick() {
    ++steps;
    if (sink) *sink += 1000;
  }
};

}  // namespace

REGISTER_COMPONENT(Stepper) {
  b.Method("Tick", &Stepper::Tick);
}

class SchedulerTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  Journal journal;
  void SetUp() override { Probe::journal = &journal; }
  // Runs before the fixture's members are destroyed. The journal goes before rt, so a pointer left
  // set would dangle while the runtime shuts down.
  void TearDown() override { Probe::journal = nullptr; }
  GameObject* Object(const char* name) { return rt.engine().CreateObject(name); }
};

TEST_F(SchedulerTest, FrameRunsStartInputTimedCallsRoutinesUpdatesInThatOrder) {
  GameObject* camObject = Object("cam");
  camObject->SetLocalPosition({0, 0, -10});
  camObject->AddComponent<Camera>();
  GameObject* o = Object("o");
  o->AddComponent<BoxCollider>()->size = {10, 10, 1};
  auto* p = o->AddComponent<Probe>();
  p->label = "p";
  struct Local {
    static Routine Mark(Probe* self) {
      // A routine's first step runs inside StartRoutine. Without this wait the entry would be
      // logged before the journal is cleared and be lost.
      co_await NextFrame{};
      self->Log("routine");
    }
  };
  p->CallLater("Ping", 0);
  p->StartRoutine(Local::Mark(p));
  journal.entries.clear();
  rt.MouseDown({540, 960});
  rt.Step();
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"p:start", "p:tap", "p:ping@1", "p:routine", "p:update"}));
}

TEST_F(SchedulerTest, ComponentsAreCreatedAtOnceAndStartOnTheNextFrame) {
  GameObject* o = Object("o");
  // The label is set only after creation, hence "probe:create" but "a:start".
  o->AddComponent<Probe>()->label = "a";
  EXPECT_EQ(journal.entries, std::vector<std::string>{"probe:create"});
  rt.Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"probe:create", "a:start", "a:update"}));
}

TEST_F(SchedulerTest, TimedCallsFireOnTheFirstFrameAtOrAfterTheirTimeUnderUnevenFrames) {
  auto* p = Object("o")->AddComponent<Probe>();
  rt.Step(0.1f);
  journal.entries.clear();
  p->CallLater("Ping", 0.5f);                        // due at 0.6
  const float frames[] = {0.2f, 0.25f, 0.1f, 0.3f};  // times 0.3, 0.55, 0.65, 0.95
  std::vector<long> firedAt;
  // Goes one frame past the expected one, so a call that fired twice would add a second entry.
  for (float dt : frames) {
    rt.Step(dt);
    for (auto& e : journal.entries)
      if (e.find("ping") != std::string::npos) firedAt.push_back(rt.engine().frameCount());
    journal.entries.clear();
  }
  // The step before the loop was frame 1, so the loop's third step is frame 4.
  EXPECT_EQ(firedAt, std::vector<long>{4});  // the frame ending at 0.65 s
}

TEST_F(SchedulerTest, TimedCallOfAnUnknownOperationIsAnErrorAtTheCall) {
  auto* p = Object("o")->AddComponent<Probe>();
  EXPECT_THROW(p->CallLater("NoSuchOperation", 1), std::logic_error);
  EXPECT_TRUE(rt.log().Contains("NoSuchOperation"));
  EXPECT_THROW(p->CallLater("Add", 1), std::logic_error);  // takes an argument
}

TEST_F(SchedulerTest, ChainOfShortWaitsKeepsItsNominalDuration) {
  auto* s = Object("o")->AddComponent<Stepper>();
  rt.Step();
  double start = rt.engine().time();
  // Each wait is about 0.0256 s, more than one frame at 60 fps. Rounding each up to two whole
  // frames would take 78 * 2 / 60 = 2.6 s, far outside the tolerance.
  s->StartRoutine(s->CountUp(78, 2.0f / 78));
  ASSERT_TRUE(rt.StepUntil([&] { return s->endedAt >= 0; }, 5));
  EXPECT_EQ(s->steps, 78);
  EXPECT_NEAR(s->endedAt - start, 2.0, 1.0 / 60 + 1e-3);
}

// Waits shorter than a frame all end within the frame they fall in, so the chain's length does
// not depend on the frame rate; a wait of no time still waits for the next frame.
TEST_F(SchedulerTest, ChainOfShortWaitsKeepsItsNominalDurationAtEveryFrameRate) {
  for (const int fps : {20, 30, 60, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    const float frame = 1.0f / static_cast<float>(fps);
    auto* s = Object("o")->AddComponent<Stepper>();
    rt.Step(frame);
    const double start = rt.engine().time();
    // Each wait is about 0.0202 s. At 20 fps, one wait per frame would stretch the chain to 99 *
    // 0.05 = 4.95 s; at 144 fps, rounding each up to three frames would give about 2.06 s, also
    // out of tolerance.
    s->StartRoutine(s->CountUp(99, 2.0f / 99));
    ASSERT_TRUE(rt.StepUntil([&] { return s->endedAt >= 0; }, 5, frame));
    EXPECT_EQ(s->steps, 99);
    EXPECT_NEAR(s->endedAt - start, 2.0, frame + 1e-3);
  }
  auto* zero = Object("zero")->AddComponent<Stepper>();
  rt.Step();
  zero->StartRoutine(zero->CountUp(3, 0));
  EXPECT_EQ(zero->steps, 1);
  rt.Step(0.5f);
  EXPECT_EQ(zero->steps, 2) << "one step per frame";
}

TEST_F(SchedulerTest, NestedRoutineRunsItsFirstStepAtOnceAndResumesTheParentWhenItEnds) {
  auto* s = Object("o")->AddComponent<Stepper>();
  rt.Step();
  std::vector<std::string> log;
  long startFrame = rt.engine().frameCount();
  s->StartRoutine(s->Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
  rt.StepFor(0.1f);
  // Inner waits for two frames, and the parent must resume in the same frame as Inner ends, not
  // one later.
  std::string end = "frame " + std::to_string(startFrame + 2);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "inner ends at " + end);
  EXPECT_EQ(log[3], "outer resumes at " + end);
}

TEST_F(SchedulerTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
  auto* s = Object("o")->AddComponent<Stepper>();
  bool flag = false;
  std::vector<std::string> log;
  s->StartRoutine(s->WaitFor(&flag, &log));
  rt.StepFor(0.5f);
  EXPECT_TRUE(log.empty());
  flag = true;
  rt.Step();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, DestroyingAComponentEndsItsRoutinesAndPendingTimedCalls) {
  GameObject* o = Object("o");
  auto* s = o->AddComponent<Stepper>();
  int work = 0;
  s->sink = &work;
  rt.Step();
  // Would last about 10 s, so the routine is still waiting when the object is destroyed at about
  // 0.1 s, as is the Tick due at 0.5 s.
  s->StartRoutine(s->CountUp(1000, 0.01f));
  s->CallLater("Tick", 0.5f);
  rt.StepFor(0.1f);
  EXPECT_GT(work, 0);
  Ref<Stepper> ref(s);
  rt.engine().Destroy(o);
  rt.Step();
  EXPECT_FALSE(ref);
  int atDestroy = work;
  // Runs past the moment Tick was due; a surviving call would add 1000. Only the test's own
  // counter is read, since s no longer points to a live component.
  rt.StepFor(1.0f);
  EXPECT_EQ(work, atDestroy);  // neither the routine nor the timed call ran again
}

TEST_F(SchedulerTest, DelayedDestroyHappensAtItsTime) {
  GameObject* o = Object("o");
  Ref<GameObject> ref(o);
  rt.Step();
  rt.engine().Destroy(o, 0.02f);
  rt.Step(0.01f);
  EXPECT_TRUE(ref);
  // Brings the time since Destroy to 0.021 s, just past the delay of 0.02 s.
  rt.Step(0.011f);
  EXPECT_FALSE(ref);
}
