#pragma once
// The health bar that floats over an enemy: a front bar that slides to the bot's health
// fraction, and a back bar that keeps the level from before each hit for a moment and then
// catches up, so every hit shows as a shrinking strip. A dead bot's bar hides once the strip
// has run out.
//
//   InstallBotHealthBarTemplate(world);             // "HealthBar", built in code
//   bot.AddComponent<BotHealthBarController>();     // the bot carries an IHealthBarBot
//
// The bar listens to the bot's damage notification only; the body owns health and death.

#include <functional>
#include <memory>
#include <string>

#include "client/ai/body/bot_events.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Material;
class SpriteRenderer;
class World;
}  // namespace engine

inline constexpr const char* kHealthBarTemplate = "HealthBar";

// What the bar reads of the enemy body on its object.
class IHealthBarBot {
 public:
  virtual ~IHealthBarBot() = default;
  // Adds a listener to the body's damage notification (raised with the total of every hit
  // taken while alive, after the health has been lowered), after those already there.
  virtual void ListenToDamage(std::function<void(float)> listener) = 0;
  virtual bool IsDead() const = 0;
  virtual float Heath() const = 0;
  virtual float MaxHealth() const = 0;
  // The id of the enemy's definition record; its text key is the id + "_key".
  virtual std::string EnemyId() const = 0;
};

// The front colours by kind, from the shared UI colour table.
struct BotHealthColors {
  static constexpr engine::Color LightRed{0.80078125f, 0.23046875f, 0.1796875f, 1};
  static constexpr engine::Color Yellow{0.76171875f, 0.55859375f, 0.0703125f, 1};
  static constexpr engine::Color Of(BotType type) { return type == BotType::Aggressive ? LightRed : Yellow; }
};

// A sprite filled to a fraction by its own material's "_Fill" (the sprite shader draws that
// share); the sprite renderer's fill follows so that pictures of the scene show it too.
class FilledSpriteRenderer final : public engine::Behaviour {
 public:
  FilledSpriteRenderer() = default;
  FilledSpriteRenderer(const FilledSpriteRenderer& original);

  static int Fill();
  float FillAmount();
  void SetFillAmount(float amount);
  engine::Color GetColor() const;
  void SetColor(engine::Color color);

 protected:
  void Awake() override;

 private:
  // The sprite renderer of this object and its own material, taken on first need.
  engine::SpriteRenderer* Sprite();
  engine::Material* OwnMaterial();

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  std::shared_ptr<engine::Material> _material;
};

// The last reported state of the bar's bot (the fields the bar uses).
struct DamageInfo {
  float TimeStartShow = 0;
  float BackgroundHealthDelayStart = 0;
  std::string NameOfEnemy;
  float TargetHp = 0;
  float TargetNormalizedHp = 0;
  BotType TypeOfEnemy = BotType::Neutral;
  engine::Color HealthColor = engine::Color::White();
};

class SpriteRendererHealthBar final : public engine::Behaviour {
 public:
  SpriteRendererHealthBar() = default;
  SpriteRendererHealthBar(const SpriteRendererHealthBar&) = default;

  void SetUp(FilledSpriteRenderer& health, FilledSpriteRenderer& damage) {
    _health = health;
    _damage = damage;
  }

  void ShowPanel(const std::string& name, float normalizedHp, float currentHP, BotType typeOfEnemy);
  // currentHP is the health after the hit, damage what the hit took. A hidden bar stays hidden.
  void SetDamage(const std::string& name, float currentHP, float maxHP, float damage, BotType typeOfEnemy);
  void HidePanel();

  const DamageInfo& CurrentInfo() const { return _currentInfo; }
  float HealthFillAmount() const { return _healthFillAmount; }
  float DamageFillAmount() const { return _damageFillAmount; }
  FilledSpriteRenderer* Health() const { return _health.Get(); }
  FilledSpriteRenderer* Damage() const { return _damage.Get(); }

 protected:
  void Update() override;

 private:
  float Now() const;

  engine::Ref<FilledSpriteRenderer> _health;
  engine::Ref<FilledSpriteRenderer> _damage;
  DamageInfo _currentInfo;
  float _healthFillAmount = 0;
  float _damageFillAmount = 0;
  float _damageFillAmountToHide = 0.1f;
  float _damageShowDelay = 0.5f;
  float _fillAmountLerpSpeed = 5;
};

class BotHealthBarController final : public engine::Behaviour {
 public:
  BotHealthBarController() = default;
  BotHealthBarController(const BotHealthBarController&) = default;

  void SetBarOffset(engine::Vector3 offset) { _barOffset = offset; }
  void SetShowHealthBar(bool show) { _showHealtBar = show; }
  SpriteRendererHealthBar* Bar() const { return _healthBar.Get(); }

  void OnReceiveDamage(float damage);

 protected:
  void Start() override;

 private:
  std::string LocalizedName() const;

  engine::Vector3 _barOffset;
  bool _showHealtBar = true;
  IHealthBarBot* _botController = nullptr;  // on this object, so it lives as long as the bar
  engine::Ref<SpriteRendererHealthBar> _healthBar;
};

// Registers the "HealthBar" template (a back and a front bar), with the game's content.
void InstallBotHealthBarTemplate(engine::World& world);

}  // namespace cairn
