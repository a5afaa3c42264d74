/*
 * Turns member pointers into type-erased functions, so code that holds only a Component& can read,
 * write or call its members by name. REGISTER_COMPONENT runs RegisterComponentType during static
 * initialization; that fills a TypeInfo, lets TypeBuilder append an entry for each Field or Method
 * call, and moves the result into the TypeRegistry. Values travel as FieldValue through set and
 * get, references as EngineObject pointers through pick, clear, assign and targets. The stored
 * functions cast the component without a check, so a table fits only components of its own type or
 * one derived from it.
 */
#pragma once
// The reflection table of a component type: its configurable fields and its operations callable
// by name. One table per type serves the scene loader (fields from scene data), control bindings
// (a button calls an operation by name) and timed calls by name.
//
// A component registers itself in its .cpp:
//
//   REGISTER_COMPONENT(Liora) {
//     b.Field("hair", &Liora::hair).Method("ChangeHair", &Liora::ChangeHair);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

// The order matters: IsReference compares against ObjectRef, so value kinds stay before it and
// reference kinds from it onwards.
enum class FieldKind {
  Int,
  Float,
  Bool,
  String,
  Vector3,
  Color,
  Sprite,
  SpriteList,
  StringList,
  ObjectRef,      // Ref<GameObject>
  ComponentRef,   // Ref<T> for a component type T
  ObjectRefList,  // std::vector<Ref<GameObject>>
  ComponentRefList,
};

using FieldValue = std::variant<int64_t, double, bool, std::string, Vector3, Color, Sprite,
                                std::vector<Sprite>, std::vector<std::string>>;

// Only one group of functions is filled, chosen by kind: set and get for values, the other four
// for references. The rest stay empty, and calling an empty std::function throws, so test
// IsReference first.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  // Scalar, sprite and list kinds:
  std::function<void(Component&, const FieldValue&)> set;
  std::function<FieldValue(const Component&)> get;
  // Reference kinds. `pick` chooses the target on an object (the object itself, or its component
  // of the field's type; null when it has none). `assign` stores one target (or appends one, for
  // lists, after `clear`); `targets` reads them back.
  std::function<EngineObject*(GameObject&)> pick;
  std::function<void(Component&)> clear;
  // A target of the wrong type is stored as an empty reference; in a list it still takes up an
  // entry.
  std::function<void(Component&, EngineObject*)> assign;
  // A single reference gives exactly one entry, which is null when it is empty or its target is
  // destroyed. Lists keep their order and length, with null in such places.
  std::function<std::vector<EngineObject*>(const Component&)> targets;
  bool IsReference() const { return kind >= FieldKind::ObjectRef; }
};

enum class ArgKind { None, Int, Int64, String };

struct Arg {
  ArgKind kind = ArgKind::None;
  int64_t number = 0;
  std::string text;
  static Arg Int(int64_t v) { return {ArgKind::Int, v, {}}; }
  static Arg Int64(int64_t v) { return {ArgKind::Int64, v, {}}; }
  static Arg String(std::string v) { return {ArgKind::String, 0, std::move(v)}; }
};

