#pragma once
// The HUD's level texts and motorcycle indicators.
//
// PlayerLvl and ViewPlayerLvlIndicator write the player's level on each level-up and tint
// themselves while an experience boost runs. TransportFuelIndicator shows the motorcycle's
// charge on a StatIndicatorNew bar and hides, with its icon, while the player has none.
// MotorcycleIndicators writes the charge as a percentage and flashes red when the player tries
// to ride with none; it takes the player's motorcycle when it is made and keeps it, so a
// motorcycle obtained later shows on indicators made afterwards.

#include <memory>

#include "core/events/lifetime.h"
#include "core/defs/hashed_id.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/tween/ease.h"

namespace cairn {
class Definitions;
class MotorcycleSettings;
struct LevelUpEvent;
struct MotorcycleChargeChangedEvent;
struct TryMoveWithNoCharge;
namespace engine {
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

class StatIndicatorNew;

// The level's colour while an experience boost runs, on both level indicators.
inline constexpr engine::Color kXpBoostLevelColor{0.28235295f, 0.45490196f, 0.019607844f, 1.0f};

class PlayerLvl final : public engine::Behaviour {
 public:
  PlayerLvl() = default;
  PlayerLvl(const PlayerLvl&) = default;

  bool addLvlLine = true;  // "7\nLVL" (the word in the player's language) rather than "7"
  engine::Ref<engine::Text> _lvlLine;  // optional: the label tinted during a boost
  engine::Color _xpBoostLvlLineTextColor = kXpBoostLevelColor;

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLevelUp(const LevelUpEvent&) { Redraw(); }
  void Redraw();

  engine::Color _defaultLvlLineTextColor;
  bool _updateLvlLine = false;
  engine::Ref<engine::Text> _playerLvlText;
  // The word under the number follows a change of language.
  engine::Signal<>::Connection language_ = 0;
  Lifetime _lifetime;
};

class ViewPlayerLvlIndicator final : public engine::Behaviour {
 public:
  ViewPlayerLvlIndicator() = default;
  ViewPlayerLvlIndicator(const ViewPlayerLvlIndicator&) = default;

  engine::Ref<engine::Text> _playerLvlText;
  engine::Color _defaultColor = engine::Color::White();
  engine::Color _xpBoostColor = kXpBoostLevelColor;

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLevelUp(const LevelUpEvent&) { Redraw(); }
  void Redraw();

  Lifetime _lifetime;
};

class TransportFuelIndicator final : public engine::Behaviour {
 public:
  TransportFuelIndicator() = default;
  TransportFuelIndicator(const TransportFuelIndicator&) = default;

  engine::Ref<engine::Text> _valuesText;
  engine::Ref<StatIndicatorNew> _statIndicator;
  engine::Ref<engine::Image> _icon;
  bool _showMax = false;

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChargeChanged(const MotorcycleChargeChangedEvent&);
  void Initialise();
  // Writes the charge text; the bar's fraction (0 without a motorcycle).
  float Value();

  Lifetime _lifetime;
};

class MotorcycleIndicators final : public engine::Behaviour {
 public:
  MotorcycleIndicators() = default;
  // A copy takes its motorcycle when it is made, as every indicator does.
  MotorcycleIndicators(const MotorcycleIndicators& original);

  engine::Ref<engine::Text> _fuelText;
  engine::Ref<engine::Image> _fuelImage;
  engine::Color _warningColcor = engine::Color::Red();
  float _warningAnimationTime = 0.0f;  // the whole flash, there and back
  engine::Ease _warningAnimationEase = engine::Ease::Linear;

  WithIdItemHashName MotorcycleId() const { return _motorcycleID; }
  bool IsPlayingAnimation() const { return _isPlayingAnimation; }
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChargeChanged(const MotorcycleChargeChangedEvent&) { ShowPercentage(); }
  void OnTryMoveWithNoCharge(const TryMoveWithNoCharge&);
  void ShowPercentage();

  WithIdItemHashName _motorcycleID;
  std::shared_ptr<const cairn::Definitions> _heldDefinitions;  // keeps _definitions alive
  const MotorcycleSettings* _definitions = nullptr;
  engine::Color _baseColor;
  bool _isPlayingAnimation = false;
  Lifetime _lifetime;
};

}  // namespace cairn::ui::hud
