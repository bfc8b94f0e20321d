#pragma once
// What makes a world object something the player can aim at: an enemy to attack or a usable
// object (a resource, a chest, a door, an interaction). It carries the target's kind, search
// priority (lower is preferred), aim offset, interaction kind and icon, reach and interaction
// point, and owns the selection marker shown under the object while it is selected.
//
// Every enabled target is listed in the world's registries (AimingTargets::Of(world)), in order
// of registration, at most once in each: All, Resources (with an island resource), Enemy (with
// a mob) and Chests (with a chest). A target joins when enabled and leaves when disabled, except
// that a chest stays in Chests after it is disabled or destroyed: every entry is a handle, and
// one whose target is gone reads empty, so its readers skip it.
//
//   AimingTargets::Of(world).Enemy.ForEach([&](AimingTarget& t) { ... });

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/character/components/character_components.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class GameObject;
class Sprite;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn {

class AimingTarget;

struct AimingTargets {
  static AimingTargets& Of(engine::World& world);
  engine::ObjectRegistry<AimingTarget> All;
  engine::ObjectRegistry<AimingTarget> Resources;
  engine::ObjectRegistry<AimingTarget> Enemy;
  engine::ObjectRegistry<AimingTarget> Chests;
};

class AimingTarget : public engine::Behaviour {
 public:
  enum class TargetType : int { Enemy = 0, Usable = 1 };
  enum class SelectorType : int { V1 = 0, V2 = 1, Collectable = 2 };

  static constexpr float kDefaultReachDistance = 2.0f;

  // The scene's values, set before the object is first active.
  struct Setup {
    TargetType Type = TargetType::Enemy;
    float Priority = 1.0f;
    engine::Vector3 TargetOffset{0.0f, 1.5f, 0.0f};
    User::UseID InteractionID = User::UseID::ChopAxe;
    float SelectorSizeMult = 1.0f;
    engine::Vector3 SelectorOffset{0.0f, 0.01f, 0.0f};
    std::string OverrideSelectorColor;
    SelectorType Selector = SelectorType::V1;
    bool NeedShowIconAlways = false;
    bool InteractWithClosestPoint = false;
  };

  AimingTarget() = default;
  explicit AimingTarget(Setup setup);
  AimingTarget(const AimingTarget& original);
  ~AimingTarget() override;

  // ---- settings from code ----
  void SetupSettings(TargetType type, float priority, engine::Vector3 targetOffset, User::UseID interactionId);
  void SetUseType(User::UseID interactionId);
  void SetOverrideInteractionSpriteName(std::string name);
  std::string GetInteractionSpriteName() const;
  // The interaction sprite of that name from the item visuals.
  std::shared_ptr<const engine::Sprite> GetInteractionSprite() const;
  void SetOverrideReachDistance(float distance) { overrideReachDistance_ = distance; }
  const std::string& OverrideSelectorColor() const { return setup_.OverrideSelectorColor; }
  void SetOverrideSelectorColor(const std::string& color);
  void SetInteractPosition(engine::Transform* position);

  // ---- reads ----
  TargetType GetTargetType() const { return setup_.Type; }
  float GetPriority() const { return setup_.Priority; }
  engine::Vector3 GetTargetOffset() const { return setup_.TargetOffset; }
  User::UseID InteractionID() const { return setup_.InteractionID; }
  const std::string& OverrideInteractionSpriteName() const { return overrideSpriteName_; }
  float ReachDistance() const { return overrideReachDistance_.value_or(defaultReachDistance); }
  bool NeedShowIconAlways() const { return setup_.NeedShowIconAlways; }
  bool IsSelected() const { return isSelected_; }
  // The marker, once made.
  engine::GameObject* Marker() const { return selector_.Get(); }

  IDamageable* GetDamagable() const;
  Attacker::ITargetable* GetTargetable() const;
  User::IUsable* GetUsable() const;

  // The world-object components of the same object, found when it is enabled (settable).
  IMob* AsIMob() const { return asMob_.Get(); }
  void SetAsIMob(IMob* mob) { asMob_ = mob; }
  IIslandResource* AsIslandRes() const { return asResource_.Get(); }
  void SetAsIslandRes(IIslandResource* resource) { asResource_ = resource; }
  IIslandChest* AsIslandChest() const { return asChest_.Get(); }
  void SetAsIslandChest(IIslandChest* chest) { asChest_ = chest; }

  // ---- selection and life ----
  void SetSelected(bool selected);
  // No island resource, or one not gathered.
  bool IsAlive() const;
  // A bot AI that reports itself neutral.
  bool IsNeutralMob() const;
  // Switches this component off, which takes it out of the lists.
  void Disable();
  void RemoveFromTargets();

  engine::Vector3 GetInteractPosition() const;
  // Where the player interacts: the navigation-mesh point (area mask 1) nearest to the
  // interaction position within reach, unless the closest point to the interactor is asked for
  // or there is none.
  engine::Vector3 GetInteractPoint(engine::Vector3 interactorPosition) const;

  // Raised when the override icon name changes. A list, so that a listener that follows the
  // target only for a while (the HUD's use/attack switch) can leave without dropping the others.
  engine::UiEvent<const std::string&> OnUpdateIcon;
  // Raised when the selection state changes.
  std::function<void(bool)> OnSetSelected;

  float defaultReachDistance = kDefaultReachDistance;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetUpOnce();
  static std::string IconNameOf(User::UseID id);

  Setup setup_;
  std::string overrideSpriteName_;
  std::string interactionIconName_ = IconNameOf(User::UseID::ChopAxe);
  std::optional<float> overrideReachDistance_;
  engine::Ref<engine::GameObject> selector_;
  engine::Ref<engine::Transform> interactPosition_;
  engine::Ref<IMob> asMob_;
  engine::Ref<IIslandResource> asResource_;
  engine::Ref<IIslandChest> asChest_;
  engine::Ref<IBot> asBot_;
  bool awaked_ = false;
  bool isSelected_ = false;
};

}  // namespace cairn
