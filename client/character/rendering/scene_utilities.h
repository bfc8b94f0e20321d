#pragma once
// Small components and settings of the scenes: the lock/unlock marker above a location object,
// the per-object sound table, the falling palms' tuning, and a few scene scripts (a wobbling
// token, a teleport trigger, a trigger that hides what stands before the camera).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class EngineRandom;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

// The marker above a door's lever or a lever: switched once, the "locked" view fades out, then,
// after a pause counted in frames, the "unlocked" view fades in. The markers' materials are the
// renderers' own, so each indicator fades alone.
class LocationObjectIndicator : public engine::Behaviour {
 public:
  static constexpr const char* TransparencyPropertyName = "_transparency";

  void SetViews(engine::MeshRenderer* lockView, engine::MeshRenderer* unlockView) {
    lockView_ = lockView;
    unlockView_ = unlockView;
  }
  void SetTimes(float idleTransparency, float delayBetweenIndicatorsSwitch, float fadeTime) {
    idleTransparency_ = idleTransparency;
    deleyBetweenIndicatorsSwitch_ = delayBetweenIndicatorsSwitch;
    fadeTime_ = fadeTime;
  }
  // Only the first call counts.
  void SwitchIndicator();
  bool Switched() const { return switched_; }

 protected:
  void Awake() override;
  // Hooks the indicator to what switches it (a door becoming ready to open, a lever used).
  virtual void ConnectToObject() = 0;

 private:
  engine::Ref<engine::MeshRenderer> lockView_;
  engine::Ref<engine::MeshRenderer> unlockView_;
  float idleTransparency_ = 1.0f;
  float deleyBetweenIndicatorsSwitch_ = 0.0f;
  float fadeTime_ = 0.0f;
  bool switched_ = false;
};

// The sounds of one object by the event they belong to, read by the object sound controller.
struct SoundSettingsObject {
  enum class SoundType : int {
    None = 0, OnAttack = 1, Death = 2, GetDamage = 3, LootBody = 4, HeavystrikeHit = 5, BombBurning = 6,
    BombExplode = 7, CastMagic = 8, MagicProjectileFly = 9, MagicHit = 10, CastMagicRage = 11, UseRage = 12,
    Jump = 13, BattleroarUse = 14, BladestormUse = 15, Chopping = 16, Mining = 17, ClayUse = 18, CactusUse = 19,
    GroundCopperUse = 20, ColocintUse = 21, GroundWoodUse = 22, ChestUnlock = 23, GardenBedOpen = 24,
    WellOpen = 25, FireOpen = 26, SawmillOpen = 27, SmelterOpen = 28, ForgeOpen = 29, TannerOpen = 30,
    Steps = 31, WeaponSwing = 32, UseWeasel = 33, GateClose = 34, AlchemyTableOpen = 35,
    FurnitureCamelStableOpen = 36, FurnitureMotorbikeOpen = 37, LoomOpen = 38, StoneCutterOpen = 39,
    EnchantTableOpen = 40, TombOpen = 41, TrapFireLoop = 42, LeverActivate = 43, TriggerPlateActivate = 44,
    WoodwallBreak = 45, StonewallBreak = 46, Stun = 47, OnAttackAdd = 48, ElevatorOpen = 49, OnAttackFemale = 50,
    DeathFemale = 51, StepUp = 52, StepDown = 53, MotoStart = 54, MotoStop = 55, MotoIdle = 56, MotoRun = 57,
    MotoLowFuelRun = 58, MotoDamageRun = 59, MotoHitHard = 60, MotoHitMeat = 61, MotoCharging = 62, Idle = 63,
  };
  struct Sound {
    SoundType Type = SoundType::None;
    float Probability = 1.0f;
    std::string SoundName;
    bool PlayOnTransform = false;
    // Plays when Probability >= a uniform draw in [0, 1] (1 always, 0 only on a draw of 0).
    bool CanPlay(engine::EngineRandom& random) const;
  };
  std::vector<Sound> Settings;

  // The first entry of that type, or null.
  const Sound* GetSound(SoundType soundType) const;
  // The number the object sound controller and the loops take for a type.
  static constexpr int32_t Id(SoundType soundType) { return static_cast<int32_t>(soundType); }
};

// The tuning of falling palm trees.
struct PalmManagerAsset {
  float force = 5.0f;           // impulse along the palm's forward direction
  float timeStartFall = 5.0f;   // seconds after the fall before the palm sinks
  float timeRemovePalm = 5.0f;  // seconds of sinking before the palm is switched off
  float depth = -5.0f;          // the height it sinks to
  float sinkingSpeed = 5.0f;    // the sinking's duration in seconds
};

// Turns its object about its own z axis by sin(3 t) x amplitude degrees each frame.
class TokenGangCanibal final : public engine::Behaviour {
 public:
  float amplitude = 0.1f;

 protected:
  void Update() override;
};

// Moves the player (the object tagged "Player", found at start) to the end position when
// anything enters its trigger.
class CharacterTransfer final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  void SetEndPosition(engine::Transform* end) { endPosition_ = end; }
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Transform> endPosition_;
  engine::Ref<engine::GameObject> playerInScene_;
};

// Hides the first mesh renderer of what enters tagged "DisableObject", and shows it again when
// such a collider leaves.
class CameraTrigger final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace cairn
