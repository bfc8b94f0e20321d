#pragma once
// The HUD's action area: the attack button's one-hand or two-hand look, the round badges of the
// main and the off-hand weapon with a durability ring, the switch-weapon button, the button that
// uses the current target, and the quick-use slot with its cooldown. Each reads the game through
// the facade's direct reads and changes it only through its commands; each subscribes while
// enabled. The attack, use and auto-harvest presses themselves are the joystick buttons "Fire3",
// "Using" and "Auto" on the same objects, read by the player controller and the toggle.
//
//   the template: attack.AddComponent<AttackButtonView>(), badge.AddComponent<MainWeaponView>(), ...
//   FastUsageButton: a tap uses the slot's item; the cooldown shows truncate(seconds left) + 1.

#include <functional>
#include <memory>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/tween/gradient.h"
#include "logic/items/item_types.h"

namespace cairn {
class Commands;
class GameItemDef;
class Weapon;
struct EquipmentChangeEvent;
struct FastUsageSlotChangeEvent;
struct OnSwitchWeaponSlotEvent;
struct SetCurrentUseAimingTarget;
struct WeaponChangeEvent;
class AimingTarget;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class JoystickButton;
class RichText;
class Sprite;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CooldownIndicator;

// Shows the one-hand container or, for a paired weapon, the two-hand one.
class AttackButtonView final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> oneHandButtonViewContainer;
  engine::Ref<engine::GameObject> twoHandButtonViewContainer;

  void OnWeaponChange(const WeaponChangeEvent&) { Refresh(); }
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) { Refresh(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// A weapon's badge: its icon, its rarity's background and a ring filled with its durability.
class BaseWeaponView : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Image> _imageCircle;
  engine::Ref<engine::Image> _weaponImage;
  bool useDurabilityGradient = false;
  engine::Gradient durabilityGradient;

  void OnWeaponChange(const WeaponChangeEvent&) { Refresh(); }
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) { Refresh(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  BaseWeaponView() = default;
  BaseWeaponView(const BaseWeaponView& original) = default;

  virtual bool IsEquipped(const Commands& commands) const = 0;
  virtual const Weapon* ItemDef(const Commands& commands) const = 0;
  virtual float GetDurability(const Commands& commands) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class MainWeaponView final : public BaseWeaponView {
 protected:
  bool IsEquipped(const Commands& commands) const override;
  const Weapon* ItemDef(const Commands& commands) const override;
  float GetDurability(const Commands& commands) const override;
};

class OffhandWeaponView final : public BaseWeaponView {
 protected:
  bool IsEquipped(const Commands& commands) const override;
  const Weapon* ItemDef(const Commands& commands) const override;
  float GetDurability(const Commands& commands) const override;
};

// Visible and clickable only with an off-hand weapon; a click ends auto-harvest, then swaps the
// hands through the facade.
class SwitchWeaponButton final : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _weaponImage;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  void OnWeaponChange(const WeaponChangeEvent&) { Refresh(); }
  void OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) { Refresh(); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The use button: the joystick button "Using" on its object, its icon the current usable
// target's (fully lit at once) or none (fading to the disabled colour).
class InteractionButton final : public engine::Behaviour {
 public:
  using SpriteRef = std::shared_ptr<const engine::Sprite>;

  engine::Ref<engine::Image> _interactionIcon;
  engine::Color _disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
  engine::Color _enabledColor{1, 1, 1, 1};
  float _colorChangeSpeed = 4.0f;  // share of the remaining difference a second

  void Setup(SpriteRef overrideSprite, engine::Color targetColor, engine::Color currentColor);
  void UpdateInteractionSprite(SpriteRef sprite) { Setup(std::move(sprite), _enabledColor, _enabledColor); }
  engine::Color TargetColor() const { return _targetColor; }

  void OnSetCurrentUseAimingTarget(const SetCurrentUseAimingTarget& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(AimingTarget* target);
  engine::Color _targetColor{1, 1, 1, 1};
  engine::Ref<engine::JoystickButton> _btn;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The quick-use slot: the item's icon, count and rarity; a tap uses it; while its cooldown runs
// the overlay fills and counts the seconds, and the icon is half transparent.
class FastUsageButton final : public engine::Behaviour {
 public:
  using SpriteRef = std::shared_ptr<const engine::Sprite>;

  SpriteRef _defaultIcon;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _countImage;
  engine::Ref<engine::Text> _countText;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _buttonImg;
  EquipType _slotType = EquipType::Fastslot;
  engine::Ref<CooldownIndicator> _cooldownIndicator;
  engine::Ref<engine::Image> _rarityIcon;
  engine::Color _iconColor{1, 1, 1, 1};

  // An extra callback after a click.
  std::function<void()>& OnClick() { return onClick_; }

  void OnEquipmentChange(const EquipmentChangeEvent&) { Redraw(); }
  void OnFastUsageSlotChange(const FastUsageSlotChangeEvent&) { Redraw(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Click();
  void Redraw();
  void ShowCooldown(const Commands& commands);
  std::function<void()> onClick_;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
