// The click burst of every change plays on the part of this scene's doll that changed.

#include <gtest/gtest.h>

#include "GameRuntime.h"
#include "Scripts/Liora.h"

namespace {

// Compares x and y only, so depth plays no part; a point exactly on an edge counts as inside.
bool Inside(const Bounds& b, Vector3 p) {
  return p.x >= b.center.x - b.extents.x && p.x <= b.center.x + b.extents.x &&
         p.y >= b.center.y - b.extents.y && p.y <= b.center.y + b.extents.y;
}

TEST(BurstSpots, TheBurstsWithoutAListPlayWhereTheItemLandsInBothSingleDollScenes) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  for (const char* scene : {"Liora", "Prom"}) {
    SCOPED_TRACE(scene);
    game.rt.engine().LoadScene(scene);
    game.rt.StepFor(1.0f);
    // Looked up again on each pass, because the doll belongs to the scene just loaded.
    Liora& doll = *game.rt.engine().Find("Canvas/Stage/Doll")->GetComponent<Liora>();
    // Reads the position at each call, so every check sees where the latest change left the burst.
    const auto burstAt = [&] { return doll.ParticleClick->gameObject().position(); };
    const auto upperHalf = [](const Bounds& b) {
      // Centre y 10 with extent 4 spans 6 to 14; this gives centre 12 with extent 2, spanning 10
      // to 14.
      return Bounds{{b.center.x, b.center.y + b.extents.y / 2, 0},
                    {b.extents.x, b.extents.y / 2, b.extents.z}};
    };

    // No frame is stepped between a change and its check, so the burst must be in place when
    // Change returns.
    doll.Change(Liora::Part::Jacket, 1);
    EXPECT_TRUE(Inside(doll.category(Liora::Part::Jacket).renderer->bounds(), burstAt()))
        << "jacket";
    doll.Change(Liora::Part::JacketUnder, 1);
    EXPECT_TRUE(Inside(doll.category(Liora::Part::JacketUnder).renderer->bounds(), burstAt()))
        << "under-jacket";
    // A skin item lands at the face.
    doll.Change(Liora::Part::Skin, 1);
    EXPECT_TRUE(Inside(upperHalf(doll.category(Liora::Part::Skin).renderer->bounds()), burstAt()))
        << "skin";
    EXPECT_TRUE(Inside(doll.category(Liora::Part::Hair).renderer->bounds(), burstAt())) << "skin";
    doll.CreateNewOutfit();
    doll.ApplyOutfit(0);
    EXPECT_TRUE(Inside(upperHalf(doll.category(Liora::Part::Skin).renderer->bounds()), burstAt()))
        << "a saved look";
  }
}

}  // namespace
