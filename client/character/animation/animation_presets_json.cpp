/*
 * Turns a JSON text into the character and inventory presets, refusing the whole document at the
 * first error with a message that names the place. The clips are read first into a table by name;
 * everything after them refers to clips by those names and receives shared pointers from the
 * table. The lists that the preset lookups search must hold at least one entry here, because those
 * lookups fall back to the first. A separate check tests that a rig's animator controller bears
 * the base clip names the switchers override.
 */
#include "client/character/animation/animation_presets_json.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/enum.h"
#include "platform/json/bounded_json.h"

namespace cairn {
namespace {

using Json = nlohmann::json;
using Object = CharacterAnimationObject;

// Holds the document's name for messages and its clip table while reading. Use one reader for each
// document: the table is never cleared, so clips of an earlier one would stay visible and clash by
// name.
class Reader {
 public:
  explicit Reader(std::string_view name) : name_(name) {}

  // Being noreturn, it lets callers use a value straight after a failed test without a dummy
  // return. A message reads like: presets "hero": presets.Dual.deaths[0].clips: an array was
  // expected.
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw AnimationPresetsError("presets \"" + name_ + "\": " + place + ": " + what);
  }

  // Callers run Keys on the object first, so a value of the wrong kind is reported as such and not
  // as a missing member. The reference points into the document and must not outlive it.
  const Json& Member(const Json& o, const std::string& place, const char* key) const {
    const auto it = o.find(key);
    if (it == o.end()) Fail(place, std::string("\"") + key + "\" is missing");
    return *it;
  }

  // Refusing unknown members matters most for the optional ones: a misspelt "womam" would
  // otherwise be ignored and leave the clip silently empty. It also proves that the value is an
  // object, which the later uses of [] with a key rely on.
  void Keys(const Json& o, const std::string& place, std::initializer_list<const char*> allowed) const {
    if (!o.is_object()) Fail(place, "an object was expected");
    for (const auto& [key, value] : o.items()) {
      (void)value;
      bool known = false;
      // key is a std::string, so this compares the text and not the pointers.
      for (const char* a : allowed) known = known || key == a;
      if (!known) Fail(place, "unknown member \"" + key + "\"");
    }
  }

  // nonEmpty is set for lists that are searched or drawn from at run time, where an empty one
  // would throw; clips and events may be empty.
  const Json& Array(const Json& v, const std::string& place, bool nonEmpty) const {
    if (!v.is_array()) Fail(place, "an array was expected");
    if (nonEmpty && v.empty()) Fail(place, "the list is empty: a lookup would find no entry");
    return v;
  }

  std::string Text(const Json& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "a text was expected");
    return v.get<std::string>();
  }

  float Number(const Json& v, const std::string& place) const {
    if (!v.is_number()) Fail(place, "a number was expected");
    const double d = v.get<double>();
    // The limit is inclusive and applies to both signs: -1000000 passes and 1000001 fails. It also
    // keeps the casts to float and int within range.
    if (!std::isfinite(d) || std::fabs(d) > 1e6) Fail(place, "the number is out of range");
    return static_cast<float>(d);
  }

  // Must run before anything that names a clip. Without a "clips" member the table stays empty,
  // and any clip name used later is refused.
  void ReadClips(const Json& doc) {
    const auto it = doc.find("clips");
    if (it == doc.end()) return;
    const Json& list = Array(*it, "clips", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "clips[" + std::to_string(i) + "]";
      const Json& c = list[i];
      Keys(c, place, {"name", "length", "events"});
      engine::AnimationClip clip;
      clip.Name = Text(Member(c, place, "name"), place + ".name");
      if (clip.Name.empty()) Fail(place + ".name", "a clip needs a name");
      if (c.contains("length")) clip.Length = Number(c["length"], place + ".length");
      // Tested outside the branch above, so the clip's default length has to pass too when none is
      // given. Written as a negation so that NaN would also fail.
      if (!(clip.Length > 0.0f)) Fail(place + ".length", "a clip's length must be above 0");
      if (c.contains("events")) {
        const Json& events = Array(c["events"], place + ".events", false);
        for (std::size_t e = 0; e < events.size(); ++e) {
          const std::string ep = place + ".events[" + std::to_string(e) + "]";
          Keys(events[e], ep, {"time", "function", "float", "int", "string"});
          engine::AnimationClipEvent ev;
          ev.Time = Number(Member(events[e], ep, "time"), ep + ".time");
          // Needs the length settled above. Both ends count as inside: in a clip of length 1.5 an
          // event at 0 or 1.5 passes, and one at 1.6 fails.
          if (ev.Time < 0.0f || ev.Time > clip.Length) Fail(ep + ".time", "the event lies outside its clip");
          ev.Event.FunctionName = Text(Member(events[e], ep, "function"), ep + ".function");
          if (events[e].contains("float")) ev.Event.FloatParameter = Number(events[e]["float"], ep + ".float");
          // The detour through float loses nothing for whole numbers, since it holds them exactly
          // up to 16777216, far above the limit in Number.
          if (events[e].contains("int")) ev.Event.IntParameter = static_cast<int>(Number(events[e]["int"], ep + ".int"));
          if (events[e].contains("string")) ev.Event.StringParameter = Text(events[e]["string"], ep + ".string");
          clip.Events.push_back(std::move(ev));
        }
      }
      // Copied because clip is moved from in the next statement, while the name is still needed as
      // the key and for the message.
      const std::string clipName = clip.Name;
      // emplace keeps the existing clip when the name is taken and reports false. Duplicates are
      // refused because a reference by name could not tell the two apart.
      if (!clips_.emplace(clipName, std::make_shared<engine::AnimationClip>(std::move(clip))).second) {
        Fail(place + ".name", "a second clip is named \"" + clipName + "\"");
      }
    }
  }

