// Clip choice of the presets: gender fallback, the Dual stand-in, the seeded no-repeat draw and
// its bound, and the refusals of unsupported modes and empty lists.

#include "client/character/animation/animation_presets.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/random/argument_errors.h"

namespace cairn {
namespace {

using Object = CharacterAnimationObject;

// Each call makes a new clip object, so two clips with the same name are still different pointers.
// Tests that compare results with EXPECT_EQ therefore check identity: the very clip that was put
// in must come out.
engine::ClipPtr Clip(const std::string& name) { return std::make_shared<engine::AnimationClip>(engine::AnimationClip{name, 1.0f, {}}); }

TEST(GenderedAnimationClipTest, FemaleFallsBackToManNeverTheReverse) {
  const auto man = Clip("man");
  const auto woman = Clip("woman");
  // The braces fill the man clip first and the woman clip second, so womanOnly is the pair whose
  // man slot is null.
  const GenderedAnimationClip both{man, woman}, manOnly{man, nullptr}, womanOnly{nullptr, woman};
  EXPECT_EQ(both.GetClip(Gender::Female), woman);
  EXPECT_EQ(both.GetClip(Gender::Male), man);
  EXPECT_EQ(manOnly.GetClip(Gender::Female), man);
  // The fallback runs one way. A male asking a pair with no man clip gets null, so callers must be
  // ready for a null result here.
  EXPECT_EQ(womanOnly.GetClip(Gender::Male), nullptr);
  // 7 is no listed gender. It has to raise an error instead of sliding into one of the two
  // branches.
  EXPECT_THROW(both.GetClip(static_cast<Gender>(7)), ArgumentOutOfRangeError);
  EXPECT_EQ(GenderFromLogic(2), Gender::Female);
  EXPECT_EQ(GenderFromLogic(1), Gender::Male);
  // Of the numbers tried, only 2 gives Female; 0 is accepted and read as Male, with no error.
  EXPECT_EQ(GenderFromLogic(0), Gender::Male);
}

// Builds a preset with one entry per type in each of four lists, in the order given. The number of
// the type is part of every clip name, so a test can tell from the name which entry was picked.
// The order matters, because the first type serves as the fallback when a lookup finds no match.
Object::AnimationPreset PresetWith(const std::vector<ItemType>& types) {
  Object::AnimationPreset p;
  for (ItemType t : types) {
    const std::string n = std::to_string(static_cast<int>(t));
    // One clip per entry means the seed cannot affect the result, so lookups can be tested apart
    // from the draw.
    p.Attacks.push_back({t, {{Clip("attack" + n), nullptr}}});
    p.DeathPreset.push_back({t, {{Clip("death" + n), nullptr}}});
    Object::MoveAnimations m;
    m.ItemType = t;
    m.SafeStateAnimations.Idle = {{Clip("idle" + n), nullptr}};
    p.MoveAnimationsPreset.push_back(m);
    Object::InteractionAnimations i;
    i.ItemType = t;
    i.Kick = {Clip("kick" + n), nullptr};
    p.InteractionAnimations.push_back(i);
  }
  return p;
}

// A null clip becomes "(none)", so a missing clip shows up as a readable mismatch instead of a
// null dereference.
std::string Name(const engine::ClipPtr& c) { return c ? c->Name : "(none)"; }

TEST(AnimationPresetTest, EntryLookupByModeAndType) {
  // Hands comes first because it is the expected fallback. The other types sit behind it, so a
  // lookup that always took the first entry would fail their rows.
  const auto p = PresetWith({ItemType::Hands, ItemType::PairWeapon, ItemType::DualCrossbow, ItemType::OnehandedSword});
  const auto pair = std::to_string(static_cast<int>(ItemType::PairWeapon));
  const auto crossbow = std::to_string(static_cast<int>(ItemType::DualCrossbow));
  const auto hands = std::to_string(static_cast<int>(ItemType::Hands));
  const auto sword = std::to_string(static_cast<int>(ItemType::OnehandedSword));
  struct Case {
    ItemType Type;
    EquippedWeaponMode Mode;
    std::string Expected;
  };
  // Expected holds the number of the entry that should win. For DualSword in Dual mode that is the
  // PairWeapon number, so the attack lookup must return "attack" followed by that number, and the
  // other three lookups must agree.
  const Case cases[] = {
      {ItemType::DualSword, EquippedWeaponMode::Dual, pair},          // every dual weapon shares PairWeapon
      {ItemType::DualAxe, EquippedWeaponMode::Dual, pair},
      {ItemType::DualCrossbow, EquippedWeaponMode::Dual, crossbow},   // but the dual crossbow has its own
      {ItemType::OnehandedSword, EquippedWeaponMode::OneHanded, sword},
      {ItemType::TwohandedAxe, EquippedWeaponMode::TwoHadned, hands},  // no entry: the first
      {ItemType::PairWeapon, EquippedWeaponMode::OneHanded, pair},    // the type itself outside Dual
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    EXPECT_EQ(Name(p.GetRandomAttack(c.Type, c.Mode, nullptr, Gender::Male, 1).ManClip), "attack" + c.Expected);
    EXPECT_EQ(Name(p.GetRandomDeath(c.Type, c.Mode, 1).ManClip), "death" + c.Expected);
    EXPECT_EQ(Name(p.GetSafeMoveAnimations(c.Type, c.Mode).SafeStateAnimations.Idle[0].ManClip), "idle" + c.Expected);
    EXPECT_EQ(Name(p.GetInteractionAnimations(c.Type, c.Mode).Kick.ManClip), "kick" + c.Expected);
  }
  // Without PairWeapon entries dual swords take the first entries.
  const auto noPair = PresetWith({ItemType::Hands});
  // DualSword in Dual mode looks for PairWeapon, finds none in a list that holds only Hands, and
  // ends at index 0.
  EXPECT_EQ(Name(noPair.GetRandomDeath(ItemType::DualSword, EquippedWeaponMode::Dual, 1).ManClip), "death" + hands);
}

TEST(AnimationPresetTest, UnsupportedModesAndEmptyListsAreRefused) {
  // The preset does have a Hands entry, so the refusals below come from the mode and not from a
  // failed search for the type.
  const auto p = PresetWith({ItemType::Hands});
  EXPECT_THROW(p.GetRandomDeath(ItemType::Hands, EquippedWeaponMode::Bow, 1), ArgumentOutOfRangeError);
  EXPECT_THROW(p.GetSafeMoveAnimations(ItemType::Hands, EquippedWeaponMode::Bow), ArgumentOutOfRangeError);
  EXPECT_THROW(p.GetInteractionAnimations(ItemType::Hands, EquippedWeaponMode::Bow), ArgumentOutOfRangeError);
  // The attack draw skips the search for such a mode and takes the first entry.
  EXPECT_NO_THROW(p.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Bow, nullptr, Gender::Male, 1));
  Object object;
  EXPECT_THROW(object.GetPreset(EquippedWeaponMode::Bow), ArgumentOutOfRangeError);
  // Comparing addresses proves that GetPreset returns a reference to the stored preset and not a
  // copy.
  EXPECT_EQ(&object.GetPreset(EquippedWeaponMode::TwoHadned), &object.AnimationPresets.TwoHandedPreset);
  EXPECT_EQ(&object.GetPreset(EquippedWeaponMode::OneHanded), &object.AnimationPresets.OneHandedPreset);
  // An empty list or entry is an error, never a read past the end.
  const Object::AnimationPreset empty;
  EXPECT_THROW(empty.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, nullptr, Gender::Male, 1), std::out_of_range);
  // Working on a copy leaves p whole. The Hands entry itself stays, so the lookup succeeds and the
  // error comes from its emptied clip list.
  Object::AnimationPreset noClips = p;
  noClips.DeathPreset[0].Animations.clear();
  EXPECT_THROW(noClips.GetRandomDeath(ItemType::Hands, EquippedWeaponMode::Unarmed, 1), std::out_of_range);
}

