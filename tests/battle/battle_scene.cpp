/*
 * Builds the JSON text of a test scene, plus a temporary folder of placeholder sprites that the
 * scene's paths name. One table of categories per wardrobe drives both: it yields the wardrobe's
 * fields, the doll's child renderers, the item lists and the files on disk, so they agree by
 * construction. Components refer to other objects by slash-separated paths, which have to match
 * the names and nesting put together in the scene builder.
 */
#include "battle_scene.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Derives each renderer field by suffix, so "hair" gives "hairRenderer". Categories whose field
// ends otherwise have to be added separately.
std::vector<WardrobeCategory> Girl(std::initializer_list<std::pair<const char*, int>> sets) {
  std::vector<WardrobeCategory> out;
  for (auto [name, sprites] : sets) out.push_back({name, sprites, std::string(name) + "Renderer"});
  return out;
}

// The defaults are explicit empty arrays because a default-constructed json value is null, which
// would be written as null instead of an empty list.
json Object(const std::string& name, json components = json::array(), json children = json::array(),
            bool active = true) {
  return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Paths run from 0 to count - 1, so ("nec", 3) ends at art/test/nec/2.svg. GeneratedAssets writes
// files by the same pattern, so change both together.
json SpriteSet(const std::string& category, int count) {
  json set = json::array();
  for (int i = 0; i < count; ++i)
    set.push_back("art/test/" + category + "/" + std::to_string(i) + ".svg");
  return set;
}

// Returns the wardrobe component and, through the two reference parameters, appends the matching
// doll children and list objects. Any kind but Single is typed "Couple", so the caller has to rule
// out None first.
json WardrobeComponent(DollKind kind, json& dollChildren, json& lists) {
  json wardrobe = {{"type", kind == DollKind::Single ? "Liora" : "Couple"},
                   {"ParticleClick", "ParticleClick"},
                   {"itemTemplate", "Templates/Item"},
                   {"animationLayer", "Canvas/Layer"}};
  for (const auto& category : CategoriesOf(kind)) {
    wardrobe[category.name] = SpriteSet(category.name, category.sprites);
    // Each renderer starts on sprite 0 of its category, the same picture as index 0 of the set
    // above.
    dollChildren.push_back(Object(
        category.name,
        json::array({{{"type", "SpriteRenderer"}, {"sprite", SpriteSet(category.name, 1)[0]}}})));
    wardrobe[category.rendererField] = "Doll/" + category.name;
    lists.push_back(Object(category.name, json::array({{{"type", "LayoutGroup"}}})));
    // For "hair" this sets hairContentParent to Canvas/Lists/hair. The path resolves only because
    // the scene builder hangs the collected lists under Canvas/Lists.
    wardrobe[category.name + "ContentParent"] = "Canvas/Lists/" + category.name;
  }
  return wardrobe;
}

// The states are stored in the order given; transitions stay empty unless a state is to be reached
// by a trigger.
json Animated(const std::string& name, bool active, json states, json transitions = json::array()) {
  return Object(
      name, json::array({{{"type", "Animator"}, {"states", states}, {"transitions", transitions}}}),
      json::array(), active);
}

json Hidden(const std::string& name) {
  return Object(name, json::array(), json::array(), false);
}

json Source(const std::string& name) {
  return Object(name,
                json::array({{{"type", "AudioSource"}, {"clip", "sounds/" + name + ".wav"}}}));
}

}  // namespace

