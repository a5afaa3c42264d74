// Every screen of the game as a player meets it, on every screen shape: no two shown controls or
// texts lie over each other unless one stands on the other (a label on its button, a text on the
// control that holds it, a pop-up drawn over the scene), every control and text lies inside the
// safe area, every target is at least 48 dp, and turning the screen and back gives the same
// layout as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "GameRuntime.h"
#include "Scripts/FindCompetitor.h"
#include "Scripts/Liora.h"
#include "Scripts/RateGame.h"
#include "Scripts/crownCount.h"
#include "Scripts/main slide/Card.h"
#include "Scripts/main slide/CardDeckInterface.h"
#include "services/ads/AdViews.h"
#include "services/gameservices/LeaderboardScreen.h"

namespace {

constexpr float kSlack = 0.5f;  // logical pixels of rounding

struct Shape {
  std::string name;
  int width, height;
  SafeInsets insets;
  ScreenInfo Screen() const { return FitScreen(width, height, insets); }
  // Logical pixels per dp: a phone's short side is about 360 dp, a tablet's 600 or more.
  float LogicalPerDp() const {
    const float shortSide = static_cast<float>(std::min(width, height));
    const float longSide = static_cast<float>(std::max(width, height));
    const ScreenInfo s = Screen();
    return static_cast<float>(std::min(s.width, s.height)) /
           (longSide >= 1.6f * shortSide ? 360.0f : 600.0f);
  }
};

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

// The shapes players meet: phones from 16:9 to 9:21 (one with a notch, rounded corners and a
// home indicator), a tablet, phones turned to landscape (one with its notch at the side), and a
// browser on a phone both ways and on a desktop.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"720x1280", 720, 1280, {}},
      {"1080x1920", 1080, 1920, {}},
      {"1080x2340 notch", 1080, 2340, {110, 30, 70, 30}},
      {"1080x2520", 1080, 2520, {}},
      {"1536x2048", 1536, 2048, {}},
      {"1920x1080", 1920, 1080, {}},
      {"2340x1080 notch", 2340, 1080, {0, 0, 60, 110}},
      {"browser 390x844", 1170, 2532, {}},
      {"browser 844x390", 2532, 1170, {}},
      {"browser 1280x800", 1280, 800, {}},
  };
  return shapes;
}

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
  return out.str();
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// The screen rectangle an object's rectangle (or a collider's box) covers.
bool ScreenRect(const std::vector<Vector3>& corners, const Camera& cam, Rect& out) {
  if (corners.empty()) return false;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vector3& c : corners) {
    const Vector3 s = cam.WorldToScreenPoint(c);
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return out.width > 0 && out.height > 0;
}

std::vector<Vector3> RectCorners(const GameObject& o) {
  const Vector2 half = o.size() * 0.5f;
  if (half.x <= 0 || half.y <= 0) return {};
  std::vector<Vector3> out;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) out.push_back(o.TransformPoint({sx * half.x, sy * half.y, 0}));
  return out;
}

std::vector<Vector3> BoxCorners(const BoxCollider& c) {
  std::vector<Vector3> out;
  for (float dx : {-0.5f, 0.5f})
    for (float dy : {-0.5f, 0.5f})
      for (float dz : {-0.5f, 0.5f})
        out.push_back(c.gameObject().TransformPoint(
            c.center + Vector3{dx * c.size.x, dy * c.size.y, dz * c.size.z}));
  return out;
}

const GameObject* CanvasOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Canvas>()) return p;
  return nullptr;
}

// A canvas inside another (a pop-up of the scene), or one that takes every tap while it shows
// (a modal overlay), stands over the rest of the screen.
bool StandsOver(const GameObject* canvas) {
  if (!canvas) return false;
  if (canvas->GetComponent<Canvas>()->blocksInput) return true;
  return canvas->parent() && CanvasOf(*canvas->parent());
}