TEST(AnimationPresetTest, AttackDrawNeverRepeatsWhenThereIsAChoice) {
  const auto a = Clip("A"), b = Clip("B"), c = Clip("C");
  Object::AnimationPreset two;
  two.Attacks = {{ItemType::Hands, {{a, nullptr}, {b, nullptr}}}};
  // With two clips and one of them excluded, a single answer remains for every seed. Running fifty
  // seeds in both directions makes it very unlikely that a draw which ignored the previous clip
  // would pass by luck.
  for (int seed = 0; seed < 50; ++seed) {
    EXPECT_EQ(two.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, a, Gender::Male, seed).ManClip, b);
    EXPECT_EQ(two.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, b, Gender::Male, seed).ManClip, a);
  }
  // One clip: returned even when it is the previous one.
  Object::AnimationPreset one;
  one.Attacks = {{ItemType::Hands, {{a, nullptr}}}};
  EXPECT_EQ(one.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, a, Gender::Male, 3).ManClip, a);
  // The same seed and inputs give the same clip on every call (every switcher of a rig).
  Object::AnimationPreset three;
  three.Attacks = {{ItemType::Hands, {{a, nullptr}, {b, nullptr}, {c, nullptr}}}};
  three.DeathPreset = {{ItemType::Hands, {{a, nullptr}, {b, nullptr}, {c, nullptr}}}};
  for (int seed = 0; seed < 20; ++seed) {
    // Addresses are compared, so both calls must land on the same list entry, not merely on
    // entries with equal clips.
    EXPECT_EQ(&three.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, nullptr, Gender::Male, seed),
              &three.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, nullptr, Gender::Male, seed));
    EXPECT_EQ(&three.GetRandomDeath(ItemType::Hands, EquippedWeaponMode::Unarmed, seed),
              &three.GetRandomDeath(ItemType::Hands, EquippedWeaponMode::Unarmed, seed));
  }
}