  // Each use of a name gets the same clip object. The attack draw depends on this when it compares
  // a clip with the previous one: two entries naming one clip count as the same clip.
  engine::ClipPtr ClipNamed(const Json& v, const std::string& place) const {
    const std::string n = Text(v, place);
    const auto it = clips_.find(n);
    if (it == clips_.end()) Fail(place, "no clip of the document is named \"" + n + "\"");
    return it->second;
  }

  // Both members are optional. With only "man", GetClip serves that clip to females too; with only
  // "woman", a male gets an empty clip.
  GenderedAnimationClip Gendered(const Json& v, const std::string& place) const {
    Keys(v, place, {"man", "woman"});
    GenderedAnimationClip g;
    if (v.contains("man")) g.ManClip = ClipNamed(v["man"], place + ".man");
    if (v.contains("woman")) g.WomanClip = ClipNamed(v["woman"], place + ".woman");
    return g;
  }

  // Only an absent member yields the empty pair. One that is present but null fails in Gendered,
  // since null is not an object. The contains test must come first, as [] on a const object
  // requires the key to exist.
  GenderedAnimationClip OptionalGendered(const Json& o, const std::string& place, const char* key) const {
    return o.contains(key) ? Gendered(o[key], place + "." + key) : GenderedAnimationClip{};
  }

