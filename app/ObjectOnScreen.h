#pragma once
// Where an object of the running scene is drawn, for a host that plays the game with real
// input (the browser's pages): the same objects a script's `@Path` points name.

#include <optional>
#include <string>
#include <string_view>

class Engine;

// In pixels of the logical screen, origin at the top-left corner (as a page counts them).
struct ScreenBox {
  float left = 0, top = 0, right = 0, bottom = 0;  // what it shows; its position if nothing
  float centreX = 0, centreY = 0;                  // its position, where a script's tap lands
  int screenWidth = 0, screenHeight = 0;           // the logical screen's size
  std::string text;                                // what its text shows, if it has one
  std::string sprite;                              // the asset path of the picture it shows, if any
};

// Empty when no active object has that path (or no camera shows the scene).
std::optional<ScreenBox> ObjectOnScreen(const Engine& engine, std::string_view path);
