#pragma once
// The HUD's player stat indicators and the worn-equipment figure.
//
// Two families show health and stamina. The newer one (PlayerHealthIndicator,
// PlayerStaminaIndicator) writes the value (rounded up) beside a StatIndicatorNew bar and lets
// the bar animate each change. The older one (StatIndicator: HealthIndicator, StaminaIndicator)
// moves its own three filled images every frame, never shows less than 1 and floats a counter of
// each change ("+5" in green, "-5" in orange) over the bar. Its label texts are kept per
// (value, maximum), so a steady display makes no new text.
//
// BodyStatusShower colours the body parts of the equipment whose durability runs low and shows
// the figure only while one does. All of them read through the facade and follow the logic's
// events while enabled. The facade is read each time, never kept: a component may outlive a
// game core.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "logic/survival/stats.h"

namespace cairn {
struct LevelUpEvent;
struct PlayerStatsHealthChangedEvent;
struct PlayerStatsStaminaChangedEvent;
struct ResetPlayerStatsEvent;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

class StatIndicatorNew;

// The shared part of the newer indicators; each subclass follows its own stat's event.
class PlayerStatBarIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _valuesText;
  engine::Ref<StatIndicatorNew> _statIndicator;
  bool _showMax = false;

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  PlayerStatBarIndicator(Stats stat, Stats maxStat) : stat_(stat), maxStat_(maxStat) {}
  PlayerStatBarIndicator(const PlayerStatBarIndicator&) = default;

  void Start() override;
  // Reads the stat, clamped to its maximum, and sets the bar without animation.
  void Initialise();
  // Reads the stat as it is and lets the bar animate to it.
  void Changed();

 private:
  void ShowValue(float value, float max);

  Stats stat_;
  Stats maxStat_;
  Lifetime _lifetime;
};

class PlayerHealthIndicator final : public PlayerStatBarIndicator {
 public:
  PlayerHealthIndicator() : PlayerStatBarIndicator(Stats::Health, Stats::MaxHealth) {}
  PlayerHealthIndicator(const PlayerHealthIndicator&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged(const PlayerStatsHealthChangedEvent&) { Changed(); }
};

class PlayerStaminaIndicator final : public PlayerStatBarIndicator {
 public:
  PlayerStaminaIndicator() : PlayerStatBarIndicator(Stats::Stamina, Stats::MaxStamina) {}
  PlayerStaminaIndicator(const PlayerStaminaIndicator&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged(const PlayerStatsStaminaChangedEvent&) { Changed(); }
};

// The older family: the stat and its maximum are set per instance (health by default).
class StatIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _statImage;
  engine::Ref<engine::Image> _damageImage;
  engine::Ref<engine::Image> _healImage;
  engine::Ref<engine::Text> _statValueLabel;
  engine::Ref<engine::GameObject> _healthCounterObj;  // the counter's template; carries a FadeOutText
  Stats _stat = Stats::Health;
  Stats _maxStat = Stats::MaxHealth;

  // The label of (value, max): "<color=#E3DEC1>" value (at least 1) "</color>/" max, each
  // truncated; kept once made.
  static const std::string& LabelText(engine::World& world, float value, float max);

  const std::vector<engine::Ref<engine::GameObject>>& Counters() const { return _countObjPool; }
  float StatTarget() const { return _statTarget; }
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  StatIndicator() = default;
  StatIndicator(const StatIndicator&) = default;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Changed();

 private:
  void OnReset(const ResetPlayerStatsEvent&) { Changed(); }
  void OnLevelUp(const LevelUpEvent&) { Changed(); }
  float Read(Stats stat) const;
  engine::GameObject* TakeCounter();

  std::vector<engine::Ref<engine::GameObject>> _countObjPool;
  float _oldValue = 0.0f;
  float _statTarget = 0.0f;
  float _statTransition = 0.0f;
  float _backgroundTransition = 0.0f;
  float _startTransitionTimer = 0.0f;
  float _statWidth = 0.0f;
  float _oldMaxValue = 0.0f;
  Lifetime _lifetime;
};

class HealthIndicator final : public StatIndicator {
 public:
  HealthIndicator() = default;
  HealthIndicator(const HealthIndicator&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged(const PlayerStatsHealthChangedEvent&) { Changed(); }
};

class StaminaIndicator final : public StatIndicator {
 public:
  StaminaIndicator() = default;
  StaminaIndicator(const StaminaIndicator&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged(const PlayerStatsStaminaChangedEvent&) { Changed(); }
};

class BodyStatusShower final : public engine::Behaviour {
 public:
  BodyStatusShower() = default;
  BodyStatusShower(const BodyStatusShower&) = default;

  static constexpr engine::Color _yellowColor{0.99609375f, 0.66015625f, 0.09375f, 1.0f};
  static constexpr engine::Color _redColor{0.87890625f, 0.1953125f, 0.1015625f, 1.0f};

  engine::Ref<engine::GameObject> _imagesContainer;
  engine::Ref<engine::Image> _head;
  engine::Ref<engine::Image> _boots;
  engine::Ref<engine::Image> _pants;
  engine::Ref<engine::Image> _body;
  engine::Ref<engine::Image> _hands;
  engine::Ref<engine::Image> _mainHandWeapon;
  engine::Ref<engine::Image> _offHandWeapon;

 protected:
  void Update() override;

 private:
  // White above half; else yellow down to a quarter, red below, and the figure shows.
  engine::Color ColorFor(float durability);

  bool _anyYellowoOrRed = false;
};

// Kept on the HUD for its satiety picture; nothing asks it for a level.
class SatietyChecker final : public engine::Behaviour {
 public:
  enum class SatietyLevel { UltraLow = 0, Low = 1, Middle = 2, High = 3 };

  SatietyChecker() = default;
  SatietyChecker(const SatietyChecker&) = default;

  static constexpr engine::Color _yellowColor = BodyStatusShower::_yellowColor;
  static constexpr engine::Color _redColor = BodyStatusShower::_redColor;
  static constexpr engine::Color _greenColor{0.21875f, 0.80859375f, 0.3046875f, 1.0f};

  static SatietyLevel GetSatietyLevel(int value);
  // Throws std::logic_error for a level outside the four.
  static engine::Color GetColor(SatietyLevel level);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Image> _satiety;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Image> _bg;
};

}  // namespace cairn::ui::hud