TEST(AnimationPresetTest, AttackDrawEndsWhenEveryClipResolvesToThePreviousOne) {
  const auto man1 = Clip("man1"), man2 = Clip("man2"), woman = Clip("woman");
  // Two entries whose female versions are the same clip: for a woman, nothing differs.
  Object::AnimationPreset p;
  // The man clips differ, but the comparison with the previous clip has to use the one resolved
  // for the gender. For Female both entries resolve to woman, so redrawing until something differs
  // would never end.
  p.Attacks = {{ItemType::Hands, {{man1, woman}, {man2, woman}}}};
  const auto& drawn = p.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, woman, Gender::Female, 9);
  EXPECT_EQ(drawn.GetClip(Gender::Female), woman);
  // All missing for the gender with no previous clip: ends too.
  Object::AnimationPreset missing;
  // A null previous clip equals the null that each entry resolves to, so this list also offers
  // nothing different to draw.
  missing.Attacks = {{ItemType::Hands, {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}}}};
  EXPECT_EQ(missing.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, nullptr, Gender::Male, 4).ManClip,
            nullptr);
  // When only one clip differs and the bounded draws miss it, it is still found.
  Object::AnimationPreset mostlySame;
  const auto other = Clip("other");
  // Forty entries carry the previous clip in their man slot, and only index 40 differs. One
  // uniform draw would hit it once in 41 tries, so across thirty seeds a few random draws alone
  // would not be enough.
  mostlySame.Attacks = {{ItemType::Hands, std::vector<GenderedAnimationClip>(40, {woman, nullptr})}};
  // Being last, the differing entry is found only by a search that reaches the end of the list.
  mostlySame.Attacks[0].Attacks.push_back({other, nullptr});
  for (int seed = 0; seed < 30; ++seed) {
    EXPECT_EQ(mostlySame.GetRandomAttack(ItemType::Hands, EquippedWeaponMode::Unarmed, woman, Gender::Male, seed).ManClip,
              other);
  }
}

TEST(InventoryAnimationSwitcherConfigTest, IdleLookupHasNoPairWeaponStandIn) {
  const auto pair = Clip("pair"), first = Clip("first"), sword = Clip("sword");
  InventoryAnimationSwitcherConfig config;
  // PairWeapon is present on purpose: for DualSword the result must still be the first entry,
  // unlike in the character presets.
  config.DualPreset.IdleAnimations = {{ItemType::Hands, first}, {ItemType::PairWeapon, pair}};
  EXPECT_EQ(config.GetIdle(EquippedWeaponMode::Dual, ItemType::DualSword), first);
  // Once DualSword has its own entry the exact match wins, even though it stands at index 2.
  config.DualPreset.IdleAnimations.push_back({ItemType::DualSword, sword});
  EXPECT_EQ(config.GetIdle(EquippedWeaponMode::Dual, ItemType::DualSword), sword);
  EXPECT_THROW(config.GetPreset(EquippedWeaponMode::Bow), ArgumentOutOfRangeError);
  // Unarmed is an accepted mode, but its idle list was never filled, so there is no first entry to
  // fall back to.
  EXPECT_THROW(config.GetIdle(EquippedWeaponMode::Unarmed, ItemType::Hands), std::out_of_range);
}

}  // namespace
}  // namespace cairn