int DrawOrder(const GameObject& o) {
  int order = INT32_MIN;
  if (auto* i = o.GetComponent<Image>()) order = std::max(order, i->sortingOrder);
  if (auto* t = o.GetComponent<Text>()) order = std::max(order, t->sortingOrder);
  if (auto* s = o.GetComponent<SpriteRenderer>()) order = std::max(order, s->sortingOrder);
  if (order == INT32_MIN) order = 0;
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) order += c->sortingOrder;
  return order;
}

float AlphaOf(const GameObject& o) {
  float alpha = 1;
  for (const GameObject* p = &o; p; p = p->parent()) alpha *= p->alpha();
  return alpha;
}

const GameObject* RingOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<CardDeckInterface>()) return p;
  return nullptr;
}

// Hidden under an opaque picture drawn above it that takes the pointer (a backdrop, a panel).
bool Covered(Engine& engine, const GameObject& o, const Rect& rect) {
  const int order = DrawOrder(o);
  for (Image* image : engine.FindComponents<Image>()) {
    const GameObject& cover = image->gameObject();
    if (&cover == &o || IsAncestor(&cover, &o) || !image->raycastTarget ||
        image->color.a * AlphaOf(cover) < 0.9f || DrawOrder(cover) <= order)
      continue;
    Rect r;
    if (engine.HitRectOf(cover, r) && Inside(rect, r)) return true;
  }
  return false;
}

struct Element {
  const GameObject* object = nullptr;
  std::string path;
  Rect rect;  // what it shows, clipped by the lists it scrolls in
  Rect hit;   // where a finger reaches it (controls)
  bool control = false;
  int order = 0;
  const GameObject* layer = nullptr;
  bool over = false;
  const GameObject* ring = nullptr;  // the card ring it belongs to
  std::string Name() const { return path + " " + Describe(rect); }
};

// The controls and texts a player sees now.
std::vector<Element> ShownElements(Engine& engine) {
  std::vector<Element> out;
  const Camera* cam = engine.MainCamera();
  if (!cam) return out;
  for (GameObject* o : engine.AllObjects()) {
    if (!o->activeInHierarchy() || AlphaOf(*o) < 0.05f) continue;
    const auto* text = o->GetComponent<Text>();
    const bool isText = text && !text->text.empty();
    const bool isButton = o->GetComponent<Button>() != nullptr;
    const auto* collider = o->GetComponent<BoxCollider>();
    if (!isText && !isButton && !collider) continue;
    Element e;
    e.object = o;
    e.path = o->Path();
    e.control = isButton || collider;
    if (collider && !isButton) {
      if (!ScreenRect(BoxCorners(*collider), *cam, e.rect)) continue;
      e.hit = e.rect;
    } else {
      if (!ScreenRect(RectCorners(*o), *cam, e.rect)) continue;
      if (!engine.HitRectOf(*o, e.hit)) e.hit = e.rect;
    }
    bool clippedAway = false;
    for (const GameObject* p = o->parent(); p && !clippedAway; p = p->parent())
      if (p->GetComponent<ScrollList>()) {
        Rect view;
        if (!ScreenRect(RectCorners(*p), *cam, view)) continue;
        e.rect = Intersection(e.rect, view);
        e.hit = Intersection(e.hit, view);
        clippedAway = e.rect.width < 1 || e.rect.height < 1;
      }
    if (clippedAway) continue;
    if (Covered(engine, *o, e.rect)) continue;
    e.order = DrawOrder(*o);
    e.layer = CanvasOf(*o);
    e.over = StandsOver(e.layer);
    e.ring = RingOf(*o);
    out.push_back(e);
  }
  return out;
}

