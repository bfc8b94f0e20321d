/*
 * Makes a scene object selectable: it enters the object in world-wide lists according to the
 * interfaces found on it, shows a selection marker and tells where to stand and which icon to show
 * for an interaction. SetUpOnce makes the marker, normally from Awake, and SetSelected then only
 * switches it on and off. List membership follows enabling and disabling, except for chests. The
 * interfaces found in OnEnable are kept and later answer IsAlive and IsNeutralMob.
 */
#include "client/character/components/aiming_target.h"

#include <array>
#include <string>
#include <utility>

#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "client/ui/shell/game_item_extensions.h"
#include "engine/engine_log.h"
#include "engine/navigation/navigation.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Indexed by the numeric value of User::UseID, so the order must match that enum; the strings
// become parts of icon names.
constexpr std::array<const char*, 6> kUseIdNames = {"ChopAxe", "ChopPickAxe", "PickUp", "LongPickUp", "Dialogue", "Kick"};
constexpr std::array<const char*, 3> kSelectorNames = {"V1", "V2", "Collectable"};
// The navigation-mesh areas an interaction point may lie on.
constexpr std::int32_t kInteractAreaMask = 1;

template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
  // A value outside the table becomes its number as text: with six names, 2 gives "PickUp" and 7
  // gives "7". A new enum value therefore still yields a name, though not a readable one.
  if (value >= 0 && static_cast<std::size_t>(value) < N) return names[static_cast<std::size_t>(value)];
  return std::to_string(value);
}

}  // namespace

AimingTargets& AimingTargets::Of(engine::World& world) { return world.Statics().Get<AimingTargets>(); }

AimingTarget::AimingTarget(Setup setup) : setup_(std::move(setup)) {}
AimingTarget::AimingTarget(const AimingTarget& original) = default;
AimingTarget::~AimingTarget() = default;

std::string AimingTarget::IconNameOf(User::UseID id) {
  return NameOf(kUseIdNames, static_cast<int>(id)) + "_interaction_icon";
}

void AimingTarget::SetupSettings(TargetType type, float priority, engine::Vector3 targetOffset,
                                 User::UseID interactionId) {
  setup_.Type = type;
  setup_.Priority = priority;
  setup_.TargetOffset = targetOffset;
  // Goes through SetUseType so that the icon name changes together with the interaction.
  SetUseType(interactionId);
}

void AimingTarget::SetUseType(User::UseID interactionId) {
  setup_.InteractionID = interactionId;
  interactionIconName_ = IconNameOf(interactionId);
}

void AimingTarget::SetOverrideInteractionSpriteName(std::string name) {
  // Kept apart from interactionIconName_, so a later SetUseType does not undo the override. An
  // empty name brings the interaction's own icon back in GetInteractionSpriteName.
  overrideSpriteName_ = std::move(name);
  OnUpdateIcon.Invoke(overrideSpriteName_);
}

std::string AimingTarget::GetInteractionSpriteName() const {
  return overrideSpriteName_.empty() ? interactionIconName_ : overrideSpriteName_;
}

std::shared_ptr<const engine::Sprite> AimingTarget::GetInteractionSprite() const {
  return ui::GameItemExtensions::GetInteractionSprite(GetWorld(), GetInteractionSpriteName());
}

void AimingTarget::SetOverrideSelectorColor(const std::string& color) {
  if (color == setup_.OverrideSelectorColor) return;
  // Stored before SetUpOnce can run, because that reads the colour from setup_ when it makes the
  // marker. An empty colour is stored too, but a marker already made keeps the colour it has.
  setup_.OverrideSelectorColor = color;
  if (color.empty()) return;
  if (!awaked_) {
    SetUpOnce();
  } else if (engine::GameObject* marker = selector_.Get()) {
    if (auto* selector = marker->GetComponent<Selector>()) selector->Colorize(color);
  }
}

void AimingTarget::SetInteractPosition(engine::Transform* position) { interactPosition_ = position; }

void AimingTarget::SetUpOnce() {
  if (awaked_) return;
  // Set before the work, so a failed load is not tried again. SetOverrideSelectorColor can get
  // here ahead of Awake, whose own call then does nothing.
  awaked_ = true;
  engine::World& world = GetWorld();
  const std::string path = "Selector_" + NameOf(kSelectorNames, static_cast<int>(setup_.Selector));
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(path);
  if (original == nullptr) {
    world.Log().LogError("AimingTarget: no selection marker \"" + path + "\" for " + GetGameObject().Name());
  } else {
    engine::GameObject& marker = world.Instantiate(*original, &GetTransform());
    engine::Transform& t = marker.GetTransform();
    t.SetLocalPosition(setup_.SelectorOffset);
    marker.SetActive(false);
    // Multiplies the prefab's own scale and does not replace it: a scale of 2 with a multiplier of
    // 1.5 gives 3.
    t.SetLocalScale(t.LocalScale() * setup_.SelectorSizeMult);
    selector_ = &marker;
    if (!setup_.OverrideSelectorColor.empty()) {
      if (auto* selector = marker.GetComponent<Selector>()) selector->Colorize(setup_.OverrideSelectorColor);
    }
  }
  // Outside the branch above, so the icon name is set even when the marker could not be loaded.
  interactionIconName_ = IconNameOf(setup_.InteractionID);
}

