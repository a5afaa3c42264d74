// Every text of every scene, drawn by the real renderer over what lies behind it: the text's
// colour and the pixels under its letters reach a contrast ratio of at least 4.5:1 (relative
// luminance of sRGB colours, as for readable text on screens).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

#include "engine/sdl/SceneRenderer.h"
#include "services/ads/AdViews.h"
#include "services/gameservices/LeaderboardScreen.h"
#include "tests/game/GameRuntime.h"

namespace {

constexpr double kLeastRatio = 4.5;
// A few pixels under the letters may be darker or lighter than the rest (a sparkle of the art,
// the edge of a plate): the ratio is that of all but the least contrasting 5 %.
constexpr double kShareThatMayFallShort = 0.05;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double Ratio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<Uint8> rgba;
  const Uint8* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class Screen {
 public:
  Screen(int width, int height) : width_(width), height_(height) {}
  ~Screen() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() { return renderer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixels Read() {
    SDL_RenderPresent(renderer_);
    Pixels p{width_, height_, {}};
    p.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
      std::memcpy(&p.rgba[static_cast<size_t>(y) * width_ * 4],
                  static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                  static_cast<size_t>(width_) * 4);
    return p;
  }

 private:
  int width_, height_;
  SDL_Surface* surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer_ = SDL_CreateSoftwareRenderer(surface_);
};

// Texts that show only over another element: the face-off's numbers and ribbons, and the win
// pop-up, over its backdrop.
const std::vector<std::pair<std::string, std::string>> kShownOver = {
    {"Canvas/GeneratedNum", "Canvas/VSbg"},
    {"Canvas/WinnerTextLeft", "Canvas/VSbg"},
    {"Canvas/WinnetTextRight", "Canvas/VSbg"},
    {"Canvas/WinPopUp", "Canvas/VSbg"},
};

bool IsTemplate(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name() == "Templates" || p->name() == "CardTemplates") return true;
  return false;
}

bool Under(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

class Contrast {
 public:
  Contrast(GameRuntime& game, int width, int height, std::string where)
      : game_(game), screen_(width, height), where_(std::move(where)) {}

  // Each text of the loaded objects (or of those under `root`), shown with whatever holds it.
  void Texts(const GameObject* root = nullptr) {
    Engine& engine = game_.rt.engine();
    // The first frames of a new texture cache still bring art in.
    for (int i = 0; i < 5 && Draw().rgba != Draw().rgba; ++i) {
    }
    // Held by reference: a frame stepped for one text may end objects of the list.
    std::vector<Ref<Text>> texts;
    for (GameObject* o : engine.AllObjects())
      if (Text* t = o->GetComponent<Text>();
          t && !t->text.empty() && !IsTemplate(*o) && (!root || Under(*o, *root)))
        texts.emplace_back(t);
    for (const Ref<Text>& t : texts)
      if (Text* text = t.get()) Check(*text);
  }

  int checked() const { return checked_; }

 private:
  void Check(Text& text) {
    Engine& engine = game_.rt.engine();
    GameObject& o = text.gameObject();
    std::vector<GameObject*> shown;
    auto show = [&](GameObject* from) {
      for (GameObject* p = from; p; p = p->parent())
        if (!p->activeSelf()) {
          p->SetActive(true);
          shown.push_back(p);
        }
    };
    show(&o);
    for (const auto& [holder, backdrop] : kShownOver)
      if (GameObject* h = engine.Find(holder); h && Under(o, *h)) show(engine.Find(backdrop));
    game_.rt.Step(0);
    if (!shown.empty()) Draw();  // the art of what was just shown is ready from here on

    // Drawn see-through rather than left out, so everything else is drawn in the same order.
    const Color colour = text.color;
    text.color.a = 0;
    const Pixels behind = Draw();
    text.color = colour;
    const Pixels with = Draw();
    for (GameObject* p : shown) p->SetActive(false);

    // The letters: where drawing the text changed the frame.
    std::vector<double> ratios;
    double r = 0, g = 0, b = 0;
    const double fr = text.color.r, fg = text.color.g, fb = text.color.b, fa = text.color.a;
    // Only within the text's own box (a few pixels more for the letters' edges).
    Rect box;
    if (!engine.HitRectOf(o, box)) return;
    const int x0 = std::max(0, static_cast<int>(box.x) - 4);
    const int x1 = std::min(with.width, static_cast<int>(box.x + box.width) + 4);
    const int y0 = std::max(0, with.height - static_cast<int>(box.y + box.height) - 4);
    const int y1 = std::min(with.height, with.height - static_cast<int>(box.y) + 4);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Uint8* p = with.At(x, y);
        const Uint8* q = behind.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
        const double br = q[0] / 255.0, bg = q[1] / 255.0, bb = q[2] / 255.0;
        // A see-through text mixes with what is behind it.
        const double text_luminance =
            Luminance(fa * fr + (1 - fa) * br, fa * fg + (1 - fa) * bg, fa * fb + (1 - fa) * bb);
        ratios.push_back(Ratio(text_luminance, Luminance(br, bg, bb)));
        r += br, g += bg, b += bb;
      }
    if (ratios.size() < 30) return;  // covered by something in front of it, or off the screen
    ++checked_;
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[static_cast<size_t>(ratios.size() * kShareThatMayFallShort)];
    if (ratio >= kLeastRatio) return;
    const double n = static_cast<double>(ratios.size());
    ADD_FAILURE() << where_ << ": " << o.Path() << " \"" << text.text << "\" reaches " << ratio
                  << ":1 over a background of mean rgb(" << std::lround(r / n * 255) << ", "
                  << std::lround(g / n * 255) << ", " << std::lround(b / n * 255)
                  << "); the frame is " << Keep(with, o.Path());
  }

  // Writes a failing frame where a developer can look at it.
  std::string Keep(const Pixels& frame, const std::string& path) {
    std::string name = where_ + " " + path;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    const std::string file = ::testing::TempDir() + "contrast-" + name + ".bmp";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint8*>(frame.rgba.data()),
                                                        frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
    return file;
  }

  Pixels Draw() {
    SDL_SetRenderDrawColor(screen_.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(screen_.renderer());
    renderer_.Draw(game_.rt.engine());
    return screen_.Read();
  }

  GameRuntime& game_;
  Screen screen_;
  std::string where_;
  TextureCache textures_{screen_.renderer(), GAME_SOURCE_DIR "/assets", game_.rt.log()};
  TextCache texts_{screen_.renderer(), TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
                   TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), game_.rt.log()};
  SceneRenderer renderer_{screen_.renderer(), textures_, texts_, screen_.Width(), screen_.Height()};
  int checked_ = 0;
};

struct Shape {
  std::string name;
  int width, height;
  SafeInsets insets;
};
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

HeadlessOptions On(const Shape& shape) {
  HeadlessOptions options;
  options.assetsRoot = GAME_SOURCE_DIR "/assets";
  options.screen = FitScreen(shape.width, shape.height, shape.insets);
  return options;
}

// The shapes players meet: phones from 16:9 to 9:21 (one with a notch, rounded corners and a
// home indicator), a tablet, phones turned to landscape (one with its notch at the side), and a
// browser on a phone both ways and on a desktop.
const Shape kShapes[] = {
    {"720x1280", 720, 1280, {}},
    {"1080x1920", 1080, 1920, {}},
    {"1080x2340_notch", 1080, 2340, {110, 30, 70, 30}},
    {"1080x2520", 1080, 2520, {}},
    {"1536x2048", 1536, 2048, {}},
    {"1920x1080", 1920, 1080, {}},
    {"2340x1080_notch", 2340, 1080, {0, 0, 60, 110}},
    {"browser_390x844", 1170, 2532, {}},
    {"browser_844x390", 2532, 1170, {}},
    {"browser_1280x800", 1280, 800, {}},
};

// The bottom banner as the primary network's stand-in sizes it: no wider than the column.
Vector2 BannerSize(const Engine& engine) {
  return {std::min(engine.screen().safeArea.width, kDesignWidth), 150};
}

class TextContrast : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(TextContrast, EveryTextOfEverySceneStandsOutFromWhatIsBehindIt) {
  const Shape& shape = GetParam();
  for (const char* scene : {"Splash", "Menu", "Liora", "Couple", "Prom"}) {
    GameRuntime game(On(shape));
    game.rt.settings().SetInt("ads", 1);
    game.rt.settings().SetInt("ExplainPopUp", 1);  // each pop-up is shown on its own
    Engine& engine = game.rt.engine();
    engine.LoadScene(scene);
    game.rt.StepFor(2.5f);
    ASSERT_EQ(engine.ActiveSceneName(), scene);
    ad_views::BuildBanner(engine, "Banner", BannerSize(engine), ad_views::HouseGameAt(0));
    game.rt.Step();
    const ScreenInfo& s = engine.screen();
    Contrast contrast(game, s.width, s.height, std::string(scene) + " at " + shape.name);
    contrast.Texts();
    EXPECT_GT(contrast.checked(), 2) << scene;
  }
}

// The consent question, the interstitial and the banner of each of our games, and the
// leaderboard, over the menu.
TEST_P(TextContrast, TheOverlaysOfTheServicesAreReadable) {
  const Shape& shape = GetParam();
  for (int overlay = 0; overlay < 8; ++overlay) {
    GameRuntime game(On(shape));
    game.rt.settings().SetInt("ads", 1);
    Engine& engine = game.rt.engine();
    engine.LoadScene("Menu");
    game.rt.StepFor(0.5f);
    LeaderboardScreen board(engine);
    GameObject* root = nullptr;
    if (overlay == 0) {
      root = ad_views::BuildConsentDialog(engine, [](bool) {});
    } else if (overlay <= 3) {
      root = ad_views::BuildInterstitial(engine, "Interstitial", ad_views::HouseGameAt(overlay - 1),
                                         [] {});
    } else if (overlay <= 6) {
      root = ad_views::BuildBanner(engine, "Banner", BannerSize(engine),
                                   ad_views::HouseGameAt(overlay - 4));
    } else {
      board.Show("Crowns", {"You: 3"});
      root = board.root();
    }
    game.rt.Step();
    const ScreenInfo& s = engine.screen();
    Contrast contrast(game, s.width, s.height,
                      "overlay " + std::to_string(overlay) + " at " + shape.name);
    contrast.Texts(root);
    EXPECT_GT(contrast.checked(), 0) << overlay;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, TextContrast, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return info.param.name;
                         });