// What is wrong with the screen as it is now, one line a fault.
std::vector<std::string> LayoutFaults(Engine& engine, const Shape& shape) {
  std::vector<std::string> faults;
  const std::vector<Element> shown = ShownElements(engine);
  const Rect safe = engine.screen().safeArea;
  const float finger = 48 * shape.LogicalPerDp();
  for (const Element& e : shown) {
    if (e.ring) continue;  // the ring's cards turn past the screen's edges by design
    if (!Inside(e.rect, safe))
      faults.push_back(e.Name() + " leaves the safe area " + Describe(safe));
    // A list item half scrolled out answers where it shows; its whole size is what counts.
    const GameObject* parent = e.object->parent();
    if (e.control && !(parent && parent->GetComponentInParent<ScrollList>()) &&
        (e.hit.width < finger - kSlack || e.hit.height < finger - kSlack))
      faults.push_back(e.Name() + " answers over " + Describe(e.hit) + ", under 48 dp (" +
                       std::to_string(std::lround(finger)) + " px)");
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Element& a = shown[i];
      const Element& b = shown[j];
      const Rect both = Intersection(a.rect, b.rect);
      if (both.width <= 1 || both.height <= 1) continue;
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (a.ring && a.ring == b.ring) continue;  // cards stand behind each other on the ring
      if (a.over != b.over || (a.over && a.layer != b.layer)) {
        const Element& top = a.over && (!b.over || a.order > b.order) ? a : b;
        const Element& under = &top == &a ? b : a;
        if (top.order <= under.order)
          faults.push_back(under.Name() + " is drawn over the pop-up " + top.Name());
        continue;
      }
      faults.push_back(a.Name() + " and " + b.Name() + " lie over each other");
    }
  return faults;
}

GameObject* Find(GameRuntime& game, const std::string& path) {
  GameObject* o = game.rt.engine().Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o;
}

// The bottom banner as the primary network's stand-in sizes it, over every scene.
void AddBanner(GameRuntime& game) {
  Engine& engine = game.rt.engine();
  const AdSize size = game.ads->primary.AdaptiveBannerSize(AdSize::kFullWidth);
  const float density = game.ads->primary.behaviour.density;
  ad_views::BuildBanner(engine, "Banner", {size.width * density, size.height * density},
                        ad_views::HouseGameAt(0));
}

// Plays every screen of the game on one shape, checking each as it comes.
class Tour {
 public:
  explicit Tour(const Shape& shape) : shape_(shape), game_(Options(shape)) {
    game_.rt.settings().SetInt("ads", 1);  // the banner is added by hand, the same every time
    game_.rt.settings().SetInt("ExplainPopUp", 0);
    game_.rt.settings().SetInt("RateCount", 0);
    AddBanner(game_);
  }

  void Check(const std::string& state) {
    for (const std::string& f : LayoutFaults(game_.rt.engine(), shape_))
      faults_.push_back(game_.rt.engine().ActiveSceneName() + ", " + state + ": " + f);
    ++checked_;
  }

  void Splash() {
    Open("Splash", 1);
    Check("loading");
  }

  void Menu() {
    Open("Menu", 2.5f);
    Check("the ring at rest");
    Engine& engine = game_.rt.engine();
    game_.rt.TapObject(*Find(game_, "Canvas/SettingsButton"));
    game_.rt.Step();
    Check("settings");
    game_.rt.TapObject(*Find(game_, "Canvas/Settings/Close"));
    game_.rt.Step();
    RateGame::Instance->ShowRatePopup();
    game_.rt.Step();
    Check("the rate prompt");
    RateGame::Instance->DeclineRate();
    game_.rt.StepFor(1);
    GameObject* consent = ad_views::BuildConsentDialog(engine, [](bool) {});
    game_.rt.Step();
    Check("the consent question");
    engine.Destroy(consent);
    game_.rt.Step();
  }

