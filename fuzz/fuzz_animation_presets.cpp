// Reads arbitrary bytes as an animation presets document, as the bundled presets are read. Any
// input is either refused with AnimationPresetsError or gives presets in which every lookup the
// switchers make finds an entry and a clip; anything else (another exception, a crash, an index
// out of range) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/character/animation/animation_presets_json.h"

namespace {

using cairn::CharacterAnimationObject;
using cairn::EquippedWeaponMode;
using cairn::Gender;
using cairn::ItemType;

void Probe(const CharacterAnimationObject& presets) {
  for (EquippedWeaponMode mode : {EquippedWeaponMode::Unarmed, EquippedWeaponMode::OneHanded, EquippedWeaponMode::Dual,
                                 EquippedWeaponMode::TwoHadned}) {
    const auto& preset = presets.GetPreset(mode);
    for (ItemType type : {ItemType::Hands, ItemType::DualCrossbow, ItemType::DualSword, ItemType::OnehandedAxe}) {
      for (Gender gender : {Gender::Female, Gender::Male}) {
        const auto& first = preset.GetRandomAttack(type, mode, nullptr, gender, 7);
        preset.GetRandomAttack(type, mode, first.GetClip(gender), gender, 8);
      }
      preset.GetRandomDeath(type, mode, 3);
      if (preset.GetSafeMoveAnimations(type, mode).SafeStateAnimations.Idle.empty()) std::abort();
      preset.GetInteractionAnimations(type, mode);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const cairn::AnimationPresetsDocument doc = cairn::ReadAnimationPresets(text, "fuzz");
    if (!doc.Character) std::abort();
    Probe(*doc.Character);
    if (doc.Inventory) {
      for (EquippedWeaponMode mode : {EquippedWeaponMode::Unarmed, EquippedWeaponMode::Dual}) {
        doc.Inventory->GetIdle(mode, ItemType::DualSword);
      }
    }
  } catch (const cairn::AnimationPresetsError&) {
  }
  return 0;
}
