#pragma once
// Scene files, templates and the build list are JSON.
//
// Scene file:
//   { "objects": [ OBJECT, ... ] }
// Template file (assets/templates/NAME.json):
//   { "object": OBJECT }
// OBJECT:
//   { "name": "Doll", "active": true,
//     "position": [x, y, z], "scale": [x, y, z], "rotation": [x, y, z] (degrees), "size": [w, h],
//     "persistent": false,                  (kept across scene loads)
//     "components": [ COMPONENT, ... ], "children": [ OBJECT, ... ] }
// COMPONENT:
//   { "type": "Liora", FIELD: VALUE, ... }
//   Field values by kind: numbers, booleans, strings; vectors as [x, y, z]; colours as
//   [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa"; sprites as asset paths ("art/x.svg"); sprite
//   lists as arrays of paths; references as object paths from the scene's top level
//   ("Canvas/Doll/Hair"; a component reference takes the component of the field's type on that
//   object), reference lists as arrays of paths, null for none.
//   Button: "onClick": [ { "target": "Canvas/Battle", "method": "SubmitBtn",
//                          "component": "FindCompetitor" (optional), "arg": 3 | "text" } ]
//   Animator: "states": [ { "name": "Judge", "duration": 2, "loop": true, "next": "",
//                 "tracks": [ { "property": "position|scale|rotation|alpha",
//                               "keys": [ [time, x, y, z], ... ] } ],
//                 "events": [ { "time": 0.5, "method": "PlayShutterSound",
//                               "target": "Battle" (optional, default: own object) } ] } ],
//             "transitions": [ { "trigger": "FadeOut", "state": "FadeOut" } ],
//             "defaultState": "Idle"
// Build list (assets/build.json):
//   { "scenes": [ { "name": "Splash", "file": "scenes/x.json", "needs": ["Camera", ...] } ] }
//   "needs" (optional): component types the scene must hold to be switched to.
//
// Loading is two-phase: every object and component is built first, then fields and references
// are set, so references may point forward. Anything malformed or inconsistent (bad JSON, an
// unknown component type or field, a wrong value kind, a path that names no object, a binding
// to an operation the target lacks) is reported as a log error naming the file, the object and
// the field, and loading goes on without that value; a scene with any such error is then not
// switched to (the engine keeps the current one).

#include <optional>
#include <string>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace scene_loader {

// Builds the objects of a scene file's text under no parent, beside whatever is loaded (a
// reference reaches objects of earlier scenes only when they are kept across loads). Returns the
// new roots and how many loading errors were logged; `source` names the file in error lines.
// Components are not yet created (OnCreate is the engine's). Text that is not a scene at all
// (bad JSON, no "objects" array) builds nothing and returns nullopt with the reason in `error`.
struct BuiltScene {
  std::vector<GameObject*> roots;
  int errors = 0;
};
std::optional<BuiltScene> BuildScene(Engine& engine, const std::string& text,
                                     const std::string& source, std::string* error);
// Builds a template's object tree (inactive, not part of any scene).
GameObject* BuildTemplate(Engine& engine, const std::string& text, const std::string& source);
// Reads assets/build.json.
std::vector<BuildEntry> ReadBuildList(const std::string& text, const std::string& source,
                                      ILog& log);
// Every string of a scene file's text that names an asset ending in one of `ends` (".svg"),
// each once, in the order they come.
std::vector<std::string> AssetPaths(const std::string& text,
                                    std::initializer_list<std::string_view> ends);

// What fills the screen from a scene's first frame (its background): the sprite of each object
// that is active (under active parents) and has an Anchor that covers the screen, with the
// object's size (0 x 0 when it has none: the sprite's own size applies). Text that is not a
// scene gives none; loading it reports why.
struct CoveringArt {
  std::string path;
  Vector2 size;
};
std::vector<CoveringArt> FindCoveringArt(const std::string& text);

// The sprites of the objects a scene file has active (under active parents): what its first
// frame can show, before its start steps build more. Text that is not a scene gives none.
std::vector<std::string> ShownArt(const std::string& text);

}  // namespace scene_loader