void AimingTarget::Awake() { SetUpOnce(); }

void AimingTarget::OnEnable() {
  AimingTargets& lists = AimingTargets::Of(GetWorld());
  engine::GameObject& object = GetGameObject();
  // Every target joins All, and RemoveFromTargets takes membership there as the sign that it is
  // listed. The other lists are independent, so an object with several of the interfaces joins
  // several; a bot has no list and is only remembered.
  lists.All.Join(*this);
  if (auto* resource = object.GetComponent<IIslandResource>()) {
    asResource_ = resource;
    lists.Resources.Join(*this);
  }
  if (auto* mob = object.GetComponent<IMob>()) {
    asMob_ = mob;
    lists.Enemy.Join(*this);
  }
  if (auto* bot = object.GetComponent<IBot>()) asBot_ = bot;
  if (auto* chest = object.GetComponent<IIslandChest>()) {
    asChest_ = chest;
    lists.Chests.Join(*this);
  }
}

void AimingTarget::OnDisable() { RemoveFromTargets(); }

void AimingTarget::OnDestroy() {
  if (engine::GameObject* marker = selector_.Get()) marker->SetActive(false);
}

void AimingTarget::RemoveFromTargets() {
  AimingTargets& lists = AimingTargets::Of(GetWorld());
  // Makes a second call harmless. Resources and Enemy are then left without asking whether the
  // target had joined them, so Leave has to accept a target that is not in the list.
  if (!lists.All.Contains(*this)) return;
  lists.All.Leave(*this);
  lists.Resources.Leave(*this);
  lists.Enemy.Leave(*this);
  // Chests stay listed: their readers skip the entries of chests that are gone.
}

void AimingTarget::Disable() {
  SetEnabled(false);
  // Takes the target off the lists even if SetEnabled brings no OnDisable, as when it was already
  // disabled; otherwise the check on All ends this call early.
  RemoveFromTargets();
}

// These three look the component up at each call, so one added later is found; the result is null
// when the object has none.
IDamageable* AimingTarget::GetDamagable() const { return GetGameObject().GetComponent<IDamageable>(); }
Attacker::ITargetable* AimingTarget::GetTargetable() const {
  return GetGameObject().GetComponent<Attacker::ITargetable>();
}
User::IUsable* AimingTarget::GetUsable() const { return GetGameObject().GetComponent<User::IUsable>(); }

void AimingTarget::SetSelected(bool selected) {
  // The callback hears only of changes and runs before isSelected_ is updated, so code it calls
  // still reads the old state. The marker is set on every call: selecting twice gives one callback
  // but activates it twice.
  if (selected != isSelected_ && OnSetSelected) OnSetSelected(selected);
  isSelected_ = selected;
  if (engine::GameObject* marker = selector_.Get()) marker->SetActive(selected);
}

bool AimingTarget::IsAlive() const {
  const IIslandResource* resource = asResource_.Get();
  // A target that is no resource, or whose resource is gone, counts as alive.
  return resource == nullptr || !resource->IsDead();
}

bool AimingTarget::IsNeutralMob() const {
  const IBot* bot = asBot_.Get();
  return bot != nullptr && bot->IsNeutral();
}

engine::Vector3 AimingTarget::GetInteractPosition() const {
  // If no transform was set, or the one set no longer exists, the object's own position is used.
  if (const engine::Transform* at = interactPosition_.Get()) return at->Position();
  return GetTransform().Position();
}

engine::Vector3 AimingTarget::GetInteractPoint(engine::Vector3 interactorPosition) const {
  engine::World& world = GetWorld();
  const engine::Vector3 at = GetInteractPosition();
  if (!setup_.InteractWithClosestPoint) {
    // Snaps the interaction point to the navigation mesh within reach, whichever side the
    // interactor comes from. If nothing is found, this falls through to the search below, which
    // takes the interactor's position into account and is also the direct path when
    // InteractWithClosestPoint is set.
    if (auto hit = engine::Navigation::Of(world).SamplePosition(at, ReachDistance(), kInteractAreaMask)) {
      return hit->Position;
    }
  }
  return NavMeshUtils::GetClosestPoint(world, interactorPosition, at, ReachDistance());
}

}  // namespace cairn