struct MethodInfo {
  std::string name;
  ArgKind argKind = ArgKind::None;
  // Reads number or text according to the method's signature without looking at Arg::kind, so the
  // caller matches argKind first. A String argument given to an Int method would arrive as 0.
  std::function<void(Component&, const Arg&)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;                 // null when abstract
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // null when abstract
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  // Held by pointer so that a TypeInfo keeps its address while the vector grows; the references
  // kept by registrations depend on that.
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    // C can be a base of T, because the address of an inherited member, even when written through
    // the derived class, has the base's member pointer type.
    static_assert(std::is_base_of_v<C, T>);
    // The generic lambda returns a const reference for a const component and a mutable one
    // otherwise, which lets one accessor serve both get and set.
    return Field(
        std::move(name), [member](auto& c) -> auto& { return c.*member; });
  }

  // A field reached through `access(component)`, which gives a reference to it for a component
  // and for a const one: a member of an array element, say.
  template <class Access>
  requires(!std::is_member_object_pointer_v<Access> && std::is_invocable_v<Access, T&> &&
           std::is_invocable_v<Access, const T&>) TypeBuilder& Field(std::string name,
                                                                     Access access) {
    using M = std::remove_cvref_t<std::invoke_result_t<Access, T&>>;
    FieldInfo f;
    f.name = std::move(name);
    // The accessor is captured by value in both wrappers, since they outlive this call inside the
    // stored functions.
    auto at = [access](Component& c) -> M& { return access(static_cast<T&>(c)); };
    auto atConst = [access](const Component& c) -> const M& {
      return access(static_cast<const T&>(c));
    };
    // bool is tested before the integral types because it is one of them; the other way round it
    // would be registered as Int.
    if constexpr (std::is_same_v<M, bool>) {
      Scalar<bool, bool>(f, FieldKind::Bool, at, atConst);
    } else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
      // Enums and integers of every width share int64_t in the variant, and Scalar casts back to
      // the field's own type when setting.
      Scalar<M, int64_t>(f, FieldKind::Int, at, atConst);
    } else if constexpr (std::is_floating_point_v<M>) {
      Scalar<M, double>(f, FieldKind::Float, at, atConst);
    } else if constexpr (std::is_same_v<M, std::string>) {
      Scalar<M, std::string>(f, FieldKind::String, at, atConst);
    } else if constexpr (std::is_same_v<M, Vector3>) {
      Scalar<M, Vector3>(f, FieldKind::Vector3, at, atConst);
    } else if constexpr (std::is_same_v<M, Color>) {
      Scalar<M, Color>(f, FieldKind::Color, at, atConst);
    } else if constexpr (std::is_same_v<M, Sprite>) {
      Scalar<M, Sprite>(f, FieldKind::Sprite, at, atConst);
    } else if constexpr (std::is_same_v<M, std::vector<Sprite>>) {
      Scalar<M, std::vector<Sprite>>(f, FieldKind::SpriteList, at, atConst);
    } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
      Scalar<M, std::vector<std::string>>(f, FieldKind::StringList, at, atConst);
    } else {
      // What remains must be a Ref or a vector of Refs; any other type fails to compile here.
      Reference<M>(f, at, atConst);
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    // fn may belong to a base of T; the cast to T comes first, then the member call converts to
    // that base.
    return Add(std::move(name), ArgKind::None,
               [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(int)) {
    // The number is narrowed to int: with a 32-bit int, 4294967297 arrives as 1. Methods that need
    // the full range take int64_t and register as Int64.
    return Add(std::move(name), ArgKind::Int, [fn](Component& c, const Arg& a) {
      (static_cast<T&>(c).*fn)(static_cast<int>(a.number));
    });
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(int64_t)) {
    return Add(std::move(name), ArgKind::Int64,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.number); });
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&)) {
    return Add(std::move(name), ArgKind::String,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.text); });
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(std::string)) {
    return Add(std::move(name), ArgKind::String,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.text); });
  }
  // Operations made by the registration itself, such as one per row of a table.
  TypeBuilder& Method(std::string name, std::function<void(T&)> fn) {
    return Add(std::move(name), ArgKind::None,
               [fn = std::move(fn)](Component& c, const Arg&) { fn(static_cast<T&>(c)); });
  }
  // A lambda picks between the two std::function overloads by how it can be called: with the
  // component alone, or with the component and an int.
  TypeBuilder& Method(std::string name, std::function<void(T&, int)> fn) {
    return Add(std::move(name), ArgKind::Int, [fn = std::move(fn)](Component& c, const Arg& a) {
      fn(static_cast<T&>(c), static_cast<int>(a.number));
    });
  }

 private:
  // M is the field's type and V the variant alternative that carries it, such as float and double.
  template <class M, class V, class At, class AtConst>
  static void Scalar(FieldInfo& f, FieldKind kind, At at, AtConst atConst) {
    f.kind = kind;
    f.set = [at](Component& c, const FieldValue& v) {
      // A value holding another alternative leaves the field unchanged and reports nothing. A
      // Float field takes only double, so an int64_t of 2 is ignored.
      if (auto* p = std::get_if<V>(&v)) at(c) = static_cast<M>(*p);
    };
    f.get = [atConst](const Component& c) -> FieldValue { return static_cast<V>(atConst(c)); };
  }

  // The primary template has no Target, which is what stops unsupported field types at compile
  // time.
  template <class R>
  struct RefTraits {
    static constexpr bool isList = false;
  };
  template <class U>
  struct RefTraits<Ref<U>> {
    static constexpr bool isList = false;
    using Target = U;
  };
  template <class U>
  struct RefTraits<std::vector<Ref<U>>> {
    static constexpr bool isList = true;
    using Target = U;
  };

  template <class M, class At, class AtConst>
  static void Reference(FieldInfo& f, At at, AtConst atConst) {
    using Traits = RefTraits<M>;
    using U = typename Traits::Target;
    constexpr bool isObject = std::is_same_v<U, GameObject>;
    if constexpr (Traits::isList)
      f.kind = isObject ? FieldKind::ObjectRefList : FieldKind::ComponentRefList;
    else
      f.kind = isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    // U is fixed at registration, so a caller can resolve a target from an object without knowing
    // the field's type. For components it is the first live match on that object.
    f.pick = [](GameObject& o) -> EngineObject* {
      if constexpr (isObject)
        return &o;
      else
        return o.GetComponent<U>();
    };
    // Assigning a fresh M empties a single reference and a list alike. Skipping this before
    // refilling a list holding A and B with C would leave A, B, C.
    f.clear = [at](Component& c) { at(c) = M{}; };
    f.assign = [at](Component& c, EngineObject* target) {
      // A null target passes through the cast as null, so assign can also store an empty
      // reference.
      U* typed = dynamic_cast<U*>(target);
      if constexpr (Traits::isList)
        at(c).push_back(Ref<U>(typed));
      else
        at(c) = Ref<U>(typed);
    };
    f.targets = [atConst](const Component& c) {
      std::vector<EngineObject*> out;
      if constexpr (Traits::isList) {
        for (auto& r : atConst(c)) out.push_back(r.get());
      } else {
        out.push_back(atConst(c).get());
      }
      return out;
    };
  }

  TypeBuilder& Add(std::string name, ArgKind kind,
                   std::function<void(Component&, const Arg&)> invoke) {
    // Appends without looking for an entry of the same name.
    info_.methods.push_back({std::move(name), kind, std::move(invoke)});
    return *this;
  }

  TypeInfo& info_;
};

