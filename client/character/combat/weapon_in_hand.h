#pragma once
// Shows the models of the equipped weapon in the character's hands: rebuilt on every weapon
// change and hand switch, hidden while riding the motorcycle, during a long use, and (a crossbow
// only) during any use but a dialogue; a crossbow comes back 0.125 s after the use stops or
// ends. The left-hand model stays out of the character's merged skinned mesh, and its animated
// part (AnimatedWeapon) goes to the attacker.
//
// Models by item type (the weapon's PrefabName + "_L" / "_R", or PrefabName for two hands):
//   Bow, Slingshot, WindPipe           left model under the left hand
//   One/TwohandedCrossbow              left model under the right hand (as the right model)
//   DualCrossbow                       right under the right hand, left under the left
//   other distance types               left under the left hand, when it exists
//   the rest, by the equipped mode     Unarmed: none; TwoHadned: the two-handed model under
//                                      the two-handed anchor; Dual: as DualCrossbow;
//                                      OneHanded: right under the right hand; any other mode
//                                      is std::out_of_range, the models left destroyed.
//
// Main thread only.

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class CharacterAttacker;
class Weapon;
struct CharacterChangeTransportStateEvent;
struct EndLongUseEvent;
struct EndUseEvent;
struct OnSwitchWeaponSlotEvent;
struct StartLongUseEvent;
struct StartUseEvent;
struct StopUseEvent;
struct WeaponChangeEvent;
namespace engine {
class GameObject;
class SkinnedMeshCombiner;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class WeaponInHand final : public engine::Behaviour {
 public:
  static constexpr float kCrossbowReturnAfterUsingDelay = 0.125f;

  // The scene's anchors and setting, set before the component is enabled.
  engine::Ref<engine::Transform> _twoHandedWeaponTransform;
  engine::Ref<engine::Transform> _weaponRightHand;
  engine::Ref<engine::Transform> _weaponLeftHand;
  bool _ignoreHidingWeapon = false;

  engine::GameObject* RightModel() const { return _weaponViewRight.Get(); }
  engine::GameObject* LeftModel() const { return _weaponViewLeft.Get(); }
  void SetWeaponActive(bool value);

  void OnStartUse(const StartUseEvent& e);
  void OnStopUse(const StopUseEvent&) { ShowCrossbowLater(); }
  void OnEndUse(const EndUseEvent&) { ShowCrossbowLater(); }
  void OnStartLongUse(const StartLongUseEvent&) { SetWeaponActive(false); }
  void OnEndLongUse(const EndLongUseEvent&);
  void OnWeaponChange(const WeaponChangeEvent&) { Rebuild(); }
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) { Rebuild(); }
  void OnTransportChange(const CharacterChangeTransportStateEvent& e);

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Rebuild();
  engine::GameObject* Create(engine::GameObject* model, engine::Transform* parent, const Weapon& weapon);
  bool IsCrossbowInHand() const;
  bool IsOnMotorcycle() const;
  void ShowCrossbowLater();
  async::Task<void> ShowCrossbowRoutine(async::CancellationToken stop);

  engine::Ref<engine::GameObject> _weaponViewRight;
  engine::Ref<engine::GameObject> _weaponViewLeft;
  const Weapon* _weapon = nullptr;
  engine::Ref<CharacterAttacker> _characterAttacker;
  engine::Ref<engine::SkinnedMeshCombiner> _skinnedMeshCombiner;
  engine::Ref<engine::SkinnedMeshRenderer> _currentSkinnedMeshRenderer;
  engine::Routine _showLater;
  bool _subscribed = false;
  Lifetime _lifetime;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn
