// Every text of every shipped language, laid out by the real renderer with the real fonts where
// the game shows it, on every screen shape players meet: in every scene (shown or hidden, pop-ups
// included), the ads' banners, interstitials and consent dialog, and the leaderboard. A text
// must fit its rectangle (shrunk or wrapped, never cut), keep to one line where its rectangle is
// made for one, and stay on its plate, clear of the plate's edges (and of a pill's round ends),
// and on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/support/Headless.h"
#include "engine/StringTable.h"
#include "engine/sdl/SceneRenderer.h"
#include "Scripts/main slide/CardDeckInterface.h"
#include "services/ads/AdViews.h"
#include "services/gameservices/LeaderboardScreen.h"

namespace {
constexpr float kSlack = 2;  // pixels of rounding between a text and what holds it
// A text shrunk further than this reads too small beside its neighbours: its translation or its
// plate needs another look.
constexpr float kSmallestShrink = 0.66f;
// Clear of its plate's edges by this share of the plate's height (from kSlack to kLargestMargin
// pixels); a pill's round ends take a quarter of its height more on each side.
constexpr float kPlateMargin = 0.08f;
constexpr float kPillEnds = 0.25f;
constexpr float kLargestMargin = 12;
constexpr float kBorder = 0.03f;

struct Frame {
  explicit Frame(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Frame() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

bool Inside(const SDL_FRect& inner, const SDL_FRect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string PathOf(const GameObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

std::string Show(const SDL_FRect& r) {
  std::ostringstream s;
  s << "(" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x"
    << std::lround(r.h) << ")";
  return s.str();
}

// Where a text may stand on its plate: inside it, clear of its edges.
SDL_FRect Clear(const SDL_FRect& plate, const GameObject& plateObject) {
  const float margin = std::clamp(kPlateMargin * plate.h, kSlack, kLargestMargin);
  float ends = 0;
  if (const Image* image = plateObject.GetComponent<Image>();
      image && image->sprite && image->sprite.path().find("pill") != std::string::npos)
    ends = kPillEnds * plate.h;
  // Inside() allows kSlack of rounding beyond the rectangle it is given. A plate's border
  // stretches with its width (about 3 % of it on the panels' and pills' art).
  const float dx = std::max(margin, kBorder * plate.w) + ends - kSlack, dy = margin - kSlack;
  return {plate.x + dx, plate.y + dy, plate.w - 2 * dx, plate.h - 2 * dy};
}

// What is wrong with one text as drawn, one line a fault.
std::vector<std::string> FaultsOf(const SceneRenderer::TextFit& fit) {
  std::vector<std::string> faults;
  if (!fit.fits) faults.push_back("does not fit " + Show(fit.box));
  if (fit.pixelSize < kSmallestShrink * fit.wantedSize)
    faults.push_back("shrinks too far to fit " + Show(fit.box));
  if (fit.box.w > 0 && !Inside(fit.drawn, fit.box))
    faults.push_back("runs out of its rectangle " + Show(fit.box));
  if (fit.lines > 1 && fit.box.h < 2 * fit.lineSkip)
    faults.push_back("wraps to " + std::to_string(fit.lines) +
                     " lines in a rectangle made for one " + Show(fit.box));
  if (fit.plateObject && !Inside(fit.ink, Clear(fit.plate, *fit.plateObject)))
    faults.push_back("runs off its plate or touches its edges " + PathOf(*fit.plateObject) + " " +
                     Show(fit.plate));
  return faults;
}

struct Shape {
  int width, height;
  SafeInsets insets;
};

class TextFit : public ::testing::TestWithParam<std::tuple<std::string, Shape>> {
 protected:
  const std::string language = std::get<0>(GetParam());
  const Shape shape = std::get<1>(GetParam());
  const ScreenInfo screen = FitScreen(shape.width, shape.height, shape.insets);
  HeadlessRuntime rt{[this] {
    HeadlessOptions options;
    options.assetsRoot = GAME_SOURCE_DIR "/assets";
    options.languages = {language};
    options.screen = screen;
    return options;
  }()};
  Frame frame{screen.width, screen.height};
  TextureCache textures{frame.renderer, GAME_SOURCE_DIR "/assets", rt.log()};
  TextCache texts{frame.renderer, TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
                  TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), rt.log()};
  SceneRenderer renderer{frame.renderer, textures, texts, screen.width, screen.height};
  std::vector<std::string> faults;
  int checked = 0;

  void SetUp() override { ASSERT_EQ(rt.engine().TextLanguage(), language); }

  void Open(const std::string& scene, float seconds = 0.5f) {
    rt.engine().LoadScene(scene);
    rt.StepFor(seconds);
    ASSERT_EQ(rt.engine().ActiveSceneName(), scene);
  }

  // The menu's ring shows one card in front; the others turn away (and draw their names at a
  // slant). Every card's name is checked on its template, and the front one on the ring.
  static bool TurnedAway(const GameObject& o, const Engine& engine) {
    const GameObject* card = &o;
    while (card && !card->GetComponent<Card>()) card = card->parent();
    if (!card || !card->activeInHierarchy()) return false;
    const GameObject* deck = engine.Find("Deck");
    if (!deck) return false;
    float nearest = INFINITY;
    for (const Ref<Card>& c : deck->GetComponent<CardDeckInterface>()->spawnedCards)
      if (c) nearest = std::min(nearest, c->gameObject().position().z);
    return card->position().z > nearest + 1e-3f;
  }

  // Every text now loaded, checked where it is drawn.
  void Check(const std::string& where) {
    const Rect safe = screen.safeArea;
    const SDL_FRect onScreen{safe.x, static_cast<float>(screen.height) - safe.y - safe.height,
                             safe.width, safe.height};
    for (const SceneRenderer::TextFit& fit : renderer.FitTexts(rt.engine())) {
      const GameObject& o = fit.text->gameObject();
      if (TurnedAway(o, rt.engine())) continue;
      ++checked;
      const std::string what = where + " " + PathOf(o) + " \"" + fit.text->text + "\" at " +
                               std::to_string(fit.pixelSize) + " of " +
                               std::to_string(fit.wantedSize) + " px, drawn " + Show(fit.drawn);
      for (const std::string& fault : FaultsOf(fit)) faults.push_back(what + ": " + fault);
      if (!Inside(fit.drawn, onScreen)) faults.push_back(what + ": leaves the screen");
    }
  }

  void CheckScenes() {
    Open("Splash", 0.2f);
    Check("Splash");
    Open("Menu", 3);  // the ring has come to rest
    Check("Menu");
    for (const char* scene : {"Liora", "Couple", "Prom"}) {
      Open(scene);
      // The photo's notes name the folder by its own name, cut to 24 characters at most.
      for (const char* note : {"Canvas/Photo/SavedNote/Text", "Canvas/Photo/FailedNote/Text"}) {
        Text* text = rt.engine().Find(note)->GetComponent<Text>();
        const size_t at = text->text.find("{place}");
        ASSERT_NE(at, std::string::npos) << note;
        text->text.replace(at, 7, "Bilder-und-Fotos-2026-01");
      }
      Check(scene);
    }
  }

  // The stand-in ads and the leaderboard, built as the services build them, on a scene of
  // their own.
  void CheckServiceViews() {
    ASSERT_TRUE(rt.LoadScene(R"({"objects": []})"));
    Engine& engine = rt.engine();
    GameObject* consent = ad_views::BuildConsentDialog(engine, [](bool) {});
    rt.Step();  // canvases are placed in the frame
    Check("consent dialog");
    engine.Destroy(consent);
    // The banners as the two networks' stand-ins size them: the primary's adaptive banner
    // (15 % of the width in dp, 50 to 90 dp, no wider than the portrait column) and the
    // regional one's 50 dp.
    const float width = std::min(screen.safeArea.width, kDesignWidth), density = 3;
    const float adaptive = std::clamp(std::round(width / density * 0.15f), 50.0f, 90.0f) * density;
    for (int i = 0; i < 3; ++i) {
      const ad_views::HouseGame& game = ad_views::HouseGameAt(i);
      GameObject* banner =
          ad_views::BuildBanner(engine, "Banner", {width, i == 2 ? 150 : adaptive}, game);
      GameObject* interstitial = ad_views::BuildInterstitial(engine, "Interstitial", game, [] {});
      rt.Step();
      Check(std::string("ads of ") + game.title);
      engine.Destroy(banner);
      engine.Destroy(interstitial);
      rt.Step();
    }
    const auto text = [&engine](const char* key) { return engine.Translate(key); };
    const auto fill = [](std::string s, const std::string& field, const std::string& value) {
      return s.replace(s.find(field), field.size(), value);
    };
    LeaderboardScreen board(engine);
    using Style = LeaderboardScreen::Style;
    const std::string title = text("leaderboard.title");
    const std::vector<std::pair<std::vector<std::string>, Style>> boards = {
        {{text("leaderboard.empty")}, Style::Single},
        {{fill(text("leaderboard.best"), "{score}", "12345"), "", text("leaderboard.localOnly")},
         Style::Single},
        {{text("leaderboard.unavailable"), fill(text("leaderboard.best"), "{score}", "12345")},
         Style::Single},
        {{text("leaderboard.loading")}, Style::List},
        {{text("leaderboard.offline"), fill(text("leaderboard.best"), "{score}", "12345"),
          text("leaderboard.later")},
         Style::Single},
        {{text("leaderboard.empty"), "", text("leaderboard.unranked")}, Style::List},
        {{"1. Wren Halloway: 2048", "2. Ottilie Marsh-Brennan: 1999", "3. Kit: 1500",
          "4. Ines Valcourt: 1200", "5. Bram Ostrander: 980", "6. Juno Achterberg: 870",
          "7. Pell: 500", "8. Margo Quist: 320", "9. Tamsin Rook: 100", "10. Ezra Lind: 12", "",
          fill(fill(text("leaderboard.rank"), "{rank}", "12345"), "{players}", "67890")},
         Style::List},
        // Outside the top: the player's place with a neighbour on either side.
        {{"1. Wren Halloway  2048", "2. Ottilie Marsh-Brennan  1999", "3. Kit  1500",
          "4. Ines Valcourt  1200", "5. Bram Ostrander  980", "6. Juno Achterberg  870",
          "7. Pell  500", "8. Margo Quist  320", "9. Tamsin Rook  100", "10. Ezra Lind  12", "…",
          "12343. Silver Fox 1234  3", "12344. Azure Lily 6250  2  (you)",
          "12345. Misty Violet 2013  2", "",
          fill(fill(text("leaderboard.rank"), "{rank}", "12344"), "{players}", "67890"),
          text("leaderboard.moreCrowns")},
         Style::List},
    };
    for (const auto& [entries, style] : boards) {
      board.Show(title, entries, style);
      rt.Step();
      Check("leaderboard");
    }
  }
};

TEST_P(TextFit, EveryTextFitsItsRectangleAndStaysOnItsPlate) {
  CheckScenes();
  CheckServiceViews();
  EXPECT_GT(checked, 100) << "the texts were not found";
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit (" << language << ", "
                              << shape.width << "x" << shape.height << "):" << all;
}

// Phones from 16:9 to 9:21 (one with a notch, rounded corners and a home indicator), a tablet,
// phones turned to landscape (one with its notch at the side), and a browser on a phone both ways
// and on a desktop.
const Shape kShapes[] = {
    {720, 1280, {}},  {1080, 1920, {}}, {1080, 2340, {110, 30, 70, 30}}, {1080, 2520, {}},
    {1536, 2048, {}}, {1920, 1080, {}}, {2340, 1080, {0, 0, 60, 110}},   {1170, 2532, {}},
    {2532, 1170, {}}, {1280, 800, {}},
};

INSTANTIATE_TEST_SUITE_P(EveryLanguageAndShape, TextFit,
                         ::testing::Combine(::testing::ValuesIn(StringTable::Shipped()),
                                            ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           const Shape& shape = std::get<1>(info.param);
                           std::string name = std::get<0>(info.param) + "_" +
                                              std::to_string(shape.width) + "x" +
                                              std::to_string(shape.height);
                           if (shape.insets.top || shape.insets.left) name += "_notch";
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// A fixture of the faults: a caption wider than its one-line plate shrinks onto it, and a text
// that no size brings into its box is reported; so are a label too long for its one-line pill,
// which wraps into two cramped lines, and a title that fills its plate to the edges.
TEST(TextFitFault, TextsThatLeaveOrCrowdTheirPlatesAreReported) {
  HeadlessRuntime rt{[] {
    HeadlessOptions options;
    options.assetsRoot = GAME_SOURCE_DIR "/assets";
    return options;
  }()};
  ASSERT_TRUE(rt.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Label", "size": [170, 46], "components": [{"type": "Image"}], "children": [
        {"name": "Text", "size": [150, 40],
         "components": [{"type": "Text", "text": "Save look", "fontSize": 30, "bold": true}]}]},
      {"name": "Tiny", "size": [60, 40], "components": [{"type": "Image"}], "children": [
        {"name": "Text", "size": [50, 30],
         "components": [{"type": "Text", "text": "Unbreakable", "fontSize": 30}]}]},
      {"name": "Accept", "size": [420, 140], "components": [
        {"type": "Image", "sprite": "art/ui/buttons/pill_pink.svg"}], "children": [
        {"name": "Label", "size": [260, 101],
         "components": [{"type": "Text", "text": "Jetzt bewerten", "fontSize": 54, "bold": true}]}]},
      {"name": "Title", "size": [560, 90], "components": [{"type": "Image"},
        {"type": "Text", "text": "Lioras Kleiderschrank", "fontSize": 50, "bold": true}]}]}]})"));
  Frame frame{1080, 1920};
  TextureCache textures{frame.renderer, GAME_SOURCE_DIR "/assets", rt.log()};
  TextCache texts{frame.renderer, TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
                  TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), rt.log()};
  SceneRenderer renderer{frame.renderer, textures, texts, 1080, 1920};
  const std::vector<SceneRenderer::TextFit> fits = renderer.FitTexts(rt.engine());
  ASSERT_EQ(fits.size(), 4u);
  const SceneRenderer::TextFit& caption = fits[0];
  EXPECT_TRUE(caption.fits);
  EXPECT_LT(caption.pixelSize, caption.wantedSize) << "it is too wide at its size, so shrinks";
  EXPECT_TRUE(Inside(caption.drawn, caption.plate)) << Show(caption.drawn) << Show(caption.plate);
  EXPECT_EQ(caption.lines, 1) << "one line, not two";
  EXPECT_TRUE(FaultsOf(caption).empty());
  const SceneRenderer::TextFit& tiny = fits[1];
  EXPECT_FALSE(tiny.fits);
  EXPECT_FALSE(Inside(tiny.drawn, tiny.box));
  auto reported = [](const SceneRenderer::TextFit& fit, const std::string& fault) {
    for (const std::string& f : FaultsOf(fit))
      if (f.find(fault) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported(fits[2], "lines in a rectangle made for one")) << fits[2].lines;
  EXPECT_TRUE(reported(fits[3], "touches its edges")) << Show(fits[3].ink) << Show(fits[3].plate);
}
}  // namespace
