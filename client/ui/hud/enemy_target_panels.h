#pragma once
// The HUD's panels of the enemy the player has locked onto: its name, level, health and effects.
//
// - The damage panel: BotStatusShower drives the DamageShower on its object. It opens when a
//   different enemy becomes the target, shows each hit as a trailing bar (it jumps to the level
//   before the hit and follows the main bar after 0.5 s), never shows less than 1 health while
//   it is up, and hides when the target is dropped, gone or switched off, or when the enemy is
//   dead and the trailing bar has drained.
// - The target stats panels (TargetStatsShower): one authored for bosses, one for the others;
//   each shows itself only for its kind and keeps listening while hidden.
//
//   SetCurrentEnemyAimingTarget(crabAim)  ->  damage panel filled from the crab's body
//   BotDamageEvent for the crab           ->  SetDamage: the trailing bar at the pre-hit level
//
// Both follow the player controller's SetCurrentEnemyAimingTarget and read the enemy's body
// (BotController) and definition. The effect rows are found as ITargetEffectsRow.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ai/body/bot_events.h"
#include "client/ui/raft_colors.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class AimingTarget;
class BotController;
class BotTemporaryEffectHandler;
class ITemporaryEffectHandler;
struct BuffAddEvent;
struct BuffAddStackEvent;
struct BuffRemoveEvent;
struct BuffRemoveStackEvent;
struct SetCurrentEnemyAimingTarget;
namespace engine {
class GameObject;
class Image;
class Text;
class Sprite;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

class ITargetEffectsRow;
class StatIndicatorNew;

// Colours by the level difference between player and enemy. The codes are all white.
struct DangerColors {
  static constexpr const char* MinDangerColorCode = "#FFFFFF";
  static constexpr const char* MedDangerColorCode = "#FFFFFF";
  static constexpr const char* MaxDangerColorCode = "#FFFFFF";
  static engine::Color MinDangerColor();
  static engine::Color MedDangerColor();
  static engine::Color MaxDangerColor();

  static std::string GetColorCodeFromLevels(int playerLvl, int warningLvl);
  // player - enemy above 5: minimum; -5..5: medium; -6 and below: maximum.
  static engine::Color GetColorFromLevels(int playerLvl, int mobDefLvl);
};

// The bar colours of the damage panel: aggressive enemies red, the others yellow.
inline constexpr engine::Color kAggressiveHealthColor = RaftColors::Red;
inline constexpr engine::Color kOtherHealthColor = RaftColors::Yellow;

// "<color=CODE>" + the upper-cased localised name of the enemy + "</color>".
std::string EnemyPanelName(engine::World& world, const std::string& nameKey, const std::string& colorCode);

// What the damage panel shows.
struct DamageInfo {
  float TimeStartShow = 0;
  float BackgroundHealthDelayStart = 0;
  std::string NameOfEnemy;
  float TargetHp = 0;
  float TargetNormalizedHp = 0;
  BotType TypeOfEnemy = BotType::Neutral;
  engine::Color HealthColor{0, 0, 0, 0};
  std::string DangerColorCode;
  std::string LevelOfEnemy;
  std::shared_ptr<const engine::Sprite> SpecialPropertiesIcon;
  float MaxHp = 0;
};

class DamageShower final : public engine::Behaviour {
 public:
  // The last health text, made again only when one of its parts changes.
  class EnemyHealthStringCache {
   public:
    const std::string& GetValue(const std::string& dangerColorCode, int hp, float maxHp);

   private:
    std::string _dangerColorCode;
    int _hp = 0;
    float _maxHp = 0;
    std::string _value;
    bool _filled = false;
  };

  DamageShower() = default;
  DamageShower(const DamageShower& original);

  engine::Ref<engine::GameObject> _container;
  engine::Ref<engine::Text> _enemyName;
  engine::Ref<engine::Text> _enemyLVL;
  engine::Ref<engine::Text> _enemyHealthText;
  engine::Ref<engine::Image> _enemyHealth;
  engine::Ref<engine::Image> _backgroundEnemyHealth;
  engine::Ref<ITargetEffectsRow> _temporaryEffectsUI;
  engine::Ref<engine::Image> _specialPropertiesIcon;
  float _damageFillAmountToHide = 0.0f;
  float _damageShowDelay = 0.5f;
  float _fillAmountLerpSpeed = 5.0f;