// The tables are function-local statics, so returned references stay valid between calls. None
// gets an empty table, which makes loops over it do nothing.
const std::vector<WardrobeCategory>& CategoriesOf(DollKind kind) {
  // Sizes are part of what the tests expect: hair with 5 sprites is drawn as "1..4" and gets 4
  // list buttons, ear with 9 is drawn as "0..8". Resizing a set changes those numbers.
  static const std::vector<WardrobeCategory> single = Girl({{"hair", 5},
                                                            {"clips", 3},
                                                            {"crown", 4},
                                                            {"dress", 6},
                                                            {"top", 3},
                                                            {"skirt", 3},
                                                            {"ear", 9},
                                                            {"fire", 7},
                                                            {"jacket", 3},
                                                            {"jacketUnder", 3},
                                                            {"nec", 3},
                                                            {"shoes", 8},
                                                            {"skin", 3},
                                                            {"vest", 3},
                                                            {"bg", 3}});
  static const std::vector<WardrobeCategory> couple = [] {
    auto out = Girl(
        {{"hair", 5}, {"crown", 4}, {"dress", 6}, {"ear", 8}, {"nec", 3}, {"shoes", 7}, {"bg", 3}});
    // These fields end in "Place", as in "hairMPlace", so they can't go through Girl, which would
    // append "Renderer".
    for (auto [name, sprites] : std::initializer_list<std::pair<const char*, int>>{{"hairM", 9},
                                                                                   {"topM", 10},
                                                                                   {"pantsM", 11},
                                                                                   {"shoesM", 13},
                                                                                   {"beltM", 3},
                                                                                   {"tieM", 3},
                                                                                   {"vestM", 3},
                                                                                   {"jacketM", 12}})
      out.push_back({name, sprites, std::string(name) + "Place"});
    return out;
  }();
  static const std::vector<WardrobeCategory> none;
  switch (kind) {
    case DollKind::Single:
      return single;
    case DollKind::Couple:
      return couple;
    case DollKind::None:
      break;
  }
  return none;
}

std::string BattleSceneJson(const BattleSceneOptions& options) {
  json dollChildren = json::array();
  json lists = json::array();
  json dollComponents = json::array();
  // This has to run before the Doll and Canvas objects are assembled below: they take copies of
  // dollChildren and lists, so anything appended later would not reach the scene.
  if (options.doll != DollKind::None)
    dollComponents.push_back(WardrobeComponent(options.doll, dollChildren, lists));

  json battle = {{"type", "FindCompetitor"},
                 {"Doll", "Doll"},
                 {"RateAnimation", "Canvas/RateAnimation"},
                 {"TryAgainBtn", "Canvas/TryAgainBtn"},
                 {"WinPopUp", "Canvas/WinPopUp"},
                 {"NoInternetPopUp", "Canvas/NoInternetPopUp"},
                 {"WinnetTextRight", "Canvas/WinnetTextRight"},
                 {"WinnerTextLeft", "Canvas/WinnerTextLeft"},
                 {"GeneratedNum", "Canvas/GeneratedNum"},
                 {"VSbg", "Canvas/VSbg"},
                 {"backBtn", "Canvas/BackBtn"},
                 {"particleSystemWinner", "WinnerParticles"},
                 {"animationName", "Judge"},
                 {"animationNameBack", "JudgeBack"},
                 {"numberText1", "Canvas/GeneratedNum/Number1"},
                 {"numberText2", "Canvas/GeneratedNum/Number2"},
                 {"submitButton", "Canvas/Submit"}};
  if (options.doll == DollKind::Single) battle["lioraScript"] = "Doll";
  if (options.doll == DollKind::Couple) battle["coupleScript"] = "Doll";
  // When no list is given the key is left out altogether. A list that is given but empty is still
  // written, as an empty array.
  if (options.singleDollScenes) battle["singleDollScenes"] = *options.singleDollScenes;
  if (options.coupleScenes) battle["coupleScenes"] = *options.coupleScenes;

  // Both numbers start at "0", the text a battle without a player's score is expected to keep
  // showing.
  json text = json::array({{{"type", "Text"}, {"text", "0"}}});
  // Active flags here are the state before a submit: BackBtn is visible, while the judging, result
  // and face-off objects are hidden, so tests can notice each one appear. Judge loops because its
  // 1 s is shorter than the judging delay, which is drawn from 1.1 to 3.1 s.
  json canvasChildren = json::array({
      Object("Lists", json::array(), lists),
      Object("Layer"),
      Object("Crowns", json::array({{{"type", "Text"}}})),
      Object("Tally", json::array({{{"type", "Text"}, {"text", "0"}}})),
      Animated("RateAnimation", false,
               json::array({{{"name", "Judge"}, {"duration", 1}, {"loop", true}},
                            {{"name", "JudgeBack"}, {"duration", 1}}})),
      Hidden("TryAgainBtn"),
      Hidden("WinPopUp"),
      Animated("NoInternetPopUp", false,
               json::array({{{"name", "Shown"}, {"duration", 1}},
                            {{"name", "FadeOut"}, {"duration", 0.4}}}),
               json::array({{{"trigger", "FadeOut"}, {"state", "FadeOut"}}})),
      Hidden("WinnetTextRight"),
      Hidden("WinnerTextLeft"),
      Object("GeneratedNum", json::array(),
             json::array({Object("Number1", text), Object("Number2", text)}), false),
      Hidden("VSbg"),
      Object("BackBtn"),
      Object("Submit", json::array({{{"type", "Button"}}})),
  });

  json audio = {{"type", "AudioManager"}};
  json sources = json::array();
  // One name produces the field, the path and the child object: "win" gives winSource, Audio/win
  // and a source named win.
  for (const char* name : {"music", "click", "battle", "win", "fail", "shutter"}) {
    audio[std::string(name) + "Source"] = std::string("Audio/") + name;
    sources.push_back(Source(name));
  }

  // The names at this level are the first segments of the paths used above, so renaming Canvas,
  // Doll or Audio means changing those paths too.
  json objects = json::array({
      Object("Canvas", json::array({{{"type", "Canvas"}}}), canvasChildren),
      Object("Doll", dollComponents, dollChildren),
      // Hidden holder: the template itself is active, so its copies in the lists are too.
      Object(
          "Templates", json::array(),
          json::array({Object("Item", json::array({{{"type", "Button"}}}),
                              json::array({Object("Image", json::array({{{"type", "Image"}}}))}))}),
          false),
      Object("ParticleClick", json::array({{{"type", "ParticleSystem"}}})),
      Object("WinnerParticles", json::array({{{"type", "ParticleSystem"}}})),
      Object("Counter", json::array({{{"type", "crownCount"},
                                      {"crownText", "Canvas/Crowns"},
                                      {"rateAmountText", "Canvas/Tally"},
                                      {"currentCrowns", options.configuredCrowns}}})),
      Object("Audio", json::array({audio}), sources),
      Object("Rate", json::array({{{"type", "RateGame"}, {"ratePopup", "Rate/Popup"}}}),
             json::array({Animated("Popup", false, json::array({{{"name", "Shown"}}}))})),
      Object("Battle", json::array({battle})),
  });
  if (options.withAdService)
    objects.push_back(Object("Ads", json::array({{{"type", "AdService"}}})));
  return json{{"objects", objects}}.dump(2);
}

