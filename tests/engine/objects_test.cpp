/*
 * Builds small object trees in a headless engine and checks lookup by path, copying, reparenting,
 * activation and sibling order. Probe components write their callbacks into a journal that the
 * fixture owns and shares through a static pointer. The lifecycle tests compare that journal with
 * an exact list, so an extra, missing or reordered callback fails them.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "tests/support/Headless.h"

class ObjectsTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  Journal journal;
  void SetUp() override { Probe::journal = &journal; }
  // The journal is declared after the runtime, so it is destroyed first. Clearing the pointer here
  // means Probes that end with the runtime find no pointer to a dead journal.
  void TearDown() override { Probe::journal = nullptr; }
};

TEST_F(ObjectsTest, FindsByPathAndChildName) {
  Engine& e = rt.engine();
  GameObject* doll = e.CreateObject("Doll");
  GameObject* hair = e.CreateObject("Hair", doll);
  e.CreateObject("Clip", hair);
  EXPECT_EQ(e.Find("Doll/Hair"), hair);
  EXPECT_EQ(e.Find("Doll/Hair/Clip")->parent(), hair);
  EXPECT_EQ(doll->FindChild("Hair"), hair);
  EXPECT_EQ(doll->FindChild("Clip"), nullptr);
  EXPECT_EQ(e.Find("Doll/Nope"), nullptr);
  EXPECT_EQ(hair->Path(), "Doll/Hair");
}

TEST_F(ObjectsTest, CopyRemapsReferencesInsideTheSubtreeAndKeepsOuterOnes) {
  Engine& e = rt.engine();
  GameObject* outside = e.CreateObject("Particles");
  GameObject* doll = e.CreateObject("Doll");
  GameObject* hair = e.CreateObject("Hair", doll);
  auto* probe = doll->AddComponent<Probe>();
  auto* hairProbe = hair->AddComponent<Probe>();
  probe->other = hair;
  probe->peer = hairProbe;
  // One reference inside the copied subtree and one outside it, so the list has to be remapped
  // element by element.
  probe->group = {Ref<GameObject>(hair), Ref<GameObject>(outside)};
  hairProbe->other = outside;
  probe->counter = 7;

  GameObject* copy = e.Instantiate(*doll);
  auto* copied = copy->GetComponent<Probe>();
  GameObject* copiedHair = copy->FindChild("Hair");
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copiedHair, nullptr);
  EXPECT_EQ(copied->counter, 7);
  EXPECT_EQ(copied->other.get(), copiedHair);
  EXPECT_EQ(copied->peer.get(), copiedHair->GetComponent<Probe>());
  EXPECT_EQ(copied->group[0].get(), copiedHair);
  EXPECT_EQ(copied->group[1].get(), outside);
  EXPECT_EQ(copiedHair->GetComponent<Probe>()->other.get(), outside);
  // The original is untouched.
  EXPECT_EQ(probe->other.get(), hair);
  EXPECT_EQ(copy->parent(), nullptr);
}

TEST_F(ObjectsTest, CopyUnderAParentKeepsTheLocalPlacementAndRunsCreateAtOnce) {
  Engine& e = rt.engine();
  GameObject* list = e.CreateObject("List");
  list->SetLocalPosition({100, 0, 0});
  GameObject* item = e.CreateObject("Item");
  item->SetLocalPosition({5, 6, 0});
  item->AddComponent<Probe>()->label = "item";
  item->SetActive(false);
  // Drops what the original's own Probe wrote, leaving only what the copy causes.
  journal.entries.clear();
  GameObject* copy = e.Instantiate(*item, list);
  EXPECT_TRUE(journal.entries.empty());  // inactive copies are created when shown
  copy->SetActive(true);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"item:create"});
  EXPECT_EQ(copy->localPosition(), (Vector3{5, 6, 0}));
  // The local (5, 6, 0) is kept and the parent adds its 100: x is 105.
  EXPECT_EQ(copy->position(), (Vector3{105, 6, 0}));
  EXPECT_EQ(list->Child(0), copy);
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPositionWhenAsked) {
  Engine& e = rt.engine();
  GameObject* a = e.CreateObject("A");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalScale({2, 2, 1});
  GameObject* b = e.CreateObject("B");
  b->SetLocalPosition({14, 4, 0});
  b->SetParent(a, true);
  // World offset divided by the parent's scale: (14 - 10) / 2 = 2 and 4 / 2 = 2.
  EXPECT_EQ(b->localPosition(), (Vector3{2, 2, 0}));
  EXPECT_EQ(b->position(), (Vector3{14, 4, 0}));
  b->SetParent(nullptr, false);
  // Without keeping the world position the local (2, 2, 0) stays, so the object jumps from (14, 4,
  // 0).
  EXPECT_EQ(b->position(), (Vector3{2, 2, 0}));
}

TEST_F(ObjectsTest, ZeroScaleDoesNotBreakInverseTransforms) {
  Engine& e = rt.engine();
  GameObject* flat = e.CreateObject("Flat");
  flat->SetLocalScale({0.6f, 0.6f, 0});
  Vector3 p = flat->InverseTransformPoint({3, 3, 5});
  // 3 / 0.6 = 5. On z, 5 would be divided by 0; the result there is 0, not infinity.
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_EQ(p.z, 0);
}

TEST_F(ObjectsTest, HiddenObjectsGetNoUpdateAndStartWhenShown) {
  Engine& e = rt.engine();
  GameObject* o = e.CreateObject("O");
  o->SetActive(false);
  o->AddComponent<Probe>();
  rt.Step();
  EXPECT_TRUE(journal.entries.empty());
  o->SetActive(true);
  rt.Step();
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"probe:create", "probe:start", "probe:update"}));
}

TEST_F(ObjectsTest, SiblingIndexMovesAChildAmongItsSiblings) {
  Engine& e = rt.engine();
  GameObject* list = e.CreateObject("List");
  for (const char* n : {"A", "B", "C"}) e.CreateObject(n, list);
  auto order = [&] {
    std::string s;
    for (GameObject* c : list->children()) s += c->name();
    return s;
  };
  list->FindChild("C")->SetSiblingIndex(0);
  EXPECT_EQ(order(), "CAB");
  // An index past the end means the last place.
  list->FindChild("C")->SetSiblingIndex(99);
  EXPECT_EQ(order(), "ABC");
  EXPECT_EQ(list->FindChild("B")->SiblingIndex(), 1);
}