  void DressUp(const std::string& scene) {
    Open(scene, 1);
    Engine& engine = game_.rt.engine();
    Liora* liora = engine.FindComponent<Liora>();
    if (liora) {
      // Three different looks fill the planner's column, down to its bottom.
      for (int hair = 1; hair <= 3; ++hair) {
        liora->Change(Liora::Part::Hair, hair);
        game_.rt.StepFor(0.8f);
        liora->CreateNewOutfit();
        game_.rt.Step();
      }
      game_.rt.StepFor(0.5f);
    }
    Check("dressing");
    Notes(liora != nullptr);
    game_.rt.TapObject(*Find(game_, "TipSign"));
    game_.rt.Step();
    Check("the tips");
    game_.rt.TapObject(*Find(game_, "Canvas/TipBubble/Close"));
    game_.rt.Step();
    game_.rt.device().reachability = NetworkReachability::NotReachable;
    Battle().SubmitBtn();
    game_.rt.Step();
    Check("no network");
    Battle().CloseNoInternet();
    game_.rt.StepFor(1);
    game_.rt.device().reachability = NetworkReachability::ViaLocalArea;
    Fight(true);
    Fight(false);
    Overlays();
  }

 private:
  static HeadlessOptions Options(const Shape& shape) {
    HeadlessOptions options;
    options.screen = shape.Screen();
    return options;
  }

  void Open(const std::string& scene, float seconds) {
    game_.rt.engine().LoadScene(scene);
    game_.rt.StepFor(seconds);
    ASSERT_EQ(game_.rt.engine().ActiveSceneName(), scene);
  }

  FindCompetitor& Battle() { return *game_.rt.engine().FindComponent<FindCompetitor>(); }

  bool Shown(const std::string& path) {
    GameObject* o = game_.rt.engine().Find(path);
    return o && o->activeInHierarchy();
  }

  void Await(const std::string& path) {
    EXPECT_TRUE(game_.rt.StepUntil([&] { return Shown(path); }, 20, 1.0f / 30))
        << game_.rt.engine().ActiveSceneName() << " " << path;
  }

  // The notes a scene shows for a moment, each on its own.
  void Notes(bool planner) {
    std::vector<std::string> notes = {"Canvas/Photo/SavedNote", "Canvas/Photo/FailedNote"};
    if (planner)
      notes.insert(notes.end(),
                   {"Canvas/ExplainPopUp", "Canvas/SaveFailedNote", "Canvas/DeleteFailedNote"});
    for (const std::string& note : notes) {
      GameObject* o = Find(game_, note);
      o->SetActive(true);
      game_.rt.Step();
      Check(note.substr(note.rfind('/') + 1));
      o->SetActive(false);
    }
    game_.rt.Step();
  }

  // A battle to its end, won or lost, through every screen it shows.
  void Fight(bool win) {
    Battle().SubmitBtn();
    game_.rt.StepFor(0.5f);
    Check("judging");
    Await("Canvas/GeneratedNum");
    // The look's rating sets the range of the player's score: the best band always wins, the
    // lowest always loses.
    crownCount::instance->rateAmount = win ? 100 : 0;
    game_.rt.StepFor(1);
    Check("the face-off");
    if (win) {
      Await("Canvas/WinnerTextLeft");
      Check("won");
      Await("Canvas/WinPopUp");
      Check("the win pop-up");
      Await("Canvas/TryAgainBtn");
      game_.rt.StepFor(0.7f);  // the pop-up's animation has ended
      Check("the win pop-up with the way out");
      RateGame::Instance->ShowRatePopup();
      game_.rt.Step();
      Check("the rate prompt over the win");
      RateGame::Instance->DeclineRate();
      game_.rt.StepFor(1);
      game_.rt.TapObject(*Find(game_, "Canvas/WinPopUp/OkButton"));
      game_.rt.Step();
      if (Shown("RateGame/RatePopup")) {  // every few wins the OK asks for a rating
        Check("the rate prompt after the win");
        RateGame::Instance->DeclineRate();
        game_.rt.StepFor(1);
      }
      Check("after the win");
    } else {
      Await("Canvas/WinnetTextRight");
      Await("Canvas/TryAgainBtn");
      Check("lost");
    }
    game_.rt.TapObject(*Find(game_, "Canvas/TryAgainBtn"));
    game_.rt.StepFor(0.5f);
  }

