// Every control a finger can tap, in every scene and on every screen shape: its hit area is at
// least a finger wide and tall, lies inside the safe area, and a press anywhere in it reaches
// that control and no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "GameRuntime.h"
#include "Scripts/Liora.h"
#include "services/ads/AdViews.h"
#include "services/gameservices/LeaderboardScreen.h"

namespace {

struct Shape {
  int width, height;
  SafeInsets insets;
  std::string Name() const {
    std::ostringstream out;
    out << width << "x" << height;
    if (insets.top || insets.right || insets.bottom || insets.left)
      out << " safe " << insets.top << "," << insets.right << "," << insets.bottom << ","
          << insets.left;
    return out.str();
  }
};

// 3:4, 9:16, 9:21, a phone with a notch, rounded corners and a home indicator, and a desktop
// window wider than the portrait column.
const Shape kShapes[] = {
    {1080, 1440, {}}, {1080, 1920, {}}, {1080, 2520, {}}, {1080, 2340, {110, 30, 70, 30}},
    {1920, 1080, {}},
};

constexpr float kSlack = 0.5f;  // logical pixels of rounding

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
  return out.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Points spread over `r`, a pixel in from its edges.
std::vector<Vector2> ProbePoints(const Rect& r) {
  std::vector<Vector2> out;
  for (float fx : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    for (float fy : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
      out.push_back({r.x + 1 + fx * (r.width - 2), r.y + 1 + fy * (r.height - 2)});
  return out;
}

std::string NameAt(Engine& engine, Vector2 p) {
  std::vector<GameObject*> hits = engine.UiHits(p);
  return hits.empty() ? "nothing" : hits.front()->Path();
}

bool Under(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Templates are copied by the game, never tapped where they are.
bool IsTemplate(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->name() == "Templates" || p->name() == "CardTemplates") return true;
  return false;
}

class Walk {
 public:
  Walk(GameRuntime& game, std::string where) : game_(game), where_(std::move(where)) {}

  // Every button of the loaded objects (or of those under `root`), shown one at a time with
  // whatever holds it.
  void Buttons(const GameObject* root = nullptr) {
    Engine& engine = game_.rt.engine();
    // Held by reference: a frame stepped for one control may end objects of the list.
    std::vector<Ref<GameObject>> buttons;
    for (GameObject* o : engine.AllObjects())
      if (o->GetComponent<Button>() && !IsTemplate(*o) && (!root || Under(*o, *root)))
        buttons.emplace_back(o);
    for (const Ref<GameObject>& o : buttons)
      if (GameObject* button = o.get()) Check(*button);
  }

  // Every collider the main camera sees in front of the UI.
  void Colliders() {
    Engine& engine = game_.rt.engine();
    const Camera* cam = engine.MainCamera();
    ASSERT_NE(cam, nullptr);
    for (BoxCollider* c : engine.FindComponents<BoxCollider>()) {
      const GameObject& o = c->gameObject();
      Rect r = Projection(*c, *cam);
      Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
      if (!OnlyCollider(*c, centre)) continue;  // behind another card, or off screen
      ++checked_;
      const std::string name = where_ + ": " + o.Path();
      // Cards of the ring stand partly behind each other and reach past the screen's edges:
      // what counts is the part a finger can press.
      const Rect region = Intersection(r, engine.screen().safeArea);
      std::string miss;
      auto reaches = [&](Vector2 p) { return OnlyCollider(*c, p); };
      EXPECT_TRUE(HasFingerSquare(reaches, region, miss))
          << name << ": no finger-sized square of " << Describe(region)
          << " inside the safe area where every press reaches it; at its centre " << miss;
    }
  }

  int checked() const { return checked_; }

 private:
  void Check(GameObject& o) {
    Engine& engine = game_.rt.engine();
    // Show what holds it (a pop-up, a list page) as the game would.
    std::vector<GameObject*> shown;
    for (GameObject* p = &o; p; p = p->parent())
      if (!p->activeSelf()) {
        p->SetActive(true);
        shown.push_back(p);
      }
    ScrollList* list = o.parent() ? o.parent()->GetComponentInParent<ScrollList>() : nullptr;
    const float offset = list ? list->scrollOffset : 0;
    game_.rt.Step(0);
    if (list) BringIntoView(o, *list);
    ++checked_;
    const std::string name = where_ + ": " + o.Path();
    Rect hit;
    ASSERT_TRUE(engine.HitRectOf(o, hit)) << name;
    Rect reachable = hit;
    if (list) {
      Rect view;
      ASSERT_TRUE(engine.HitRectOf(list->gameObject(), view));
      reachable = Intersection(hit, view);
    }
    EXPECT_GE(reachable.width, kMinimumHitSide - kSlack) << name << " " << Describe(reachable);
    EXPECT_GE(reachable.height, kMinimumHitSide - kSlack) << name << " " << Describe(reachable);
    EXPECT_TRUE(Inside(reachable, engine.screen().safeArea))
        << name << " " << Describe(reachable) << " outside the safe area "
        << Describe(engine.screen().safeArea);
    std::string miss;
    const Button* button = o.GetComponent<Button>();
    auto reaches = [&](Vector2 p) { return engine.ButtonAt(p) == button; };
    EXPECT_TRUE(HasFingerSquare(reaches, reachable, miss))
        << name << ": no finger-sized square of " << Describe(reachable)
        << " where every press reaches it; at its centre " << miss;
    if (list) list->scrollOffset = offset;
    for (GameObject* p : shown) p->SetActive(false);
    game_.rt.Step(0);
  }

  // Somewhere in `region` (a control's own part of it, where a control nested in it or one in
  // front takes the rest) a square a finger wide where every press reaches the control.
  // `miss` tells the first press of the centred square that went elsewhere.
  bool HasFingerSquare(const std::function<bool(Vector2)>& reaches, const Rect& region,
                       std::string& miss) {
    Engine& engine = game_.rt.engine();
    auto all = [&](const Rect& square, bool tell) {
      for (Vector2 p : ProbePoints(square))
        if (!reaches(p)) {
          if (tell) {
            std::ostringstream at;
            at << p.x << "," << p.y << " reaches " << NameAt(engine, p);
            miss = at.str();
          }
          return false;
        }
      return true;
    };
    const float side = kMinimumHitSide, step = 8;
    const float spareX = std::max(0.0f, region.width - side);
    const float spareY = std::max(0.0f, region.height - side);
    if (all({region.x + spareX / 2, region.y + spareY / 2, side, side}, true)) return true;
    for (float dy = 0; dy <= spareY; dy += step)
      for (float dx = 0; dx <= spareX; dx += step)
        if (all({region.x + dx, region.y + dy, side, side}, false)) return true;
    return false;
  }

  // Scrolls the list that clips `o` so that `o` stands in the middle of its view, as far as the
  // list goes.
  void BringIntoView(const GameObject& o, ScrollList& list) {
    Engine& engine = game_.rt.engine();
    for (int round = 0; round < 2; ++round) {
      Rect view, item;
      if (!engine.HitRectOf(list.gameObject(), view) || !engine.HitRectOf(o, item)) return;
      const float k = list.gameObject().size().x / std::max(view.width, 1e-3f);
      if (list.horizontal)
        list.ScrollBy((item.x + item.width / 2 - view.x - view.width / 2) * k);
      else
        list.ScrollBy((view.y + view.height / 2 - item.y - item.height / 2) * k);
      game_.rt.Step(0);
    }
  }

  // The collider's box on screen.
  static Rect Projection(const BoxCollider& c, const Camera& cam) {
    const GameObject& o = c.gameObject();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (float dx : {-0.5f, 0.5f})
      for (float dy : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f}) {
          Vector3 local = c.center + Vector3{dx * c.size.x, dy * c.size.y, dz * c.size.z};
          Vector3 s = cam.WorldToScreenPoint(o.TransformPoint(local));
          minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
          minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
    return {minX, minY, maxX - minX, maxY - minY};
  }

  // A press at `p` reaches the collider: no UI element takes it and the ray meets it first.
  bool OnlyCollider(const BoxCollider& c, Vector2 p) {
    Engine& engine = game_.rt.engine();
    if (!engine.UiHits(p).empty()) return false;
    RaycastHit hit;
    return engine.Raycast(engine.MainCamera()->ScreenPointToRay(p), hit) && hit.collider == &c;
  }

  GameRuntime& game_;
  std::string where_;
  int checked_ = 0;
};

HeadlessOptions On(const Shape& shape) {
  HeadlessOptions options;
  options.screen = FitScreen(shape.width, shape.height, shape.insets);
  return options;
}

// The bottom banner as the smaller of the two networks draws it, over the scene.
void AddBanner(Engine& engine) {
  const Rect& safe = engine.screen().safeArea;
  ad_views::BuildBanner(engine, "Banner", {safe.width, 150}, ad_views::HouseGameAt(0), [] {});
}

}  // namespace

TEST(TouchTargets, EveryControlOfEverySceneIsAFingerWideInsideTheSafeAreaAndReachable) {
  for (const Shape& shape : kShapes)
    for (const char* scene : {"Splash", "Menu", "Liora", "Couple", "Prom"}) {
      GameRuntime game(On(shape));
      game.rt.settings().SetInt("ads", 1);  // the banner is added below, the same on every run
      game.rt.settings().SetInt("ExplainPopUp", 1);
      Engine& engine = game.rt.engine();
      engine.LoadScene(scene);
      game.rt.StepFor(2.5f);  // the menu's cards have come in
      ASSERT_EQ(engine.ActiveSceneName(), scene);
      // A saved look brings its button and delete control onto the planner.
      if (auto* liora = engine.FindComponent<Liora>()) {
        liora->CreateNewOutfit();
        game.rt.Step();
      }
      AddBanner(engine);
      game.rt.Step();
      Walk walk(game, std::string(scene) + " at " + shape.Name());
      walk.Buttons();
      walk.Colliders();
      if (std::string(scene) != "Splash") {
        EXPECT_GT(walk.checked(), 5) << scene;
      }
    }
}

// The overlays the services put over any scene: the consent question, an interstitial and the
// leaderboard.
TEST(TouchTargets, TheOverlaysOfTheServicesAreAsEasyToTap) {
  for (const Shape& shape : kShapes) {
    for (int overlay = 0; overlay < 3; ++overlay) {
      GameRuntime game(On(shape));
      game.rt.settings().SetInt("ads", 1);
      Engine& engine = game.rt.engine();
      engine.LoadScene("Menu");
      game.rt.StepFor(0.5f);
      LeaderboardScreen board(engine);
      if (overlay == 0) ad_views::BuildConsentDialog(engine, [](bool) {});
      if (overlay == 1)
        ad_views::BuildInterstitial(engine, "Interstitial", ad_views::HouseGameAt(1), [] {});
      if (overlay == 2) board.Show("Crowns", {"You: 3"});
      game.rt.Step();
      Walk walk(game, "overlay " + std::to_string(overlay) + " at " + shape.Name());
      // Only the overlay takes the pointer while it shows.
      std::vector<GameObject*> roots;
      for (GameObject* root : engine.Roots())
        if (root->GetComponent<Canvas>() && root->GetComponent<Canvas>()->blocksInput &&
            root->activeInHierarchy())
          roots.push_back(root);
      ASSERT_EQ(roots.size(), 1u);
      walk.Buttons(roots.front());
      EXPECT_GT(walk.checked(), 0);
    }
  }
}