  bool ForceDeactivate = false;

  // Throws the definitions' DefinitionNotFoundError for an unknown enemy id.
  void ShowPanel(const std::string& mobId, float normalizedHp, float currentHP, BotType typeOfEnemy);
  void SetDamage(const std::string& mobId, float currentHP, float maxHP, float damage, BotType typeOfEnemy);

  const DamageInfo& CurrentInfo() const { return _currentInfo; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Fill(const std::string& mobId, float currentHP, float normalizedHp, BotType typeOfEnemy);

  engine::Ref<engine::GameObject> _specialPropertiesIconRoot;
  DamageInfo _currentInfo;
  bool _filled = false;  // an enemy's numbers are in _currentInfo: before, there is nothing to show
  EnemyHealthStringCache _enemyHealthStringCache;
};

// Drives the damage panel and the effect row on its object from the player's enemy target.
class BotStatusShower final : public engine::Behaviour {
 public:
  BotStatusShower() = default;
  // A copy follows no target yet.
  BotStatusShower(const BotStatusShower& original);

  void OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e);
  void OnBotDamage(const BotDamageEvent& e);
  void OnBuffAddStack(const BuffAddStackEvent& e);
  void OnBuffRemoveStack(const BuffRemoveStackEvent& e);
  const Lifetime& GetLifetime() const { return _lifetime; }

  AimingTarget* CurrentTarget() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Follow(bool subscribe);
  void SetRowActive(bool active);

  engine::Ref<DamageShower> _damageShower;
  engine::Ref<ITargetEffectsRow> _temporaryEffectsUI;
  engine::Ref<AimingTarget> _currentTarget;
  engine::Ref<BotController> _botController;
  engine::Ref<ITemporaryEffectHandler> _temporaryEffectHandler;
  bool _targetShown = false;  // the current target is a set-up enemy body the panel was filled for
  bool _subscribed = false;
  Lifetime _lifetime;
};

// The compact panel of one kind of enemy (bosses, or the others).
class TargetStatsShower final : public engine::Behaviour {
 public:
  TargetStatsShower() = default;
  TargetStatsShower(const TargetStatsShower& original);

  engine::Ref<StatIndicatorNew> _healthIndicator;
  engine::Ref<engine::Text> _healthText;
  engine::Ref<engine::Text> _lvlText;
  engine::Ref<engine::Text> _enemyName;
  engine::Ref<ITargetEffectsRow> _tempEffectsUi;
  bool _isBoss = false;
  engine::Ref<engine::Image> _targetIcon;

  void OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e);
  void OnBotHealthChanged(const BotHealthChangedEvent& e);
  void OnBuffAdd(const BuffAddEvent& e);
  void OnBuffRemove(const BuffRemoveEvent& e);
  void OnBuffAddStack(const BuffAddStackEvent& e);
  void OnBuffRemoveStack(const BuffRemoveStackEvent& e);
  const Lifetime& GetLifetime() const { return _lifetime; }

  AimingTarget* CurrentTarget() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Follow(bool subscribe);
  void Redraw();
  // The buff's id when the event is for the bound handler's container.
  const std::string* BuffIdFor(int32_t containerId, int32_t buffHash);

  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<BotTemporaryEffectHandler> _temporaryEffectHandler;
  std::string _buffId;
  bool _subscribed = false;
  Lifetime _lifetime;
};

// The panels, built in code under the HUD's root: the damage panel with its driver and the boss's
// and other enemies' stats panels. Each has an empty "Effects" place for its effect row: addRow,
// when given, puts the row there (a component that is an ITargetEffectsRow).
using EnemyEffectsRowBuilder = std::function<void(engine::GameObject& effectsPlace)>;
// The three panels built in the HUD's place kHudTargetPanels ("TargetPanels/EnemyPanels", right
// of the quest tracker), for the HUD template's widgets builder.
void AddEnemyTargetPanels(engine::GameObject& hudRoot, const EnemyEffectsRowBuilder& addRow = {});

}  // namespace cairn::ui::hud
