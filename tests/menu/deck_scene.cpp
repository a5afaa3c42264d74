/*
 * Turns a DeckSetup into scene text, loads that text into a headless runtime and gives the tests
 * handles on the running deck. Construction only loads the scene; the intro and all movement
 * happen as the test steps the runtime. A typical test builds a DeckScene, waits with
 * StepUntilRest, calls Record and then sends pointer input at points from ScreenAtX. The straight
 * deck at the end is registered as a component so that the scene text can name it in place of the
 * ring.
 */
#include "deck_scene.h"

#include <stdexcept>

#include "platform/Graphics.h"
#include "platform/Reflection.h"

std::string DeckSceneJson(const DeckSetup& setup) {
  std::string cards;
  for (const std::string& path : setup.cards) {
    if (!cards.empty()) cards += ", ";
    // The loader wants a path in every list entry; missing ones are emptied after loading.
    cards += "\"" + (path == "null" ? std::string("Templates/Card0") : path) + "\"";
  }
  std::string templates;
  // The three templates are written whatever setup.cards holds, so an empty deck still has them in
  // its scene, merely unlisted.
  for (int i = 0; i < 3; ++i) {
    if (i) templates += ",\n";
    templates += R"({ "name": "Card)" + std::to_string(i) +
                 R"(", "components": [ { "type": "Card", "id": )" + std::to_string(10 + i) +
                 R"( }, { "type": "BoxCollider", "size": [1, 1, 0.01] } ] })";
  }
  return R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 4 } ] },
    { "name": "Templates", "active": false, "children": [ )" +
         templates + R"( ] },
    { "name": "Deck", "components": [ { "type": ")" +
         setup.deckType + R"(", "sortingMode": )" + std::to_string(setup.sortingMode) +
         R"(, "cardMoveSpeed": )" + std::to_string(setup.cardMoveSpeed) + R"(, "cardSpacing": )" +
         std::to_string(setup.cardSpacing) + R"(, "startingIndex": )" +
         std::to_string(setup.startingIndex) + R"(, "introDuration": )" +
         std::to_string(setup.introDuration) + R"(, "_cards": [ )" + cards + R"( ] } ] }
  ] })";
}

HeadlessOptions MenuTestOptions() {
  HeadlessOptions options;
  // The real resources (the burst template); scenes come from this folder's fixtures.
  options.assetsRoot = std::string(GAME_SOURCE_DIR) + "/assets";
  options.screen.width = 1024;
  options.screen.height = 1024;
  options.screen.safeArea = {0, 0, 1024, 1024};
  options.fitCamerasToScreen = false;  // the ring is measured in pixels of this square screen
  // Starts with "../" because the fixtures lie beside the assets folder: from assets the path
  // leads up to the source folder and down into tests.
  const std::string fixtures = "../tests/menu/fixtures/";
  options.build = {{"Menu", fixtures + "menu.json"},
                   {"Liora", fixtures + "dressup.json"},
                   {"Couple", fixtures + "dressup.json"},
                   {"Prom", fixtures + "dressup.json"}};
  return options;
}

// Throws on failure because a fatal gtest assertion cannot be used in a constructor; the logged
// errors go into the message.
DeckScene::DeckScene(const DeckSetup& setup, HeadlessOptions options)
    : runtime(std::move(options)) {
  if (!runtime.LoadScene(DeckSceneJson(setup), "Menu")) {
    std::string errors;
    for (const std::string& line : runtime.log().Texts(LogLevel::Error)) errors += line + "\n";
    throw std::runtime_error("deck scene did not load:\n" + errors);
  }
  // Emptied before any frame is stepped, so the deck meets the gap when it first builds its cards.
  for (size_t i = 0; i < setup.cards.size(); ++i)
    if (setup.cards[i] == "null") deck()._cards[i] = Ref<Card>();
}

CardDeckInterface& DeckScene::deck() {
  return *runtime.engine().Find("Deck")->GetComponent<CardDeckInterface>();
}

GameObject& DeckScene::cardTemplate(int index) {
  return *runtime.engine().Find("Templates/Card" + std::to_string(index));
}

// at() throws for an index out of range, including a negative one, which becomes huge in the cast.
// The entry of a missing template is an empty reference and must not be asked for.
GameObject& DeckScene::shown(int displayIndex) {
  return deck().spawnedCards.at(static_cast<size_t>(displayIndex))->gameObject();
}

// Exact comparison works because arrival sets the scroll to the index itself. Returns false if
// maxSeconds pass first.
bool DeckScene::StepUntilRest(float maxSeconds) {
  return runtime.StepUntil(
      [this] {
        CardDeckInterface& d = deck();
        return d.Size() > 0 && !d.introRunning && !d.spawnedCards.empty() &&
               d.scrollPosition == static_cast<float>(d.currentIndex);
      },
      maxSeconds);
}

Vector2 DeckScene::ScreenAtX(float worldX) {
  // The camera is orthographic, so the depth does not shift x: world 0 lands on pixel 512 and
  // world 1 on 640.
  const Vector3 p = runtime.engine().MainCamera()->WorldToScreenPoint({worldX, 0, kCameraZ + 2});
  return {p.x, p.y};
}

// Replaces any listeners the deck had, and they capture this scene, so it must stay in place while
// the deck runs.
void DeckScene::Record() {
  deck().OnCardSelected = [this](int i) { selected.push_back(i); };
  deck().OnIndexChanged = [this](int i) { changed.push_back(i); };
}

// A straight deck for the base class's linear scrolling: cards side by side along x.
class LineDeck : public CardDeckInterface {
 public:
  void SetupDeck() override {}
  // At scroll 1 the cards 0, 1 and 2 stand at x -1.5, 0 and 1.5, with the current one in the
  // centre. Empty entries are skipped but keep their place.
  void LayoutCards() override {
    for (size_t k = 0; k < spawnedCards.size(); ++k)
      if (spawnedCards[k])
        spawnedCards[k]->gameObject().SetLocalPosition(
            {(static_cast<float>(k) - scrollPosition) * 1.5f, 0, -5});
  }
};

// Shares the field list of the base class, so the same scene keys work for either deck type.
REGISTER_COMPONENT(LineDeck) {
  ReflectCardDeckFields(b);
}