// The name is the key for lookups by text, and typeid(T) the key for lookups by C++ type.
template <class T>
const TypeInfo& RegisterComponentType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  // The branch must be discarded at compile time, because new T() does not compile for an abstract
  // T.
  if constexpr (!std::is_abstract_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    // Uses T's copy constructor, so the component passed in must really be a T. The copy belongs
    // to no object until it is attached.
    info.clone = [](const Component& c) {
      return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    };
  }
  TypeBuilder<T> builder(info);
  // Must finish before info is moved below, since the builder writes through a reference to this
  // local.
  reflect(builder);
  return TypeRegistry::Instance().Add(std::move(info));
}

// The reflect function is declared first so that the static initializer can take its address, and
// the last line opens its definition, whose body follows the macro. Type is pasted into
// identifiers, so it must be a plain name without ::. Initialization order across .cpp files is
// not fixed, so other static initializers cannot count on a type being registered yet.
#define REGISTER_COMPONENT(Type)                             \
  static void Reflect_##Type(TypeBuilder<Type>& b);          \
  [[maybe_unused]] static const TypeInfo& kTypeInfo_##Type = \
      RegisterComponentType<Type>(#Type, &Reflect_##Type);   \
  static void Reflect_##Type([[maybe_unused]] TypeBuilder<Type>& b)
