// Liora's item lists and the flight of a tapped item onto the doll.

#include <string>
#include <string_view>
#include <vector>

#include "FlightProbe.h"
#include "Scripts/Liora.h"
#include "WardrobeTest.h"

namespace {

using Part = Liora::Part;

// Loads Liora's scene and finds list buttons by sprite index. Sprite 0 has no button, so sprite 1
// is child 0. The lists start empty, so a test calls LoadItems before it asks for an Item.
class LioraItems : public WardrobeTest {
 protected:
  void SetUp() override { Load("liora.json", "Liora"); }
  Liora& liora() { return Get<Liora>(); }
  GameObject& List(const std::string& name) { return Object("Canvas/Lists/" + name); }
  // The button of sprite `index` in a list built once.
  GameObject& Item(const std::string& list, int index) { return *List(list).Child(index - 1); }
  void LoadItems() {
    liora().LoadAllItems();
    rt.Step(kFrame);
  }
};

TEST_F(LioraItems, ListsHoldOneButtonPerSpriteButTheBaseInIndexOrderAndGrowOnEveryLoad) {
  struct Case {
    const char* list;
    std::string_view category;  // "" for a content parent that gets no list
  };
  // Jacket, Vest and JacketUnder have a content parent in the scene, but loading must leave it
  // without children.
  const std::vector<Case> cases = {
      {"Hair", "hair"},   {"Top", "top"},     {"Ear", "ear"},      {"Clips", "clips"},
      {"Nec", "nec"},     {"Fire", "fire"},   {"Crown", "crown"},  {"Skirt", "skirt"},
      {"Shoes", "shoes"}, {"Dress", "dress"}, {"Skin", "skin"},    {"Bg", "bg"},
      {"Jacket", ""},     {"Vest", ""},       {"JacketUnder", ""},
  };
  liora()
      .category(Part::Fire)
      .sprites.clear();  // an empty set, next to the fixture's sets of 1, 2 and more
  for (int loads = 1; loads <= 2; ++loads) {
    LoadItems();
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.list) + " after load " + std::to_string(loads));
      GameObject& content = List(test.list);
      if (test.category.empty()) {
        EXPECT_EQ(content.ChildCount(), 0);
        continue;
      }
      const auto& sprites = CategoryNamed(liora(), test.category).sprites;
      // Sets of no sprite and of one sprite both give no button. Testing the size first also keeps
      // size() - 1 from wrapping round on an empty set.
      const int perLoad = sprites.size() < 2 ? 0 : static_cast<int>(sprites.size()) - 1;
      ASSERT_EQ(content.ChildCount(), perLoad * loads);
      // A second load appends the same run again. With five hair sprites perLoad is 4, so child 3
      // shows sprite 4 and child 4 starts over at sprite 1. When perLoad is 0 there are no
      // children, so the remainder is never taken.
      for (int i = 0; i < content.ChildCount(); ++i)
        EXPECT_EQ(Picture(*content.Child(i)).sprite, sprites[static_cast<size_t>(i % perLoad + 1)]);
    }
  }
}

TEST_F(LioraItems, ListsAreBuiltInTheOrderOfTheItemCatalogue) {
  const auto built = ListOrder(liora(), List("Hair"), liora().category(Part::Hair).sprites);
  EXPECT_EQ(built,
            (std::vector<std::string_view>{"hair", "top", "ear", "clips", "nec", "fire", "crown",
                                           "skirt", "shoes", "dress", "skin", "bg"}));
}

