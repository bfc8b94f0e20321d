/*
 * Runs a pair of figures, a man and his pet, that are awake while a rewarded ad can be watched and
 * asleep otherwise. The manager polls CanWatchAdvertiser on a timer and, when the answer changes,
 * passes the new state to both animation controllers, which swap in clip variants and set the
 * animator's parameter. Using the man asks the same question afresh, then opens the ad window or a
 * dialog saying he sleeps, and pushes an event with the outcome. The template builder at the end
 * puts the objects and components together.
 */
#include "client/world/objects/advertiser.h"

#include "client/core/core_reach.h"
#include "client/ads/advertisement_manager.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/trader_npcs.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"

namespace cairn {

namespace {

constexpr const char* kPlacement = "DefaultPlacement";
// One name for the parameter the controller declares, its transitions test and SetupIdle writes;
// all three must agree.
constexpr const char* kStateParameter = "State";

}  // namespace

// HasInstance is asked before Instance, and the facade is checked before the module is read, so a
// world lacking either simply answers no. The ad placement and the game logic must both agree.
bool CanWatchAdvertiser(engine::World& world) {
  if (!client::AdvertisementManager::HasInstance(world)) return false;
  if (!client::AdvertisementManager::Instance(world).IsRewardedPlacementReady(kPlacement)) return false;
  Commands* commands = reach::Facade(world);
  return commands != nullptr && MemberOf<AdsNpcModuleCmd>(*commands)->CanWatch();
}

// ---- the clips ----

AdvertiserAnimController::AdvertiserAnimController(const AdvertiserAnimController& original)
    : engine::Behaviour(original),
      _animationsIdle(original._animationsIdle),
      _animationsIdleSleep(original._animationsIdleSleep) {}

// Wraps the animator's controller in an override controller, so clips can be exchanged for this
// figure without touching the controller it came with. Without an animator or controller
// _overrides is left unset, and SetupIdle then skips the clip exchange. The copy constructor
// passes on just the clip lists, so the wrapping is done here for each figure.
void AdvertiserAnimController::Awake() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  _anim = animator;
  if (animator == nullptr || !animator->Controller()) return;
  const std::shared_ptr<const engine::RuntimeAnimatorController> current = animator->Controller();
  // The pointer refers to the inner controller but shares ownership of the runtime controller
  // around it, which keeps both alive.
  engine::ControllerPtr base(current, &current->Controller());
  _overrides = std::make_shared<engine::AnimatorOverrideController>(base);
  animator->SetController(std::shared_ptr<const engine::RuntimeAnimatorController>(_overrides));
  // Still until the first set-up says awake or asleep.
  animator->SetEnabled(false);
}

// The last clip is drawn only when it is the only one: the draw's upper end is exclusive.
int AdvertiserAnimController::Draw(std::size_t clips) {
  // Three clips give Range(0, 2), so 0 or 1; two clips give 0. An empty list makes last -1 and
  // returns 0 without a draw, which the bounds checks in SetupIdle then reject.
  const int last = static_cast<int>(clips) - 1;
  return last <= 0 ? 0 : GetWorld().Random().Range(0, last);
}

// Takes the given indices, or draws its own when there are none, and returns what it used so that
// a second figure can follow the first.
AdvertiserAnimController::RandomResult AdvertiserAnimController::SetupIdle(int state, std::optional<RandomResult> random) {
  engine::Animator* animator = _anim.Get();
  // Awake switched the animator off, and this first set-up is what starts it.
  if (animator != nullptr) animator->SetEnabled(true);
  RandomResult drawn;
  drawn.Idle = random ? random->Idle : Draw(_animationsIdle.size());
  drawn.Sleep = random ? random->Sleep : Draw(_animationsIdleSleep.size());
  if (_overrides) {
    // Indices may come from another figure with a longer clip list, so each is checked against
    // this one; one out of range leaves the present clip in place.
    if (drawn.Idle >= 0 && static_cast<std::size_t>(drawn.Idle) < _animationsIdle.size())
      _overrides->Set("Idle", _animationsIdle[static_cast<std::size_t>(drawn.Idle)]);
    if (drawn.Sleep >= 0 && static_cast<std::size_t>(drawn.Sleep) < _animationsIdleSleep.size())
      _overrides->Set("Sleep", _animationsIdleSleep[static_cast<std::size_t>(drawn.Sleep)]);
  }
  // Set after the clips are exchanged, so the state it selects already has its new clip.
  if (animator != nullptr) animator->SetInteger(kStateParameter, state);
  return drawn;
}

// ---- the pair ----

void AdvertiserPetAndDrinkerManager::Start() {
  for (AdvertiserAnimController* one : {_man.Get(), _pet.Get()}) {
    if (one != nullptr) one->GetGameObject().SetActive(true);
  }
  Setup();
}

// The man draws and the pet gets the same indices, so their variants match. Without a man, drawn
// stays empty and the pet draws for itself.
void AdvertiserPetAndDrinkerManager::Setup() {
  AdvertiserAnimController* man = _man.Get();
  AdvertiserAnimController* pet = _pet.Get();
  const int state = static_cast<int>(_currState);
  std::optional<AdvertiserAnimController::RandomResult> drawn;
  if (man != nullptr) drawn = man->SetupIdle(state, std::nullopt);
  if (pet != nullptr) pet->SetupIdle(state, drawn);
}

void AdvertiserPetAndDrinkerManager::Setup(State state) {
  _currState = state;
  Setup();
}

