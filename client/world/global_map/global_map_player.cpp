/*
 * Drives how the player's figure and its motorcycle look on the global map. Start and each travel
 * state event go through RequestView, which parks a travel type; LateUpdate counts frames down and
 * hands it to UpdateView, which sets animator parameters on both objects. The animators report
 * back through the kOnMotorcycle flag, and the code raises a trigger only when that flag differs
 * from the wanted look. The trip and motorcycle state come from the logic's command facade, and
 * every use allows for it being absent.
 */
#include "client/world/global_map/global_map_player.h"

#include <stdexcept>
#include <utility>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animation_presets.h"
#include "client/character/animation/animation_switchers.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/travel_events.h"
#include "logic/survival/customization_module.h"

namespace cairn::global_map {
namespace {

// Kept in the world's statics, so each world has its own figure. Awake overwrites it, so the
// figure that woke last is the one Instance returns.
struct PlayerSlot {
  engine::Ref<GlobalMapPlayer> figure;
};

// Counted in LateUpdate calls: a request sets 2, the first call leaves 1 and returns, the second
// reaches 0 and applies the look.
constexpr int kFramesBeforeView = 2;

engine::AnimatorParameterDefinition Parameter(const char* name, engine::AnimatorParameterType type) {
  engine::AnimatorParameterDefinition parameter;
  parameter.Name = name;
  parameter.Type = type;
  return parameter;
}

// Builds a transition with a single condition. The source state is whichever one the caller adds
// it to.
engine::AnimatorTransitionDefinition OnTrigger(const char* trigger, const char* destination) {
  engine::AnimatorTransitionDefinition transition;
  transition.Destination = destination;
  engine::AnimatorConditionDefinition condition;
  condition.Parameter = trigger;
  condition.Mode = engine::AnimatorConditionMode::If;
  transition.Conditions.push_back(condition);
  return transition;
}

}  // namespace

// Each state has one way out, by the trigger that leads to the other state: Riding does not react
// to kOnMotorcycleInstance, nor OnFoot to kOutMotorcycleInstance. The flag set by the hooks tells
// callers which trigger is the useful one, so the hooks' true and false must keep matching their
// states.
engine::ControllerPtr GlobalMapFigureController() {
  using engine::AnimatorParameterType;
  engine::AnimatorControllerDefinition d;
  d.Name = "GlobalMapFigure";
  d.Parameters = {Parameter(kVert, AnimatorParameterType::Float), Parameter(kOnMotorcycle, AnimatorParameterType::Bool),
                  Parameter(kOnMotorcycleInstance, AnimatorParameterType::Trigger),
                  Parameter(kOutMotorcycleInstance, AnimatorParameterType::Trigger)};
  engine::AnimatorLayerDefinition layer;
  layer.Name = "Base";
  layer.Machine.DefaultState = "OnFoot";
  engine::AnimatorStateDefinition onFoot;
  onFoot.Name = "OnFoot";
  onFoot.Loop = true;
  onFoot.Hooks = {OnMotorcycleStateBehaviour::Factory("OffMotorcycle", false)};
  onFoot.Transitions = {OnTrigger(kOnMotorcycleInstance, "Riding")};
  engine::AnimatorStateDefinition riding;
  riding.Name = "Riding";
  riding.Loop = true;
  riding.Hooks = {OnMotorcycleStateBehaviour::Factory("OnMotorcycle", true)};
  riding.Transitions = {OnTrigger(kOutMotorcycleInstance, "OnFoot")};
  layer.Machine.States = {std::move(onFoot), std::move(riding)};
  d.Layers = {std::move(layer)};
  return engine::AnimatorController::Build(std::move(d));
}

// ---- the motorcycle ----

void GlobalMapMotorcycle::SetMotorcycleViewEnable() {
  // The object is made active before its animator is read. An animator that already reports riding
  // gets no second trigger.
  GetGameObject().SetActive(true);
  engine::Animator* animator = _animator.Get();
  if (animator != nullptr && !animator->GetBool(kOnMotorcycle)) animator->SetTrigger(kOnMotorcycleInstance);
}

void GlobalMapMotorcycle::SetMotorcycleViewDisable() {
  GetGameObject().SetActive(false);
  engine::Animator* animator = _animator.Get();
  if (animator != nullptr && animator->GetBool(kOnMotorcycle)) animator->SetTrigger(kOutMotorcycleInstance);
}

// The enable call must come after the rebind, because it raises the riding trigger only if
// kOnMotorcycle reads false at that point. It also makes the object active.
void GlobalMapMotorcycle::ResetOnMotorcycleAnimation() {
  if (engine::Animator* animator = _animator.Get()) animator->Rebind();
  SetMotorcycleViewEnable();
}

// ---- the figure ----

GlobalMapPlayer* GlobalMapPlayer::Instance(engine::World& world) { return world.Statics().Get<PlayerSlot>().figure.Get(); }

void GlobalMapPlayer::Awake() { GetWorld().Statics().Get<PlayerSlot>().figure = this; }

// During a trip the trip's own type wins over where the motorcycle stands. At rest GetToTravel
// names the island the player is on, so a motorcycle there gives Transport even if the stored type
// is Walk. Without the facade the answer is Walk.
TravelType GlobalMapPlayer::StartingTravelType() const {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return TravelType::Walk;
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  if (travel->GetIsTravel()) return travel->GetTravelType();
  const auto& motorcycle = MemberOf<MotorcycleModuleCmd>(*cmd);
  if (motorcycle->PlayerHasMotorcycle() && motorcycle->IsPlayerMotorcycleOnLocation(travel->GetToTravel())) {
    return TravelType::Transport;
  }
  return travel->GetTravelType();
}

void GlobalMapPlayer::Start() {
  engine::World& world = GetWorld();
  Commands* cmd = reach::Facade(world);
  if (auto* gender = GetComponent<GenderSwitcher>(); gender != nullptr && cmd != nullptr) {
    // The stored value 2 gives Female; every other value gives Male.
    gender->SetGender(MemberOf<CustomizationModuleCmd>(*cmd)->GetGender() == 2 ? Gender::Female : Gender::Male);
  }
  const TravelType type = StartingTravelType();
  const bool riding = type == TravelType::Transport;
  if (cmd != nullptr) {
    // On a command member, the arrow reads the logic module and the dot sends a command; the test
    // below reads and the call after it writes.
    auto& motorcycle = MemberOf<MotorcycleModuleCmd>(*cmd);
    // Only a change goes to the logic: a map opened as the logic has it sends nothing.
    if (motorcycle->IsPlayerOnMotorcycle() != riding) motorcycle.SetPlayerOnMotorcycleState(riding);
  }
  // The object is shown or hidden at once, while the animator triggers wait for the delayed view.
  if (GlobalMapMotorcycle* bike = _motorcycle.Get()) bike->GetGameObject().SetActive(riding);
  RequestView(type);
}

void GlobalMapPlayer::OnEnable() {
  // The handler list must stay the same as in OnDisable, and both calls share subscribed_.
  reach::Subscribe<&GlobalMapPlayer::OnTravelStateUpdate, &GlobalMapPlayer::OnResetOnMotorcycle>(*this, subscribed_);
}

void GlobalMapPlayer::OnDisable() {
  reach::Unsubscribe<&GlobalMapPlayer::OnTravelStateUpdate, &GlobalMapPlayer::OnResetOnMotorcycle>(*this, subscribed_);
}

void GlobalMapPlayer::OnTravelStateUpdate(const RaftTravelStateUpdateEvent& e) { RequestView(e.TravelType); }

// The newest request wins and restarts the count. If Walk is asked for and Transport follows one
// frame later, Walk is never shown and Transport appears on the second LateUpdate after its own
// request.
void GlobalMapPlayer::RequestView(TravelType type) {
  pending_ = type;
  framesLeft_ = kFramesBeforeView;
}

void GlobalMapPlayer::LateUpdate() {
  if (!pending_ || --framesLeft_ > 0) return;
  const TravelType type = *pending_;
  // Cleared before the view is applied, so an unknown type that makes UpdateView throw is not
  // tried again on the next frame.
  pending_.reset();
  UpdateView(type);
}

void GlobalMapPlayer::UpdateView(TravelType type) {
  Commands* cmd = reach::Facade(GetWorld());
  // Read when the look is applied, not when it was requested: a trip that ended during the delay
  // shows a standing figure.
  const bool travelling = cmd != nullptr && MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetIsTravel();
  switch (type) {
    case TravelType::Walk:
    case TravelType::Run: {
      if (GlobalMapMotorcycle* bike = _motorcycle.Get()) bike->SetMotorcycleViewDisable();
      // The speed feeds the kVert parameter: 0.5 walking, 1 running, 0 whenever no trip is under
      // way.
      OnFootView(travelling ? (type == TravelType::Walk ? 0.5f : 1.0f) : 0.0f);
      return;
    }
    case TravelType::Transport:
      if (GlobalMapMotorcycle* bike = _motorcycle.Get()) bike->SetMotorcycleViewEnable();
      RidingView();
      return;
  }
  // Each case above returns, so only a value outside the three known types gets here.
  throw std::invalid_argument("Using unknown TravelType!");
}

void GlobalMapPlayer::OnFootView(float speed) {
  engine::Animator* animator = _animator.Get();
  if (animator == nullptr) return;
  // The trigger is raised only while riding, but the speed is set on every call, so a change from
  // walking to running needs no change of state.
  if (animator->GetBool(kOnMotorcycle)) animator->SetTrigger(kOutMotorcycleInstance);
  animator->SetFloat(kVert, speed);
}

void GlobalMapPlayer::RidingView() {
  engine::Animator* animator = _animator.Get();
  if (animator == nullptr) return;
  if (!animator->GetBool(kOnMotorcycle)) animator->SetTrigger(kOnMotorcycleInstance);
  // Riding uses full speed whether or not a trip is under way, unlike the look on foot.
  animator->SetFloat(kVert, 1.0f);
}

void GlobalMapPlayer::OnResetOnMotorcycle(const ResetOnMotorcycleAnimationEvent&) {
  Commands* cmd = reach::Facade(GetWorld());
  // On foot the event is ignored, since the steps below would put the figure into the riding
  // state.
  if (cmd == nullptr || !MemberOf<MotorcycleModuleCmd>(*cmd)->IsPlayerOnMotorcycle()) return;
  if (GlobalMapMotorcycle* bike = _motorcycle.Get()) bike->ResetOnMotorcycleAnimation();
  if (engine::Animator* animator = _animator.Get()) {
    animator->Rebind();
    // Raised after the rebind, and without checking the flag, to take the figure from its default
    // OnFoot state back to Riding.
    animator->SetTrigger(kOnMotorcycleInstance);
  }
}

}  // namespace cairn::global_map