TEST_F(LioraItems, ItemIsPutOnOnlyWhenItsHalfSecondFlightLands) {
  LoadItems();
  GameObject& item = Item("Hair", 3);
  // The picture is what flies, while its button stays in the list. Its local slot and its world
  // position are noted before the tap to compare with later.
  GameObject& picture = Picture(item).gameObject();
  const Vector3 slot = picture.localPosition();
  const Vector3 start = picture.position();

  rt.TapObject(item);
  // The steps add up to 0.2, 0.4 and 0.6 seconds, so the first two checks fall within the
  // half-second flight and the last one after its landing.
  rt.StepFor(0.2f);
  EXPECT_TRUE(liora().isAnimating);
  // While it flies, the picture is a child of the animation layer; on landing it must return to
  // its button.
  EXPECT_EQ(picture.parent(), liora().animationLayer.get());
  EXPECT_NE(picture.position(), start);
  rt.StepFor(0.2f);
  EXPECT_EQ(liora().category(Part::Hair).choice, 0) << "still flying";
  EXPECT_EQ(liora().category(Part::Hair).renderer->sprite.path(), "art/worn.svg");
  EXPECT_EQ(Clicks(), 0);

  rt.StepFor(0.2f);
  EXPECT_EQ(liora().category(Part::Hair).choice, 3);
  EXPECT_EQ(liora().category(Part::Hair).renderer->sprite, liora().category(Part::Hair).sprites[3]);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(liora().ParticleClick->gameObject().localPosition(), liora().category(Part::Hair).spot);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_FALSE(liora().isAnimating);
  EXPECT_EQ(picture.parent(), &item) << "back in its slot";
  EXPECT_EQ(item.Child(0), &picture) << "still the first child, before the frame";
  EXPECT_EQ(picture.localPosition(), slot);
  EXPECT_FALSE(picture.activeSelf());
  EXPECT_EQ(liora().lastAnimatedImage.get(), &Picture(item));
}

TEST_F(LioraItems, TapDuringAFlightIsIgnored) {
  LoadItems();
  GameObject& second = Item("Top", 2);
  rt.TapObject(Item("Hair", 1));
  rt.StepFor(0.1f);
  rt.TapObject(second);
  // Long enough for a second flight to have landed as well, had the tap been queued until the
  // first one was over.
  rt.StepFor(1);
  EXPECT_EQ(liora().category(Part::Hair).choice, 1);
  EXPECT_EQ(liora().category(Part::Top).choice, 0);
  EXPECT_EQ(Clicks(), 1);
  // A landed picture is left hidden, so one that is still active shows that its tap started no
  // flight.
  EXPECT_TRUE(Picture(second).gameObject().activeSelf()) << "never flew";
}

