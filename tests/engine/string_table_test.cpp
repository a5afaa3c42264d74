// The player's language picks a string table; English stands behind every key a table lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/StringTable.h"
#include "tests/support/Headless.h"

namespace {

// Tables by path, as the assets folder would hold them.
StringTable::Reader Files(std::map<std::string, std::string> files) {
  return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

const std::map<std::string, std::string> kTables = {
    {"strings/en.json", R"({"a": "Hello", "b": "Save look", "c": "Only English"})"},
    {"strings/ru.json", R"({"a": "Привет", "b": "Сохранить"})"},
    {"strings/de.json", R"({"a": "Hallo", "b": "Look sichern"})"},
    {"strings/pt-BR.json", R"({"a": "Olá"})"},
};

TEST(StringTable, TheFirstPreferredLanguageWithATableWinsByRegionThenByLanguage) {
  const struct {
    std::vector<std::string> preferred;
    const char* language;
    const char* a;
  } cases[] = {
      {{"ru"}, "ru", "Привет"},
      {{"ru_RU.UTF-8"}, "ru", "Привет"},
      {{"de-AT"}, "de", "Hallo"},        // another region of a shipped language
      {{"pt_BR"}, "pt-BR", "Olá"},       // the region, however written
      {{"pt-PT"}, "pt-BR", "Olá"},       // the only Portuguese there is
      {{"ja", "de"}, "de", "Hallo"},     // the first with a table
      {{"ja", "ko"}, "en", "Hello"},     // none: English
      {{}, "en", "Hello"},               // no locale at all
      {{"en-GB", "ru"}, "en", "Hello"},  // English preferred over a later language
  };
  for (const auto& c : cases) {
    RecordingLog log;
    StringTable t = StringTable::Load(c.preferred, Files(kTables), log);
    EXPECT_EQ(t.language(), c.language) << testing::PrintToString(c.preferred);
    ASSERT_NE(t.Find("a"), nullptr);
    EXPECT_EQ(*t.Find("a"), c.a) << testing::PrintToString(c.preferred);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  }
}

TEST(StringTable, EachMissingKeyFallsBackToEnglishAloneAndAnUnknownKeyFindsNothing) {
  RecordingLog log;
  StringTable t = StringTable::Load({"pt-BR"}, Files(kTables), log);
  EXPECT_EQ(*t.Find("a"), "Olá");
  EXPECT_EQ(*t.Find("b"), "Save look");
  EXPECT_EQ(*t.Find("c"), "Only English");
  EXPECT_EQ(t.Find("nothing"), nullptr);
}

TEST(StringTable, AMalformedTableIsLoggedAndLeftOutAndTextsOfOtherTypesAreSkipped) {
  auto tables = kTables;
  tables["strings/ru.json"] = "{ not json";
  tables["strings/de.json"] = R"({"a": 7, "b": "Look sichern"})";
  RecordingLog log;
  StringTable ru = StringTable::Load({"ru", "fr"}, Files(tables), log);
  EXPECT_EQ(ru.language(), "en");
  EXPECT_EQ(*ru.Find("a"), "Hello");
  EXPECT_TRUE(log.Contains("strings/ru.json is not a JSON object"))
      << log.Texts(LogLevel::Error)[0];
  StringTable de = StringTable::Load({"de"}, Files(tables), log);
  EXPECT_EQ(*de.Find("a"), "Hello");
  EXPECT_EQ(*de.Find("b"), "Look sichern");
  EXPECT_TRUE(log.Contains("strings/de.json has no text for a"));
}

// A 200 KB text once made its frame run for minutes at 2.9 GB while the renderer fitted it to its
// plate; no plate holds more than a few hundred characters.
TEST(StringTable, ATextLongerThanAnyPlateHoldsIsCutWhenReadWithAWarning) {
  const std::string longEnglish(200'000, 'a');
  std::string longRussian;
  for (int i = 0; i < 3000; ++i) longRussian += "Ж";
  const std::string fits(StringTable::kMostCharacters, 'f');
  RecordingLog log;
  StringTable t = StringTable::Load(
      {"ru"},
      Files({{"strings/en.json", R"({"a": ")" + longEnglish + R"(", "f": ")" + fits + R"("})"},
             {"strings/ru.json", R"({"b": ")" + longRussian + R"("})"}}),
      log);
  ASSERT_TRUE(t.Find("a") && t.Find("b") && t.Find("f"));
  EXPECT_EQ(*t.Find("a"), longEnglish.substr(0, StringTable::kMostCharacters));
  std::string cutRussian;
  for (size_t i = 0; i < StringTable::kMostCharacters; ++i) cutRussian += "Ж";
  EXPECT_EQ(*t.Find("b"), cutRussian);  // whole characters
  EXPECT_EQ(*t.Find("f"), fits);
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
  EXPECT_TRUE(log.Contains("strings/en.json: the text of a has 200000 characters"));
  EXPECT_TRUE(log.Contains("strings/ru.json: the text of b has 3000 characters"));
}

TEST(StringTable, WithoutAnyTableAKeyedTextShowsItsKeyWithAWarning) {
  const auto empty = std::filesystem::temp_directory_path() / "string-table-no-assets";
  std::filesystem::create_directories(empty);
  HeadlessOptions options;
  options.assetsRoot = empty.string();
  HeadlessRuntime rt(options);
  EXPECT_EQ(rt.engine().Translate("menu.hint"), "menu.hint");
  EXPECT_TRUE(rt.log().Contains("strings/en.json is missing"));
  EXPECT_TRUE(rt.log().Contains("no text for menu.hint"));
  EXPECT_TRUE(rt.log().Texts(LogLevel::Error).empty());
}

// The shipped tables: every one holds only keys English has, and only texts; every placeholder
// of an English text is in each translation of it.
TEST(StringTable, TheShippedTablesShareTheEnglishKeysAndPlaceholders) {
  auto read = [](const std::string& code) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/strings/" + code + ".json");
    return nlohmann::json::parse(in);
  };
  const nlohmann::json english = read("en");
  ASSERT_GT(english.size(), 40u);
  for (const std::string& code : StringTable::Shipped()) {
    SCOPED_TRACE(code);
    const nlohmann::json table = read(code);
    for (auto& [key, text] : table.items()) {
      EXPECT_TRUE(english.contains(key)) << key;
      ASSERT_TRUE(text.is_string()) << key;
      const std::string en = english.value(key, "");
      for (size_t open = en.find('{'); open != std::string::npos; open = en.find('{', open + 1)) {
        const std::string field = en.substr(open, en.find('}', open) - open + 1);
        EXPECT_NE(text.get<std::string>().find(field), std::string::npos) << key << " " << field;
      }
    }
    // A shipped language translates every text but the sibling games' names.
    for (auto& [key, text] : english.items())
      if (!key.starts_with("games.")) {
        EXPECT_TRUE(table.contains(key)) << key;
      }
  }
}

}  // namespace

namespace {
// Scene data holds keys: every text of the shipped scenes is a key English has, or a figure the
// code keeps up to date.
TEST(StringTable, TheShippedScenesHoldKeysNotWords) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/strings/en.json");
  const nlohmann::json english = nlohmann::json::parse(in);
  int keys = 0;
  const std::function<void(const nlohmann::json&, const std::string&)> walk =
      [&](const nlohmann::json& o, const std::string& where) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
          if (c.value("type", "") != "Text") continue;
          const std::string text = c.value("text", "");
          if (c.contains("key")) {
            ++keys;
            EXPECT_TRUE(english.contains(c["key"].get<std::string>())) << where;
          }
          EXPECT_TRUE(std::all_of(text.begin(), text.end(), ::isdigit)) << where << ": " << text;
        }
        for (const auto& child : o.value("children", nlohmann::json::array()))
          walk(child, where + "/" + child.value("name", ""));
      };
  for (const char* scene : {"Splash", "Menu", "Liora", "Couple", "Prom"}) {
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/assets/scenes/" + scene + ".json");
    const nlohmann::json json = nlohmann::json::parse(file);
    for (const auto& root : json["objects"])
      walk(root, std::string(scene) + ":" + root.value("name", ""));
  }
  EXPECT_GT(keys, 80);
}
}  // namespace