// Here each figure draws on its own, so the variants may differ. The state is forced to Idle
// without asking whether an ad is ready, and the next check in Update can change it back.
void AdvertiserPetAndDrinkerManager::SetupRandomIdle() {
  _currState = State::Idle;
  for (AdvertiserAnimController* one : {_man.Get(), _pet.Get()}) {
    if (one != nullptr) one->SetupIdle(static_cast<int>(State::Idle), std::nullopt);
  }
}

void AdvertiserPetAndDrinkerManager::Update() {
  _timer -= GetWorld().Time().DeltaTime();
  if (_timer > 0.0f) return;
  // The full interval is set again and the overshoot dropped, so a long frame leads to one check,
  // not several.
  _timer = CheckTimer;
  const State now = CanWatchAdvertiser(GetWorld()) ? State::Idle : State::Sleep;
  // Only a change sets the pair up again; doing it on each check would keep drawing new variants
  // in the middle of a state.
  if (now != _currState) Setup(now);
}

// ---- the use ----

void AdvertiserInteraction::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  engine::World& world = GetWorld();
  InGameEventManager* events = reach::Events(world);
  // Checked again because the state shown by the figures can lag behind by up to one check
  // interval. A yes also means the facade is there, which the dereference below relies on.
  if (CanWatchAdvertiser(world)) {
    MemberOf<AdsNpcModuleCmd>(*reach::Facade(world)).ProcessDidavuOpen();
    ui::ShowWindowByKey(world, ui::window_keys::kAdsNpcView, "the advertiser's use");
    // The event carries true when the ad window was opened and false when the dialog was shown;
    // without an event manager the use works the same.
    if (events != nullptr) events->PushEvent(AdvertiserInteractionEvent{true});
    return;
  }
  ui::GameLocalization& texts = ui::GameLocalization::Of(world);
  ui::YesNoDialog::Show(world, texts.Localize("adsNpc_sleep_title"), texts.Localize("adsNpc_sleep_description"),
                        texts.Localize("ok_key"));
  if (events != nullptr) events->PushEvent(AdvertiserInteractionEvent{false});
}

void AdvertiserInteraction::CancelUsing(AnimatorSyncContext&, User::UseID) { RaiseEndUse(); }

// ---- the template ----

namespace {

// Builds two looping states, Idle and Sleep. Their clips carry the same names, which are the keys
// SetupIdle uses when it sets the overrides.
engine::ControllerPtr AdvertiserController() {
  engine::AnimatorControllerDefinition d;
  d.Name = "Advertiser";
  engine::AnimatorParameterDefinition state;
  state.Name = kStateParameter;
  state.Type = engine::AnimatorParameterType::Int;
  d.Parameters.push_back(state);
  d.Clips = {{"Idle", 2.0f, {}}, {"Sleep", 3.0f, {}}};
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  base.Machine.DefaultState = "Idle";
  for (const char* name : {"Idle", "Sleep"}) {
    engine::AnimatorStateDefinition s;
    s.Name = name;
    s.Clip = name;
    s.Loop = true;
    base.Machine.States.push_back(s);
  }
  // Transitions start from any state, so the parameter alone decides: 0 leads to Idle and 1 to
  // Sleep, whichever is playing.
  for (const auto& [to, value] : {std::pair{"Idle", 0.0f}, std::pair{"Sleep", 1.0f}}) {
    engine::AnimatorTransitionDefinition t;
    t.Destination = to;
    t.Conditions = {{kStateParameter, engine::AnimatorConditionMode::Equals, value}};
    base.AnyState.push_back(t);
  }
  d.Layers.push_back(std::move(base));
  return engine::AnimatorController::Build(std::move(d));
}

// Names the clips by position and gives each its length: "drink" with three lengths makes drink_0,
// drink_1 and drink_2.
std::vector<engine::ClipPtr> Variants(const char* name, std::initializer_list<float> lengths) {
  std::vector<engine::ClipPtr> clips;
  int n = 0;
  for (float length : lengths) {
    clips.push_back(std::make_shared<const engine::AnimationClip>(
        engine::AnimationClip{std::string(name) + "_" + std::to_string(n++), length, {}}));
  }
  return clips;
}

}  // namespace

AdvertiserAnimController& AddAdvertiserAnimation(engine::GameObject& figure) {
  // The animator gets its controller before the animation component is added, because that
  // component's Awake looks for one to wrap.
  figure.AddComponent<engine::Animator>().SetController(AdvertiserController());
  auto& clips = figure.AddComponent<AdvertiserAnimController>();
  clips._animationsIdle = Variants("drink", {2.0f, 2.5f, 3.0f});
  clips._animationsIdleSleep = Variants("doze", {3.0f, 4.0f});
  return clips;
}

namespace {

void BuildAdvertiserPair(engine::GameObject& root) {
  engine::World& world = root.GetWorld();
  engine::GameObject& man = world.CreateObject("Drinker", &root.GetTransform());
  BuildUsableFigure(man);
  // Only the man can be used; the pet is a plain box with animation, set beside him.
  man.AddComponent<AdvertiserInteraction>();
  engine::GameObject& pet = world.CreateObject("Pet", &root.GetTransform());
  pet.GetTransform().SetLocalPosition({1.2f, 0.0f, 0.0f});
  IslandObjectBox(pet, "Hound", {0.0f, 0.35f, 0.0f}, {0.45f, 0.5f, 0.9f});
  auto& manager = root.AddComponent<AdvertiserPetAndDrinkerManager>();
  // The manager reaches the figures through these two references, and Start activates them before
  // the first set-up.
  manager._man = &AddAdvertiserAnimation(man);
  manager._pet = &AddAdvertiserAnimation(pet);
}

}  // namespace

void InstallAdvertiserTemplate(engine::World& world) {
  world.App().Resources().AddTemplate(kAdvertiserTemplate, &BuildAdvertiserPair);
}

}  // namespace cairn