TEST_F(LioraItems, OnlyThePictureThatLandedLastStaysHidden) {
  LoadItems();
  GameObject& hair = Item("Hair", 2);
  GameObject& nec = Item("Nec", 1);
  GameObject& hairPicture = Picture(hair).gameObject();
  GameObject& necPicture = Picture(nec).gameObject();
  rt.TapObject(hair);
  rt.StepFor(1);
  rt.TapObject(nec);
  rt.StepFor(0.1f);
  // Starting the necklace's flight brings back the hair picture hidden by the landing before it,
  // so both are visible during the flight.
  EXPECT_TRUE(hairPicture.activeSelf()) << "shown again when the next one flies";
  EXPECT_TRUE(necPicture.activeSelf());
  rt.StepFor(1);
  EXPECT_TRUE(hairPicture.activeSelf());
  EXPECT_FALSE(necPicture.activeSelf());
  EXPECT_EQ(liora().category(Part::Nec).choice, 1);

  // Neither a reset nor a random change touches the lists.
  liora().ResetAllClothes();
  liora().ChangeRandom(Part::Hair);
  EXPECT_FALSE(necPicture.activeSelf());

  // The button without its picture still works: the picture flies again and the item goes on.
  const int clicks = Clicks();
  rt.TapObject(nec);
  rt.StepFor(0.1f);
  EXPECT_TRUE(necPicture.activeSelf());
  rt.StepFor(1);
  // The reset above put this category back to 0, so the 1 comes from the new landing and not from
  // the first one.
  EXPECT_EQ(liora().category(Part::Nec).choice, 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(necPicture.activeSelf());
  EXPECT_EQ(necPicture.parent(), &nec);
}

TEST_F(LioraItems, BackgroundItemsActAtOnceEvenDuringAFlight) {
  LoadItems();
  GameObject& bg = Item("Bg", 2);
  GameObject& skirt = Item("Skirt", 1);
  GameObject& skirtPicture = Picture(skirt).gameObject();
  rt.TapObject(skirt);
  rt.StepFor(0.1f);
  // Read while the skirt is in the air, so a burst from the background change would show up before
  // the landing adds its own.
  const int bursts = liora().ParticleClick->playCount();
  rt.TapObject(bg);
  EXPECT_EQ(liora().category(Part::Bg).choice, 2);
  EXPECT_EQ(liora().category(Part::Bg).renderer->sprite, liora().category(Part::Bg).sprites[2]);
  // This single click belongs to the background. The skirt's own click comes with its landing.
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(liora().ParticleClick->playCount(), bursts);
  EXPECT_TRUE(Picture(bg).gameObject().activeSelf());
  rt.StepFor(1);
  EXPECT_EQ(liora().category(Part::Skirt).choice, 1) << "the flight still lands";
  EXPECT_FALSE(skirtPicture.activeSelf());
  // Background pictures do not fly, so neither the tap nor the skirt's landing hides this one.
  EXPECT_TRUE(Picture(bg).gameObject().activeSelf());
}

TEST_F(LioraItems, FlightsAimRelativeToTheTopRendererAndSkinAimsAtTheHairSpot) {
  LoadItems();
  const Vector3 hairEnd = MeasureFlightEnd(rt, Item("Hair", 1));
  ExpectNear(MeasureFlightEnd(rt, Item("Skin", 1)), hairEnd);
  EXPECT_EQ(liora().category(Part::Skin).choice, 1);
  const Vector3 topEnd = MeasureFlightEnd(rt, Item("Top", 1));
  // Shows that different categories do end at different points. Without this, the match between
  // skin and hair would also hold if all flights ended in one place.
  EXPECT_GT((topEnd - hairEnd).Magnitude(), 0.1f);

  // The anchor moves the end point the other way; other renderers do not move it.
  const Vector3 shift{0.5f, -0.25f, 0};
  // The top's renderer is the reference point for the end of a flight. Moving it by 0.5, -0.25
  // moves the hair's end by -0.5, 0.25.
  GameObject& anchor = liora().category(Part::Top).renderer->gameObject();
  anchor.SetPosition(anchor.position() + shift);
  ExpectNear(MeasureFlightEnd(rt, Item("Hair", 1)), hairEnd - shift);
  GameObject& hairRenderer = liora().category(Part::Hair).renderer->gameObject();
  hairRenderer.SetPosition(hairRenderer.position() + shift);
  // The expected end still contains just the anchor's shift, although the hair's own renderer has
  // moved by the same amount.
  ExpectNear(MeasureFlightEnd(rt, Item("Hair", 1)), hairEnd - shift);
}

TEST_F(LioraItems, WithoutACanvasThePictureLandsWhereItIsAndTheItemStillGoesOn) {
  LoadItems();
  rt.engine().Destroy(Object("Canvas").GetComponent<Canvas>());
  rt.Step(kFrame);
  GameObject& item = Item("Ear", 2);
  GameObject& picture = Picture(item).gameObject();
  const Vector3 start = picture.position();
  item.GetComponent<Button>()->Click();  // taps need a canvas to reach the button
  // Still within the flight time: the picture stays in place, but the item is put on only after
  // the full half second.
  rt.StepFor(0.3f);
  ExpectNear(picture.position(), start);
  rt.StepFor(0.3f);
  EXPECT_EQ(liora().category(Part::Ear).choice, 2);
  EXPECT_FALSE(liora().isAnimating);
  EXPECT_FALSE(picture.activeSelf());
}

// A copy of the wardrobe with its lists remembers the copy's hidden picture, so the copy's next
// flight shows its own picture again and leaves the original's lists alone.
TEST_F(LioraItems, ACopyRemembersItsOwnLastPicture) {
  LoadItems();
  GameObject& nec = Item("Nec", 1);
  rt.TapObject(nec);
  rt.StepFor(1);
  // The original needs a remembered picture before it is copied; otherwise the comparisons below
  // would have nothing to tell apart.
  ASSERT_EQ(liora().lastAnimatedImage.get(), &Picture(nec));

  // The wardrobe and its lists both sit under the canvas, so the copy holds both ends of the
  // reference. The copied wardrobe must point at the copied picture, not at the original one.
  GameObject* copy = rt.engine().Instantiate(Object("Canvas"));
  Liora& copied = *copy->FindChild("Wardrobe")->GetComponent<Liora>();
  GameObject& copiedNec = *copy->FindChild("Lists")->FindChild("Nec")->Child(0);
  EXPECT_EQ(copied.lastAnimatedImage.get(), &Picture(copiedNec));
  EXPECT_EQ(liora().lastAnimatedImage.get(), &Picture(nec));
}

}  // namespace
