#pragma once
// The character's animation presets as a JSON document of ours, bundled among the resources:
//
//   {"clips": [{"name": "Sword_Attack_1", "length": 0.75, "events": [{"time": 0.375, "function": "SendEvent"}]}],
//    "stun": {"man": "Stun_M", "woman": "Stun_F"},
//    "defaultIdle": {...}, "motorcycle": {"InMotorcycle": {...}, ... one per riding clip},
//    "presets": {"Unarmed": P, "OneHanded": P, "Dual": P, "TwoHanded": P},
//    "inventory": {"Unarmed": [{"weaponType": "Hands", "idle": "Idle_M"}], ... the four modes}}
//
// where P is {"attacks": [{"itemType": "Hands", "clips": [G, ...]}],
//             "moves": [{"itemType": ..., "idle": [G, ...], "runForward": G, "overrideStun": G}],
//             "deaths": [{"itemType": ..., "clips": [G, ...]}],
//             "interactions": [{"itemType": ..., "LongPickUpEnd": G, ... one per interaction clip}]}
// and a gendered clip G is {"man": name, "woman": name}, either left out for none. Clips are
// named from the document's own "clips" (events as in the animator controllers' documents).
//
// Everything a lookup may reach is checked here, so that a fault is refused with its place
// rather than met later as an index error: every list and clip collection must have an entry,
// every clip name must resolve, item types must be names of ItemType. Unknown members, values
// of the wrong kind and documents over kMaxAnimationPresetsBytes are refused too.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "client/character/animation/animation_presets.h"
#include "engine/animation/animator_controller.h"

namespace cairn {

class AnimationPresetsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxAnimationPresetsBytes = 1u << 20;

struct AnimationPresetsDocument {
  std::shared_ptr<const CharacterAnimationObject> Character;
  std::shared_ptr<const InventoryAnimationSwitcherConfig> Inventory;
};

// `name` goes into the messages ("presets \"PlayerAnimations\": presets.Dual.attacks[0].clips: ...").
AnimationPresetsDocument ReadAnimationPresets(std::string_view text, std::string_view name);

// A rig's controller must bear every base clip the switchers override; throws
// AnimationPresetsError naming the controller and the first missing clip.
void CheckRigBaseClips(const engine::AnimatorController& controller);

}  // namespace cairn
