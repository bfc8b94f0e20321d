#pragma once
// The markers above the player: PlayerIndicatorsInitializer places the hunger-and-thirst marker
// and the speech-bubble shower (the templates "PlayerStatsIndicator" and "PlayerPhrasesShower")
// above the player's object at start and hides both while the base-building mode is on;
// PlayerStatsIndicator shows a hunger or thirst sprite over the head while that stat is critical
// (the critical sprite), very or over critical (the on-damage sprite), and nothing while normal.
// InstallPlayerIndicatorTemplates registers the two templates, built in code.

#include <memory>

#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn {

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class World;
}  // namespace engine

struct ActivateBuildMode;
struct DeactivateBuildMode;

void InstallPlayerIndicatorTemplates(engine::World& world);

class PlayerStatsIndicator final : public engine::Behaviour {
 public:
  struct Sprites {
    std::shared_ptr<const engine::Sprite> HungerCritical, ThirstCritical, HungerOnDamage, ThirstOnDamage;
  };
  PlayerStatsIndicator() = default;
  PlayerStatsIndicator(const PlayerStatsIndicator& original);

  // The template's values.
  void SetUp(engine::SpriteRenderer& hunger, engine::SpriteRenderer& thirst, Sprites sprites);
  engine::SpriteRenderer* Hunger() const { return _hunger.Get(); }
  engine::SpriteRenderer* Thirst() const { return _thirst.Get(); }
  const Sprites& GetSprites() const { return sprites_; }

  void OnHungerChange(const HungerAndThirstModule::HungerChangeEvent&);
  void OnThirstChange(const HungerAndThirstModule::ThirstChangeEvent&);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh(engine::SpriteRenderer* marker, HungerAndThirstModule::StatState state,
               const std::shared_ptr<const engine::Sprite>& critical, const std::shared_ptr<const engine::Sprite>& onDamage);
  void RefreshHunger();
  void RefreshThirst();

  engine::Ref<engine::SpriteRenderer> _hunger;
  engine::Ref<engine::SpriteRenderer> _thirst;
  Sprites sprites_;
  bool subscribed_ = false;
  Lifetime _lifetime;  // last
};

class PlayerIndicatorsInitializer final : public engine::Behaviour {
 public:
  PlayerIndicatorsInitializer() = default;
  PlayerIndicatorsInitializer(const PlayerIndicatorsInitializer& original) : engine::Behaviour(original) {}

  engine::GameObject* StatsIndicator() const { return _playerStatsIndicator.Get(); }
  engine::GameObject* PhrasesShower() const { return _playerPhrasesShower.Get(); }

  void OnActivateBuildMode(const ActivateBuildMode&);
  void OnDeactivateBuildMode(const DeactivateBuildMode&);
  const Lifetime& GetLifetime() const { return _lifetime; }

  engine::Vector3 _statsIndicatorOffset{0.0f, 0.38f, 0.0f};
  engine::Vector3 _phrasesIndicatorOffset{0.0f, 1.5f, 0.0f};

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetShown(bool shown);

  engine::Ref<engine::GameObject> _playerStatsIndicator;
  engine::Ref<engine::GameObject> _playerPhrasesShower;
  Lifetime _lifetime;  // last
};

}  // namespace cairn