  // The services' overlays over the scene: an interstitial and the leaderboard.
  void Overlays() {
    Engine& engine = game_.rt.engine();
    GameObject* ad =
        ad_views::BuildInterstitial(engine, "Interstitial", ad_views::HouseGameAt(2), [] {});
    game_.rt.Step();
    Check("an interstitial");
    engine.Destroy(ad);
    game_.rt.Step();
    LeaderboardScreen board(engine);
    board.Show("Crowns", {"1. Wren Halloway: 2048", "2. Kit: 1500", "", "Your rank: 7 of 90"},
               LeaderboardScreen::Style::List);
    game_.rt.Step();
    Check("the leaderboard");
    board.Hide();
    game_.rt.Step();
  }

 public:
  const Shape& shape_;
  GameRuntime game_;
  std::vector<std::string> faults_;
  int checked_ = 0;
};

class ScreenLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenLayout, NoControlOrTextLiesOverAnotherOrOutsideTheSafeAreaAndEveryTargetIs48Dp) {
  Tour tour(GetParam());
  tour.Splash();
  tour.Menu();
  for (const char* scene : {"Liora", "Couple", "Prom"}) tour.DressUp(scene);
  EXPECT_GT(tour.checked_, 40);
  std::string all;
  for (const std::string& f : tour.faults_) all += "\n  " + f;
  EXPECT_TRUE(tour.faults_.empty())
      << tour.faults_.size() << " faults at " << GetParam().name << ":" << all;
}