  // An empty list is refused here because drawing a random clip from it would throw during play.
  std::vector<GenderedAnimationClip> GenderedList(const Json& v, const std::string& place) const {
    const Json& list = Array(v, place, true);
    std::vector<GenderedAnimationClip> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Gendered(list[i], place + "[" + std::to_string(i) + "]"));
    return out;
  }

  ItemType Type(const Json& v, const std::string& place) const {
    const std::string n = Text(v, place);
    const auto t = EnumFromName<ItemType>(n);
    // Names must match an enumerator, so a misspelt type stops the load instead of leaving an
    // entry that no lookup finds.
    if (!t) Fail(place, "no item type is named \"" + n + "\"");
    return *t;
  }

  // All four lists are required and keep the document's order, which carries meaning: the first
  // entry of a list serves the item types that have none of their own. If "deaths" lists type A
  // and then type B, a lookup for a type C gets A's clips.
  Object::AnimationPreset Preset(const Json& p, const std::string& place) const {
    Keys(p, place, {"attacks", "moves", "deaths", "interactions"});
    Object::AnimationPreset preset;
    const Json& attacks = Array(Member(p, place, "attacks"), place + ".attacks", true);
    for (std::size_t i = 0; i < attacks.size(); ++i) {
      const std::string ep = place + ".attacks[" + std::to_string(i) + "]";
      Keys(attacks[i], ep, {"itemType", "clips"});
      // Braced initialisers are evaluated from left to right, so a bad item type is reported
      // before a bad clip list.
      preset.Attacks.push_back({Type(Member(attacks[i], ep, "itemType"), ep + ".itemType"),
                                GenderedList(Member(attacks[i], ep, "clips"), ep + ".clips")});
    }
    const Json& deaths = Array(Member(p, place, "deaths"), place + ".deaths", true);
    for (std::size_t i = 0; i < deaths.size(); ++i) {
      const std::string ep = place + ".deaths[" + std::to_string(i) + "]";
      Keys(deaths[i], ep, {"itemType", "clips"});
      preset.DeathPreset.push_back({Type(Member(deaths[i], ep, "itemType"), ep + ".itemType"),
                                    GenderedList(Member(deaths[i], ep, "clips"), ep + ".clips")});
    }
    const Json& moves = Array(Member(p, place, "moves"), place + ".moves", true);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const std::string ep = place + ".moves[" + std::to_string(i) + "]";
      Keys(moves[i], ep, {"itemType", "idle", "runForward", "overrideStun", "onlyForUI"});
      Object::MoveAnimations m;
      m.ItemType = Type(Member(moves[i], ep, "itemType"), ep + ".itemType");
      // Idle alone is required; the run and stun clips below may be left out and then stay empty
      // pairs.
      m.SafeStateAnimations.Idle = GenderedList(Member(moves[i], ep, "idle"), ep + ".idle");
      m.SafeStateAnimations.RunForward = OptionalGendered(moves[i], ep, "runForward");
      m.SafeStateAnimations.OverrideStun = OptionalGendered(moves[i], ep, "overrideStun");
      if (moves[i].contains("onlyForUI")) {
        // Checked by hand so that 1 or "true" gives an error with its place, where get would throw
        // the library's own exception.
        if (!moves[i]["onlyForUI"].is_boolean()) Fail(ep + ".onlyForUI", "true or false was expected");
        m.OnlyForUIBool = moves[i]["onlyForUI"].get<bool>();
      }
      preset.MoveAnimationsPreset.push_back(std::move(m));
    }
    const Json& acts = Array(Member(p, place, "interactions"), place + ".interactions", true);
    for (std::size_t i = 0; i < acts.size(); ++i) {
      const std::string ep = place + ".interactions[" + std::to_string(i) + "]";
      const Json& a = acts[i];
      // Only the item type is required. An interaction left out stays an empty pair, so users of
      // the entry must expect empty clips.
      Keys(a, ep, {"itemType", "LongPickUpEnd", "LongPickUpProceed", "LongPickUp", "Dialogue", "PickUp", "ChopPickAxe",
                   "ChopAxe", "Kick"});
      Object::InteractionAnimations x;
      x.ItemType = Type(Member(a, ep, "itemType"), ep + ".itemType");
      x.LongPickUpEnd = OptionalGendered(a, ep, "LongPickUpEnd");
      x.LongPickUpProceed = OptionalGendered(a, ep, "LongPickUpProceed");
      x.LongPickUp = OptionalGendered(a, ep, "LongPickUp");
      x.Dialogue = OptionalGendered(a, ep, "Dialogue");
      x.PickUp = OptionalGendered(a, ep, "PickUp");
      x.ChopPickAxe = OptionalGendered(a, ep, "ChopPickAxe");
      x.ChopAxe = OptionalGendered(a, ep, "ChopAxe");
      x.Kick = OptionalGendered(a, ep, "Kick");
      preset.InteractionAnimations.push_back(std::move(x));
    }
    return preset;
  }

  // Unlike the character presets, each idle here is a single clip name and not a man and woman
  // pair. The first entry is again the fallback, so the list may not be empty.
  InventoryAnimationPreset Inventory(const Json& v, const std::string& place) const {
    const Json& list = Array(v, place, true);
    InventoryAnimationPreset p;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string ep = place + "[" + std::to_string(i) + "]";
      Keys(list[i], ep, {"weaponType", "idle"});
      p.IdleAnimations.push_back({Type(Member(list[i], ep, "weaponType"), ep + ".weaponType"),
                                  ClipNamed(Member(list[i], ep, "idle"), ep + ".idle")});
    }
    return p;
  }

  // Changes the clip table, so it is meant to run once on a reader. The result is only handed out
  // complete: any failure throws before it is returned.
  AnimationPresetsDocument Read(const Json& doc) {
    Keys(doc, "(document)", {"clips", "stun", "defaultIdle", "motorcycle", "presets", "inventory"});
    ReadClips(doc);
    auto character = std::make_shared<Object>();
    character->Stun = OptionalGendered(doc, "(document)", "stun");
    character->DefaultIdle = OptionalGendered(doc, "(document)", "defaultIdle");
    if (doc.contains("motorcycle")) {
      const Json& m = doc["motorcycle"];
      Keys(m, "motorcycle", {"InMotorcycle", "OutMotorcycle", "MotorcycleIdle", "MotorcycleForward", "MotorcycleBack",
                             "MotorcycleRight", "MotorcycleLeft", "MotorcycleDeath", "MotorcycleCrash"});
      // An alias into the object that character owns, so the assignments fill the result directly.
      // Without a "motorcycle" member all of these pairs stay empty.
      Object::MotorcycleAnimations& r = character->Motorcycle;
      r.InMotorcycle = OptionalGendered(m, "motorcycle", "InMotorcycle");
      r.OutMotorcycle = OptionalGendered(m, "motorcycle", "OutMotorcycle");
      r.MotorcycleIdle = OptionalGendered(m, "motorcycle", "MotorcycleIdle");
      r.MotorcycleForward = OptionalGendered(m, "motorcycle", "MotorcycleForward");
      r.MotorcycleBack = OptionalGendered(m, "motorcycle", "MotorcycleBack");
      r.MotorcycleRight = OptionalGendered(m, "motorcycle", "MotorcycleRight");
      r.MotorcycleLeft = OptionalGendered(m, "motorcycle", "MotorcycleLeft");
      r.MotorcycleDeath = OptionalGendered(m, "motorcycle", "MotorcycleDeath");
      r.MotorcycleCrash = OptionalGendered(m, "motorcycle", "MotorcycleCrash");
    }
    const Json& presets = Member(doc, "(document)", "presets");
    // All four modes must be present, as GetPreset has no substitute for one left out. Bow is
    // refused as an unknown member, matching GetPreset, which throws for it.
    Keys(presets, "presets", {"Unarmed", "OneHanded", "Dual", "TwoHanded"});
    Object::AnimationSwitcherConfig& c = character->AnimationPresets;
    c.UnarmedPreset = Preset(Member(presets, "presets", "Unarmed"), "presets.Unarmed");
    c.OneHandedPreset = Preset(Member(presets, "presets", "OneHanded"), "presets.OneHanded");
    c.DualPreset = Preset(Member(presets, "presets", "Dual"), "presets.Dual");
    c.TwoHandedPreset = Preset(Member(presets, "presets", "TwoHanded"), "presets.TwoHanded");
    AnimationPresetsDocument out;
    // The move hands over only the pointer, so it has to come after the last use of character; the
    // preset object itself stays where it is.
    out.Character = std::move(character);
    // Inventory idles are optional as a whole, but once the member is present each of the four
    // modes is required.
    if (doc.contains("inventory")) {
      const Json& inv = doc["inventory"];
      Keys(inv, "inventory", {"Unarmed", "OneHanded", "Dual", "TwoHanded"});
      auto config = std::make_shared<InventoryAnimationSwitcherConfig>();
      config->UnarmedPreset = Inventory(Member(inv, "inventory", "Unarmed"), "inventory.Unarmed");
      config->OneHandedPreset = Inventory(Member(inv, "inventory", "OneHanded"), "inventory.OneHanded");
      config->DualPreset = Inventory(Member(inv, "inventory", "Dual"), "inventory.Dual");
      config->TwoHandedPreset = Inventory(Member(inv, "inventory", "TwoHanded"), "inventory.TwoHanded");
      out.Inventory = std::move(config);
    }
    return out;
  }

 private:
  // An owned copy, so the reader does not depend on the caller's text for its messages.
  std::string name_;
  // Shares ownership with the presets built from it: clips in use outlive the reader, and those
  // that nothing refers to are freed with it.
  std::map<std::string, engine::ClipPtr, std::less<>> clips_;
};

}  // namespace

AnimationPresetsDocument ReadAnimationPresets(std::string_view text, std::string_view name) {
  // Made before parsing so that a syntax or size error is reported in the same form, with the
  // document's name.
  Reader reader(name);
  Json doc;
  try {
    doc = ParseBoundedJson(text, kMaxAnimationPresetsBytes, 32);
  } catch (const BoundedJsonError& e) {
    // Fail throws, so doc is never read after a failed parse.
    reader.Fail("(document)", e.what());
  }
  return reader.Read(doc);
}

// Reading presets does not call this, because it concerns the controller and not the document. Run
// it when a rig is loaded, before its clips are overridden.
void CheckRigBaseClips(const engine::AnimatorController& controller) {
  for (std::string_view n : Object::BaseClipNames()) {
    // A negative index means that the controller has no such clip. The check stops at the first
    // missing name, so a controller lacking several reports them one run at a time.
    if (controller.ClipIndex(n) < 0) {
      throw AnimationPresetsError("animator controller \"" + controller.Name() + "\": no base clip is named \"" +
                                  std::string(n) + "\", which the animation switchers override");
    }
  }
}

}  // namespace cairn