namespace {
// Removes the generated assets when the test run ends.
struct GeneratedAssets {
  std::filesystem::path root;
  GeneratedAssets() {
    // The process id keeps test processes running at the same time in separate folders, so one
    // can't delete another's files on exit.
    root = std::filesystem::temp_directory_path() / ("battle-assets-" + std::to_string(::getpid()));
    // Categories found in both wardrobes share a folder, which ends up with the larger set: shoes
    // has 8 sprites for Single and 7 for Couple, so the second pass rewrites 0 to 6 and leaves
    // 7.svg in place.
    for (DollKind kind : {DollKind::Single, DollKind::Couple})
      for (const auto& category : CategoriesOf(kind)) {
        const auto folder = root / "art" / "test" / category.name;
        std::filesystem::create_directories(folder);
        for (int i = 0; i < category.sprites; ++i)
          std::ofstream(folder / (std::to_string(i) + ".svg"))
              << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"></svg>)";
      }
  }
  ~GeneratedAssets() {
    // The error_code overload reports failure without a filesystem exception, which would end the
    // program if it escaped a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};
}  // namespace

const std::string& BattleAssetsRoot() {
  // The first call creates the files and later calls reuse them. As a static, the object lives
  // until normal program exit, when its destructor deletes the folder; a local one would delete it
  // on return.
  static const GeneratedAssets assets;
  static const std::string root = assets.root.string();
  return root;
}