// A swipe anywhere across the screen at the ring's height turns it: from the screen's edges
// beside the ring, and from a control that stands beside it.
TEST_P(ScreenLayout, ASwipeAnywhereOverTheRingsHeightTurnsIt) {
  const Shape& shape = GetParam();
  HeadlessOptions options;
  options.screen = shape.Screen();
  GameRuntime game(options);
  game.rt.settings().SetInt("ads", 1);
  Engine& engine = game.rt.engine();
  engine.LoadScene("Menu");
  game.rt.StepFor(2.5f);
  auto& deck = *engine.FindComponent<CardDeckInterface>();
  const Camera& cam = *engine.MainCamera();
  Rect front{};
  float nearest = INFINITY;
  for (const Ref<Card>& card : deck.spawnedCards)
    if (card && card->gameObject().position().z < nearest) {
      nearest = card->gameObject().position().z;
      ASSERT_TRUE(
          ScreenRect(BoxCorners(*card->gameObject().GetComponent<BoxCollider>()), cam, front));
    }
  const float w = static_cast<float>(engine.screen().width);
  std::vector<std::pair<std::string, Vector2>> starts = {
      {"the left edge", {20, front.y + front.height / 2}},
      {"the right edge", {w - 20, front.y + front.height * 0.3f}}};
  for (const char* game_ : {"Canvas/BrambleGate", "Canvas/LumenRow", "Canvas/AshGrove"}) {
    Rect icon;
    ASSERT_TRUE(engine.HitRectOf(*engine.Find(game_), icon));
    const float y = icon.y + icon.height / 2;
    if (y > front.y && y < front.y + front.height)
      starts.push_back({game_, {icon.x + icon.width / 2, y}});
  }
  for (const auto& [where, from] : starts) {
    const int before = deck.currentIndex;
    const float direction = from.x < w / 2 ? 1.0f : -1.0f;
    game.rt.TouchBegin(from);
    game.rt.Step();
    for (int i = 1; i <= 10; ++i) {
      game.rt.TouchMove({from.x + direction * 45.0f * i, from.y});
      game.rt.Step();
    }
    game.rt.TouchEnd({from.x + direction * 450, from.y});
    game.rt.StepFor(1.5f);
    EXPECT_NE(deck.currentIndex, before) << "a swipe from " << where << " at " << from.x << ","
                                         << from.y << " did not turn the ring";
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenLayout, ::testing::ValuesIn(Shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Where every shown object stands on the screen, by path: its rectangle (or its position).
std::map<std::string, Rect> Placements(Engine& engine) {
  std::map<std::string, Rect> out;
  const Camera* cam = engine.MainCamera();
  for (GameObject* o : engine.AllObjects()) {
    if (!o->activeInHierarchy() || !cam) continue;
    Rect r;
    if (!ScreenRect(RectCorners(*o), *cam, r)) {
      const Vector3 p = cam->WorldToScreenPoint(o->position());
      r = {p.x, p.y, 0, 0};
    }
    out[o->Path()] = r;
  }
  return out;
}

std::vector<std::string> Differences(const std::map<std::string, Rect>& got,
                                     const std::map<std::string, Rect>& want) {
  std::vector<std::string> out;
  for (const auto& [path, r] : want) {
    auto it = got.find(path);
    if (it == got.end()) {
      out.push_back(path + " is gone");
      continue;
    }
    const Rect& g = it->second;
    if (std::abs(g.x - r.x) > kSlack || std::abs(g.y - r.y) > kSlack ||
        std::abs(g.width - r.width) > kSlack || std::abs(g.height - r.height) > kSlack)
      out.push_back(path + " at " + Describe(g) + ", not " + Describe(r));
  }
  return out;
}

const Shape& Named(const std::string& name) {
  for (const Shape& s : Shapes())
    if (s.name == name) return s;
  throw std::invalid_argument(name);
}

// A scene opened on one screen and its overlays, at rest; `turns` are the screens it is turned
// to, one after the other.
std::map<std::string, Rect> Opened(const std::string& scene, const std::vector<Shape>& turns) {
  HeadlessOptions options;
  options.screen = turns.front().Screen();
  GameRuntime game(options);
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);
  AddBanner(game);
  game.rt.engine().LoadScene(scene);
  game.rt.StepFor(2.5f);
  if (scene == "Menu") {
    ad_views::BuildConsentDialog(game.rt.engine(), [](bool) {});
  } else {
    ad_views::BuildInterstitial(game.rt.engine(), "Interstitial", ad_views::HouseGameAt(1), [] {});
    LeaderboardScreen(game.rt.engine()).Show("Crowns", {"You: 3"});
  }
  game.rt.Step();
  for (size_t i = 1; i < turns.size(); ++i) {
    game.rt.engine().SetScreen(turns[i].Screen());
    game.rt.Step();
  }
  return Placements(game.rt.engine());
}

// Turning the screen and back puts everything where it was, and the screen in between looks as
// if the game had started on it: the layout depends on the current shape only.
TEST(ScreenLayoutTurns, TheLayoutAfterATurnAndBackIsTheLayoutBeforeAndDependsOnlyOnTheShape) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"1080x1920", "1920x1080"},
      {"browser 390x844", "browser 844x390"},
      {"1080x2340 notch", "2340x1080 notch"},
      {"1536x2048", "1080x1920"},
      {"720x1280", "1080x2520"},
  };
  for (const char* scene : {"Menu", "Liora", "Couple", "Prom"})
    for (const auto& [a, b] : pairs) {
      const Shape& first = Named(a);
      const Shape& second = Named(b);
      const std::string how = std::string(scene) + ", " + a + " -> " + b;
      for (const std::string& d :
           Differences(Opened(scene, {first, second, first}), Opened(scene, {first})))
        ADD_FAILURE() << how << " -> " << a << ": " << d;
      // A banner keeps the size it was loaded at, as the networks' banners do (the width of
      // the safe area then, in dp): it differs where the two shapes' safe areas do.
      auto withoutBanner = [](std::map<std::string, Rect> placements) {
        std::erase_if(placements, [](const auto& p) { return p.first.starts_with("Banner"); });
        return placements;
      };
      for (const std::string& d : Differences(withoutBanner(Opened(scene, {first, second})),
                                              withoutBanner(Opened(scene, {second}))))
        ADD_FAILURE() << how << ": " << d << " (as on a start on " << b << ")";
    }
}

}  // namespace
