/*
 * Keeps the table of types that scene files can name, with the fields they can set and the methods
 * they can bind, and fills in the engine's own components. The registration blocks pair a quoted
 * name with a member pointer; the scene loader finds a TypeInfo by type name, creates the
 * component from it, then looks up JSON keys with FindField and button operations with FindMethod.
 * The quoted names are therefore part of the scene format, and renaming one makes scenes that use
 * it report an error. Lookups are linear scans with exact, case-sensitive comparison, and give
 * null when nothing matches.
 */
#include "platform/Reflection.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Particles.h"

// The result points into fields, so it must not be kept beyond a change to that list. If two
// fields share a name, the first in the list wins.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// Matches on the name alone. The argument kind is not compared, so the caller has to check
// argKind, as the scene loader does for button bindings.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

// The registry is built on the first call, so it exists for whichever caller comes first, static
// initialisers included.
TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

// A name added twice keeps its slot: the TypeInfo is overwritten in place, so pointers to it stay
// valid and show the new contents.
const TypeInfo& TypeRegistry::Add(TypeInfo info) {
  for (auto& t : types_)
    if (t->name == info.name) {
      *t = std::move(info);
      return *t;
    }
  // Each TypeInfo has its own allocation, so growth of types_ moves only the owning pointers and
  // references returned earlier stay good.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Add keeps names unique but does not compare the C++ type; if two names shared one type, the
// earlier entry would be found.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

// Lists types in order of first registration. The vector is a copy, but the TypeInfo objects still
// belong to the registry.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// The engine's own component types. Structured fields (Button bindings, Animator states) are
// read by the scene loader itself.

REGISTER_COMPONENT(SpriteRenderer) {
  b.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

// FindCovering in the scene loader reads "sprite" of Image and SpriteRenderer straight from the
// JSON, so those names must change in both places.
REGISTER_COMPONENT(Image) {
  b.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("filled", &Image::filled)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sortingOrder", &Image::sortingOrder);
}

REGISTER_COMPONENT(Text) {
  b.Field("text", &Text::text)
      .Field("key", &Text::key)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("sortingOrder", &Text::sortingOrder);
}

REGISTER_COMPONENT(Button) {
  b.Field("interactable", &Button::interactable).Method("Click", &Button::Click);
}

REGISTER_COMPONENT(ControlGroup) {
  b.Field("interactable", &ControlGroup::interactable);
}

REGISTER_COMPONENT(LayoutGroup) {
  b.Field("horizontal", &LayoutGroup::horizontal)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("padding", &LayoutGroup::padding);
}

REGISTER_COMPONENT(ScrollList) {
  b.Field("content", &ScrollList::content)
      .Field("horizontal", &ScrollList::horizontal)
      .Field("scrollOffset", &ScrollList::scrollOffset)
      .Field("wheelStep", &ScrollList::wheelStep)
      .Field("snapStride", &ScrollList::snapStride)
      .Field("snapPhase", &ScrollList::snapPhase);
}

// There is nothing to set here, but the registration must stay: without it a scene naming RectMask
// gets "unknown component type".
REGISTER_COMPONENT(RectMask) {}

REGISTER_COMPONENT(Canvas) {
  b.Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("blocksInput", &Canvas::blocksInput);
}

// "cover" is also read from the raw JSON by Covers in the scene loader, without going through this
// table.
REGISTER_COMPONENT(Anchor) {
  b.Field("horizontal", &Anchor::horizontal)
      .Field("vertical", &Anchor::vertical)
      .Field("cover", &Anchor::cover)
      .Field("backdrop", &Anchor::backdrop)
      .Field("fitWidth", &Anchor::fitWidth)
      .Field("compactShift", &Anchor::compactShift)
      .Field("compactScale", &Anchor::compactScale)
      .Field("compactGrow", &Anchor::compactGrow)
      .Field("tallShift", &Anchor::tallShift)
      .Field("tallScale", &Anchor::tallScale)
      .Field("tallGrow", &Anchor::tallGrow)
      .Field("wideHorizontal", &Anchor::wideHorizontal)
      .Field("wideVertical", &Anchor::wideVertical)
      .Field("wideShift", &Anchor::wideShift)
      .Field("wideScale", &Anchor::wideScale)
      .Field("wideGrow", &Anchor::wideGrow)
      .Field("fitArea", &Anchor::fitArea);
}

REGISTER_COMPONENT(Camera) {
  b.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("background", &Camera::background)
      .Field("compactZoom", &Camera::compactZoom)
      .Field("tallZoom", &Camera::tallZoom)
      .Field("wideZoom", &Camera::wideZoom);
}

REGISTER_COMPONENT(ParticleSystem) {
  b.Field("burstCount", &ParticleSystem::burstCount)
      .Field("rate", &ParticleSystem::rate)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("colorA", &ParticleSystem::colorA)
      .Field("colorB", &ParticleSystem::colorB)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
}

REGISTER_COMPONENT(Animator) {
  b.Field("defaultState", &Animator::defaultState)
      .Method("Play", &Animator::Play)
      .Method("SetTrigger", &Animator::SetTrigger);
}

// Play and Stop are also registered for ParticleSystem. On an object with both, a binding that
// names no component gets whichever comes first in the object's component list.
REGISTER_COMPONENT(AudioSource) {
  b.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

REGISTER_COMPONENT(BoxCollider) {
  b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
