#pragma once
// The two scene singletons that turn time on the character's scenes into the logic's commands
// (both kept across scene loads):
//
//   HomeRegenManager     while a decoration with the regeneration ability stands at home, heals
//                        the player every TickPerSecond seconds on "Location_Home" by HpChange,
//                        never past the maximum, in whole points, through the damage command
//                        ProceedCrystalDamage(negative amount, "HomeRegen")
//   BuffsTickController  every frame on a game scene, the buffs module's tick when due, then
//                        (off the global map) the bots' buff tick when due
//
// The logic's period-tick events that a buff tick raises reach the characters' temporary-effect
// handlers through the event bridge. Both read the game through the core's facade and change it
// only through its commands. Main thread only.

#include <optional>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/events/lifetime.h"

namespace cairn {

struct DecorAbilitiesChangedEvent;
struct GameCoreInitializeEvent;
class DecorAbilitiesDef;

class HomeRegenManager final : public SingletonComponent<HomeRegenManager> {
 public:
  static constexpr const char* kDamageSource = "HomeRegen";

  struct Regeneration {
    float TickPerSecond = 0;
    float HpChange = 0;
  };

  HomeRegenManager() = default;
  HomeRegenManager(const HomeRegenManager& original) : SingletonComponent(original) {}

  // The regeneration of the active decoration, none without one.
  const std::optional<Regeneration>& Data() const { return _data; }
  float Timer() const { return _timer; }

  // Takes the last regeneration ability of the list. A regeneration ability whose data is not
  // regeneration data is a content error: logged, and the list's processing ends there.
  void ProcessAbilities(const std::vector<const DecorAbilitiesDef*>& defs);

  void OnDecorAbilitiesChanged(const DecorAbilitiesChangedEvent& e);
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  void Setup();

  std::optional<Regeneration> _data;
  float _timer = 0;
  bool initialized_ = false;
  Lifetime lifetime_;  // last
};

class BuffsTickController final : public SingletonComponent<BuffsTickController> {
 public:
  static constexpr const char* HungerDamageEffectID = "Hunger_buff";
  static constexpr const char* ThirstDamageEffectID = "Thirst_buff";
  static constexpr const char* XPBoostEffectID = "XPBoost_buff";

  BuffsTickController() = default;
  BuffsTickController(const BuffsTickController& original) : SingletonComponent(original) {}

 protected:
  void Update() override;

 private:
  bool failed_ = false;
};

}  // namespace cairn
