/*
 * Turns JSON text into game objects, and reads build lists and art paths out of such text. Builder
 * works in two passes: BuildObject creates the whole tree and queues each component with a pointer
 * to its JSON, then ResolveAll fills in fields, bindings and animations, so a reference can name
 * an object that appears later in the file. SetScope must run between the two because path lookup
 * walks those roots, and the parsed document must outlive both passes. Mistakes inside a scene are
 * logged and skipped rather than ending the load. The art functions at the end work on the text
 * alone and create no objects.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/EngineImpl.h"
#include "platform/Animation.h"
#include "platform/Reflection.h"

using nlohmann::json;

namespace scene_loader {
namespace {

// A JSON number that is a whole number within int64_t (2 and 2.0 alike); none for anything
// else, among them whole numbers too large to convert.
std::optional<int64_t> WholeNumber(const json& v) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t maximum must be refused before the cast.
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(n);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (!v.is_number()) return std::nullopt;
  // Handles numbers written with a fraction or exponent: 2.0 gives 2, while 2.5 fails the floor
  // test and 1e30 the range test.
  const double d = v.get<double>();
  // 2^63 is exact as a double; every whole double below it and from -2^63 up converts.
  if (std::floor(d) != d || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
  return static_cast<int64_t>(d);
}

// A component that exists but has no fields set yet. data points into the parsed document and
// object is kept for the paths in error messages.
struct PendingComponent {
  Component* component;
  const json* data;
  GameObject* object;
};

// Holds the state of one load. Use it in the order BuildObject for each root, SetScope,
// ResolveAll, then errors.
class Builder {
 public:
  Builder(Engine& engine, const std::string& source) : engine_(engine), source_(source) {}

  // Creates the object, its components and then its children by recursion. Returns null only when
  // the entry is not a JSON object; other mistakes are reported and the object is kept with what
  // could be read.
  GameObject* BuildObject(const json& j, GameObject* parent) {
    if (!j.is_object()) {
      Error(parent ? parent->Path() : "(top level)", "", "an object entry is not a JSON object");
      return nullptr;
    }
    // Runs before the path exists, so a name of the wrong type gives a warning and the object is
    // called "Object".
    std::string name = Optional(j, "name", std::string("Object"));
    GameObject* o = engine_.CreateObject(name, parent);
    if (auto v = Vec3(j, "position", o)) o->SetLocalPosition(*v);
    if (auto v = Vec3(j, "scale", o)) o->SetLocalScale(*v);
    if (auto v = Vec3(j, "rotation", o)) {
      // Angles are given as [x, y, z], but quaternion products depend on order, so changing z, x,
      // y here would turn objects in existing scenes differently.
      Quaternion q = Quaternion::AngleAxis(v->z, {0, 0, 1}) *
                     Quaternion::AngleAxis(v->x, {1, 0, 0}) *
                     Quaternion::AngleAxis(v->y, {0, 1, 0});
      o->SetLocalRotation(q);
    }
    // j is const, and operator[] on a const JSON object must not be given a missing key; hence the
    // contains test before each access.
    if (j.contains("size")) {
      const json& s = j["size"];
      if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
        o->SetSize({s[0].get<float>(), s[1].get<float>()});
      else
        Error(o->Path(), "size", "expected [width, height]");
    }
    if (j.contains("alpha") && j["alpha"].is_number()) o->SetAlpha(j["alpha"].get<float>());
    if (Optional(j, "persistent", false)) engine_.KeepAcrossLoads(o);
    if (j.contains("components")) {
      if (!j["components"].is_array()) {
        Error(o->Path(), "components", "expected an array");
      } else {
        // The loop variable has to be a reference into the document, because AddComponent stores
        // its address for the second pass.
        for (const json& c : j["components"]) AddComponent(*o, c);
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array())
        Error(o->Path(), "children", "expected an array");
      else
        for (const json& child : j["children"]) BuildObject(child, o);
    }
    // Set last so the subtree is built under an active parent and hidden as a whole.
    if (j.contains("active") && j["active"].is_boolean()) o->SetActive(j["active"].get<bool>());
    return o;
  }

  // Needs every object to exist and the scope to be set, or paths would not be found.
  void ResolveAll() {
    for (auto& p : pending_) Resolve(p);
  }

  void SetScope(std::vector<GameObject*> roots) { roots_ = std::move(roots); }
  int errors() const { return errors_; }

 private:
  // Only creates and queues the component. Its fields wait for Resolve, when the objects they may
  // refer to exist.
  void AddComponent(GameObject& o, const json& c) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(o.Path(), "components", "a component without a \"type\" name");
      return;
    }
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // A registered type without a create function is reported just like an unknown name.
    if (!info || !info->create) {
      Error(o.Path(), type, "unknown component type '" + type + "'");
      return;
    }
    Component* component = o.AddComponent(*info);
    pending_.push_back({component, &c, &o});
  }

  // Resolves a path from the roots of this load. "Menu/Panel/Title" looks for a root named "Menu"
  // and asks it for "Panel/Title"; "Menu" alone gives the root itself. An empty path gives null.
  GameObject* Lookup(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots_) {
      // Several roots may share a name. If the rest of the path is not under the first, the loop
      // goes on to the next.
      if (r->name() != first || !r->IsAlive()) continue;
      if (slash == std::string::npos) return r;
      if (GameObject* o = r->Find(path.substr(slash + 1))) return o;
    }
    // Objects kept from earlier scenes can be named too; the rest of the scene being replaced
    // cannot, as it ends before this one starts.
    GameObject* kept = engine_.Find(path);
    // The engine-wide search may hit an object of the scene being replaced, so only a persistent
    // one is accepted.
    return kept && kept->persistent() ? kept : nullptr;
  }

  // Goes through the component's JSON keys, sending the structured ones to their own readers and
  // the others through the type's field table. The JSON library iterates object keys in sorted
  // order, so fields are not set in the order written in the file.
  void Resolve(const PendingComponent& p) {
    Component& c = *p.component;
    const TypeInfo& type = c.type();
    const std::string where = p.object->Path();
    for (auto& [key, value] : p.data->items()) {
      if (key == "type") continue;
      // The key is special only on a Button; on another component "onClick" is looked up as an
      // ordinary field.
      if (key == "onClick" && dynamic_cast<Button*>(&c)) {
        Bindings(static_cast<Button&>(c), value, where);
        continue;
      }
      if (auto* a = dynamic_cast<Animator*>(&c); a && (key == "states" || key == "transitions")) {
        AnimatorData(*a, key, value, where);
        continue;
      }
      const FieldInfo* f = type.FindField(key);
      if (!f) {
        Error(where, type.name + "." + key, "no such field");
        continue;
      }
      SetField(c, *f, value, where, type.name + "." + key);
    }
  }

  // Checks the JSON type against the field's kind before converting, since a mismatched get would
  // throw. A wrong value is reported and a plain field keeps what it had; reference fields are
  // cleared first and end up empty.
  void SetField(Component& c, const FieldInfo& f, const json& v, const std::string& where,
                const std::string& field) {
    auto bad = [&](const char* expected) {
      Error(where, field, std::string("expected ") + expected);
    };
    switch (f.kind) {
      case FieldKind::Int:
        if (const std::optional<int64_t> whole = WholeNumber(v))
          f.set(c, *whole);
        else
          bad("an integer");
        break;
      case FieldKind::Float:
        if (v.is_number())
          f.set(c, v.get<double>());
        else
          bad("a number");
        break;
      case FieldKind::Bool:
        if (v.is_boolean())
          f.set(c, v.get<bool>());
        else
          bad("true or false");
        break;
      case FieldKind::String:
        if (v.is_string())
          f.set(c, v.get<std::string>());
        else
          bad("a string");
        break;
      case FieldKind::Vector3: {
        // Two numbers are enough: [3, 4] becomes (3, 4, 0).
        if (v.is_array() && (v.size() == 2 || v.size() == 3) && AllNumbers(v))
          f.set(c, Vector3{v[0].get<float>(), v[1].get<float>(),
                           v.size() == 3 ? v[2].get<float>() : 0});
        else
          bad("[x, y, z]");
        break;
      }
      case FieldKind::Color: {
        if (auto col = ParseColor(v))
          f.set(c, *col);
        else
          bad("a colour [r, g, b, a] or \"#rrggbb\"");
        break;
      }
      case FieldKind::Sprite:
        if (v.is_null())
          f.set(c, Sprite{});
        else if (v.is_string())
          f.set(c, engine_.LoadSprite(v.get<std::string>()));
        else
          bad("a sprite path");
        break;
      case FieldKind::SpriteList: {
        if (!v.is_array()) {
          bad("an array of sprite paths");
          break;
        }
        std::vector<Sprite> sprites;
        // An entry that is not a string becomes an empty sprite, so later entries keep their
        // index.
        for (const json& s : v)
          sprites.push_back(s.is_string() ? engine_.LoadSprite(s.get<std::string>()) : Sprite{});
        f.set(c, sprites);
        break;
      }
      case FieldKind::StringList: {
        if (!v.is_array()) {
          bad("an array of strings");
          break;
        }
        std::vector<std::string> items;
        // Other JSON values are kept as their JSON text, so 3 becomes "3" and true becomes "true".
        for (const json& s : v) items.push_back(s.is_string() ? s.get<std::string>() : s.dump());
        f.set(c, items);
        break;
      }
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        // Cleared before any check, so null, a wrong type and an unknown path all leave the
        // reference empty instead of keeping a default.
        f.clear(c);
        if (v.is_null()) break;
        if (!v.is_string()) {
          bad("an object path");
          break;
        }
        if (EngineObject* t = Target(f, v.get<std::string>(), where, field)) f.assign(c, t);
        break;
      case FieldKind::ObjectRefList:
      case FieldKind::ComponentRefList:
        // assign appends to a list field, so the old entries have to go first.
        f.clear(c);
        if (!v.is_array()) {
          bad("an array of object paths");
          break;
        }
        for (const json& item : v) {
          if (item.is_null()) {
            f.assign(c, nullptr);  // an empty entry keeps its place in the list
            continue;
          }
          if (!item.is_string()) {
            bad("an object path");
            f.assign(c, nullptr);
            continue;
          }
          // Target may give null, which is still assigned: ["A", "missing", "B"] yields three
          // entries with the middle one empty.
          f.assign(c, Target(f, item.get<std::string>(), where, field));
        }
        break;
    }
  }

  // Finds the object by path, then lets the field's pick choose the part of it that fits the
  // field. Both kinds of failure are reported here, so callers only handle null.
  EngineObject* Target(const FieldInfo& f, const std::string& path, const std::string& where,
                       const std::string& field) {
    GameObject* o = Lookup(path);
    if (!o) {
      Error(where, field, "no object at path '" + path + "'");
      return nullptr;
    }
    EngineObject* t = f.pick(*o);
    if (!t) Error(where, field, "object '" + path + "' has no component of the field's type");
    return t;
  }

  // Turns each entry into a call on onClick, checking target, method and argument at load time. A
  // bad entry is reported and skipped, and the remaining ones are still added.
  void Bindings(Button& button, const json& list, const std::string& where) {
    if (!list.is_array()) {
      Error(where, "Button.onClick", "expected an array of bindings");
      return;
    }
    for (const json& b : list) {
      if (!b.is_object() || !b.contains("method") || !b["method"].is_string()) {
        Error(where, "Button.onClick", "a binding needs a \"method\"");
        continue;
      }
      std::string method = b["method"].get<std::string>();
      // Without a "target" string the binding acts on the button's own object.
      GameObject* target = b.contains("target") && b["target"].is_string()
                               ? Lookup(b["target"].get<std::string>())
                               : &button.gameObject();
      if (!target) {
        Error(where, "Button.onClick",
              "no object at path '" + Optional(b, "target", std::string()) + "'");
        continue;
      }
      std::string wanted = Optional(b, "component", std::string());
      Component* found = nullptr;
      const MethodInfo* info = nullptr;
      // Components are tried in their order on the object, and the first with a matching method
      // wins. A "component" name narrows this to one type, which settles the case where two
      // components offer the same method.
      for (auto& c : target->components()) {
        if (!wanted.empty() && c->type().name != wanted) continue;
        if ((info = c->type().FindMethod(method))) {
          found = c.get();
          break;
        }
      }
      if (!found) {
        Error(where, "Button.onClick",
              "'" + target->Path() + "' has no operation '" + method + "'" +
                  (wanted.empty() ? "" : " on " + wanted));
        continue;
      }
      Arg arg;
      if (b.contains("arg")) {
        const json& a = b["arg"];
        // The method's declared kind decides how a whole number is wrapped: 5 becomes an Int64
        // argument if the method takes one, otherwise an Int.
        if (a.is_number_integer())
          arg = info->argKind == ArgKind::Int64 ? Arg::Int64(a.get<int64_t>())
                                                : Arg::Int(a.get<int64_t>());
        else if (a.is_string())
          arg = Arg::String(a.get<std::string>());
      }
      // Compared even when "arg" is absent, so a method that needs a value is refused here rather
      // than at the click.
      if (arg.kind != info->argKind &&
          !(arg.kind == ArgKind::Int && info->argKind == ArgKind::Int64)) {
        Error(where, "Button.onClick", "operation '" + method + "' takes a different argument");
        continue;
      }
      arg.kind = info->argKind;
      button.onClick.push_back({Ref<Component>(found), method, arg});
    }
  }

  // Called only with "states" or "transitions". Both append to the animator's lists, and entries
  // that are not JSON objects are skipped.
  void AnimatorData(Animator& a, const std::string& key, const json& v, const std::string& where) {
    if (!v.is_array()) {
      Error(where, "Animator." + key, "expected an array");
      return;
    }
    // A transition is a pair of names; whether its state exists is not checked here, as the states
    // may not have been read yet ("states" does sort before "transitions").
    if (key == "transitions") {
      for (const json& t : v)
        if (t.is_object())
          a.transitions.push_back(
              {Optional(t, "trigger", std::string()), Optional(t, "state", std::string())});
      return;
    }
    for (const json& s : v) {
      if (!s.is_object()) continue;
      Animator::State state;
      state.name = Optional(s, "name", std::string());
      // A state without a duration lasts 1, does not loop and has an empty next.
      state.duration = Optional(s, "duration", 1.0f);
      state.loop = Optional(s, "loop", false);
      state.next = Optional(s, "next", std::string());
      if (s.contains("tracks") && s["tracks"].is_array()) {
        for (const json& t : s["tracks"]) {
          Animator::Track track;
          std::string property = Optional(t, "property", std::string("position"));
          if (property == "position")
            track.property = Animator::Property::Position;
          else if (property == "scale")
            track.property = Animator::Property::Scale;
          else if (property == "rotation")
            track.property = Animator::Property::Rotation;
          else if (property == "alpha")
            track.property = Animator::Property::Alpha;
          else {
            Error(where, "Animator.states", "unknown track property '" + property + "'");
            // Drops only this track; the state and its other tracks are still built.
            continue;
          }
          if (t.contains("keys") && t["keys"].is_array())
            for (const json& k : t["keys"]) {
              // A key is [time, x, y, z] with y and z optional. [0.5, 2] gives time 0.5 and value
              // (2, 0, 0), enough for a property with one number such as alpha; a shorter or
              // non-numeric key is skipped.
              if (!k.is_array() || k.size() < 2 || !AllNumbers(k)) continue;
              Animator::Key key;
              key.time = k[0].get<float>();
              key.value = {k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 0,
                           k.size() > 3 ? k[3].get<float>() : 0};
              track.keys.push_back(key);
            }
          state.tracks.push_back(std::move(track));
        }
      }
      if (s.contains("events") && s["events"].is_array())
        for (const json& e : s["events"])
          if (e.is_object())
            state.events.push_back({Optional(e, "time", 0.0f), Optional(e, "method", std::string()),
                                    Optional(e, "target", std::string())});
      a.states.push_back(std::move(state));
    }
  }

  // True for an empty array as well, so callers check the size themselves.
  static bool AllNumbers(const json& a) {
    for (const json& x : a)
      if (!x.is_number()) return false;
    return true;
  }

  // Takes three or four numbers as they are, or "#rrggbb" and "#rrggbbaa". "#ff8000" gives 255/255
  // = 1, 128/255 = about 0.502 and 0, with alpha 1 because it is absent.
  static std::optional<Color> ParseColor(const json& v) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4) && AllNumbers(v))
      return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                   v.size() == 4 ? v[3].get<float>() : 1.0f};
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      // Only 7 or 9 characters pass, which also makes the s[0] access below and the fixed hex
      // offsets valid.
      if (s.size() != 7 && s.size() != 9) return std::nullopt;
      if (s[0] != '#') return std::nullopt;
      auto hex = [&](size_t at) {
        return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
      };
      return Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    return std::nullopt;
  }

  // A missing key gives none silently, leaving the object's value untouched; a malformed one is
  // reported as well. As for fields, [x, y] gets z = 0.
  std::optional<Vector3> Vec3(const json& j, const char* key, GameObject* o) {
    if (!j.contains(key)) return std::nullopt;
    const json& v = j[key];
    if (v.is_array() && (v.size() == 2 || v.size() == 3) && AllNumbers(v))
      return Vector3{v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0};
    Error(o->Path(), key, "expected [x, y, z]");
    return std::nullopt;
  }

  // An optional field of the wrong JSON type keeps its default, with a warning: a scene file
  // from outside must never end the game.
  template <class T>
  T Optional(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    // null counts as absent, so it gives the default without a warning.
    if (it == j.end() || it->is_null()) return fallback;
    bool fits;
    // bool has to be tested first because it is an arithmetic type too and would otherwise accept
    // numbers.
    if constexpr (std::is_same_v<T, bool>)
      fits = it->is_boolean();
    else if constexpr (std::is_arithmetic_v<T>)
      fits = it->is_number();
    else
      fits = it->is_string();
    // The word template is required because get is a member template of a type that depends on T.
    if (fits) return it->template get<T>();
    engine_.log().Warning("Scene file " + source_ + ": field " + key + " has the wrong type (" +
                          it->type_name() + "); using its default");
    return fallback;
  }

  // Logs one line and counts it. Loading continues, and BuildScene hands the count to its caller;
  // the warnings from Optional are not counted.
  void Error(const std::string& object, const std::string& field, const std::string& what) {
    std::string line = "Scene file " + source_ + ": object '" + object + "'";
    if (!field.empty()) line += ", field " + field;
    engine_.log().Error(line + ": " + what);
    ++errors_;
  }

  Engine& engine_;
  std::string source_;
  std::vector<GameObject*> roots_;
  // Filled during BuildObject and read by ResolveAll. It holds raw pointers into the document, so
  // the json must not be changed or destroyed in between.
  std::vector<PendingComponent> pending_;
  int errors_ = 0;
};

}  // namespace

// Gives none only when the text is not JSON or lacks the "objects" array. Any other mistake still
// returns a scene, with errors above zero.
std::optional<BuiltScene> BuildScene(Engine& engine, const std::string& text,
                                     const std::string& source, std::string* error) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "Scene file " + source + ": not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    if (error) *error = "Scene file " + source + ": expected {\"objects\": [...]}";
    return std::nullopt;
  }
  Builder builder(engine, source);
  BuiltScene built;
  // A root entry that is not a JSON object yields null and is left out, though its error is
  // counted.
  for (const json& o : doc["objects"])
    if (GameObject* r = builder.BuildObject(o, nullptr)) built.roots.push_back(r);
  builder.SetScope(built.roots);
  builder.ResolveAll();
  built.errors = builder.errors();
  return built;
}

// Builds one object tree with the same two passes as a scene. Paths in it start at the template's
// own root name, as that root is the whole scope.
GameObject* BuildTemplate(Engine& engine, const std::string& text, const std::string& source) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("object")) {
    engine.log().Error("Template file " + source + ": expected {\"object\": {...}}");
    return nullptr;
  }
  auto& impl = engine.impl();
  // The earlier value is put back at the end instead of false, so a call made while the flag is
  // already set does not clear it.
  bool wasBuilding = impl.building;
  impl.building = true;
  Builder builder(engine, source);
  GameObject* root = builder.BuildObject(doc["object"], nullptr);
  if (root) {
    builder.SetScope({root});
    builder.ResolveAll();
    // A template lives outside every scene: take it off the loaded roots, mark it as a
    // template and keep it inactive in the hierarchy so none of its components run.
    impl.MarkTemplate(*root);
  }
  impl.building = wasBuilding;
  return root;
}

// Reads as many entries as it can: a malformed one is logged and skipped, and a malformed document
// gives an empty list.
std::vector<BuildEntry> ReadBuildList(const std::string& text, const std::string& source,
                                      ILog& log) {
  json doc = json::parse(text, nullptr, false);
  std::vector<BuildEntry> out;
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
      !doc["scenes"].is_array()) {
    log.Error("Build list " + source + ": expected {\"scenes\": [...]}");
    return out;
  }
  for (const json& s : doc["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
        !s["file"].is_string()) {
      log.Error("Build list " + source + ": an entry needs \"name\" and \"file\" strings");
      continue;
    }
    BuildEntry entry{s["name"].get<std::string>(), s["file"].get<std::string>()};
    // value returns a temporary, which the const reference keeps alive for the whole if statement.
    // A missing "needs" becomes an empty array.
    if (const json& needs = s.value("needs", json::array()); needs.is_array()) {
      for (const json& type : needs)
        if (type.is_string()) entry.needs.push_back(type.get<std::string>());
    }
    // Compares what was kept with what was given: ["Camera", 3] keeps one of two and is reported,
    // and so is a plain string, which has size 1 with none kept. The entry is still added.
    if (entry.needs.size() != s.value("needs", json::array()).size())
      log.Error("Build list " + source + ": the needs of " + entry.name +
                " must be a list of component type names; only those given so are checked");
    out.push_back(std::move(entry));
  }
  return out;
}

// Scans the raw text for quoted strings without parsing it, and returns those with one of the
// given endings, once each, in order of first appearance. With ".png", the text "sprite": "a.png"
// looks at both strings and keeps a.png.
std::vector<std::string> AssetPaths(const std::string& text,
                                    std::initializer_list<std::string_view> ends) {
  std::vector<std::string> paths;
  for (size_t open = text.find('"'); open != std::string::npos;) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    // A view into text, so nothing is copied until a match is stored.
    std::string_view s(text.data() + open + 1, close - open - 1);
    if (std::any_of(ends.begin(), ends.end(),
                    [&](std::string_view end) { return s.ends_with(end); }))
      if (std::find(paths.begin(), paths.end(), s) == paths.end()) paths.emplace_back(s);
    // Starts after the closing quote, so the next one found opens a new string rather than ending
    // the gap between two.
    open = text.find('"', close + 1);
  }
  return paths;
}

namespace {
// A missing or non-boolean "active" counts as active, which matches BuildObject, where only a
// boolean changes the state.
bool IsActive(const json& object) {
  return !object.contains("active") || !object["active"].is_boolean() ||
         object["active"].get<bool>();
}

// The json() defaults keep this from throwing: a missing or wrongly typed value just compares
// unequal. The is_object test must come first because value throws on anything else.
bool Covers(const json& component) {
  return component.is_object() && component.value("type", json()) == "Anchor" &&
         component.value("cover", json()) == true;
}

// Walks the tree depth first and stops at an inactive object, whose children would be hidden with
// it. On an object with a covering Anchor it records the sprite of each SpriteRenderer or Image
// beside it, with the object's size; repeats are kept.
void FindCovering(const json& object, std::vector<CoveringArt>& out) {
  if (!object.is_object() || !IsActive(object)) return;
  const json* components = object.contains("components") ? &object["components"] : nullptr;
  if (components && components->is_array() &&
      std::any_of(components->begin(), components->end(), Covers)) {
    // Keeps its default when "size" is absent or malformed.
    Vector2 size;
    if (const json& s = object.value("size", json());
        s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
      size = {s[0].get<float>(), s[1].get<float>()};
    for (const json& c : *components) {
      if (!c.is_object()) continue;
      const json& type = c.value("type", json());
      const json& sprite = c.value("sprite", json());
      if ((type == "SpriteRenderer" || type == "Image") && sprite.is_string())
        out.push_back({sprite.get<std::string>(), size});
    }
  }
  if (const json& children = object.value("children", json()); children.is_array())
    for (const json& child : children) FindCovering(child, out);
}
// Same walk as FindCovering, but takes a "sprite" string from a component of any type and adds
// each path only once across the whole scene.
void FindShown(const json& object, std::vector<std::string>& out) {
  if (!object.is_object() || !IsActive(object)) return;
  if (const json& components = object.value("components", json()); components.is_array())
    for (const json& c : components)
      if (const json& sprite = c.is_object() ? c.value("sprite", json()) : json();
          sprite.is_string() && std::find(out.begin(), out.end(), sprite) == out.end())
        out.push_back(sprite.get<std::string>());
  if (const json& children = object.value("children", json()); children.is_array())
    for (const json& child : children) FindShown(child, out);
}

}  // namespace

// Malformed text gives an empty list with nothing logged, so the result alone does not tell a bad
// file from one without covering art.
std::vector<CoveringArt> FindCoveringArt(const std::string& text) {
  std::vector<CoveringArt> out;
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") ||
      !doc["objects"].is_array())
    return out;
  for (const json& o : doc["objects"]) FindCovering(o, out);
  return out;
}

// Reflects the scene as written: art on objects that start inactive is left out, even if they are
// switched on later.
std::vector<std::string> ShownArt(const std::string& text) {
  std::vector<std::string> out;
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") ||
      !doc["objects"].is_array())
    return out;
  for (const json& o : doc["objects"]) FindShown(o, out);
  return out;
}

}  // namespace scene_loader
