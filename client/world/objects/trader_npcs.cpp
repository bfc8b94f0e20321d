/*
 * Runs the three kinds of trader from spawn to use, and builds and places their templates. Each
 * trader reads its module through the facade, and a use raises the usable callbacks before it
 * sends a command, opens a window or queues a remark. The quest and revival traders also listen to
 * game events while enabled, so a change made elsewhere reaches their targetability. Remarks from
 * all three end in a RemarkQueue on a child object, which passes them on to a PhrasesShower on
 * that same child. On a command member, the arrow reads the module's state, while the dot sends a
 * command.
 */
#include "client/world/objects/trader_npcs.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/core_reach.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/island_object_templates.h"
#include "core/events/client_events.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn {
namespace {

using QuestTraderState = QuestTraderModule::CheckQuestTraderResult;

// The checks in Refresh and Using need this order: not active is the lowest value and passed the
// highest, with the three targetable states between them.
constexpr int32_t kTraderNotActive = static_cast<int32_t>(QuestTraderState::NotActive);
constexpr int32_t kTraderCanTake = static_cast<int32_t>(QuestTraderState::CanTakeQuest);
constexpr int32_t kTraderQuestTaken = static_cast<int32_t>(QuestTraderState::QuestTaken);
constexpr int32_t kTraderCanPass = static_cast<int32_t>(QuestTraderState::CanPassQuest);
constexpr int32_t kTraderQuestPassed = static_cast<int32_t>(QuestTraderState::QuestPassed);

[[noreturn]] void RaiseUnknownTraderState(int32_t state) {
  throw std::out_of_range("the quest trader's state " + std::to_string(state) + " is none of the five known");
}

// One looping idle state without transitions: setting "Call" changes a parameter that can be read
// back but moves the figure to no other state.
engine::ControllerPtr QuestTraderController() {
  engine::AnimatorControllerDefinition d;
  d.Name = "QuestTrader";
  engine::AnimatorParameterDefinition call;
  call.Name = kQuestTraderCallParam;
  call.Type = engine::AnimatorParameterType::Bool;
  d.Parameters.push_back(call);
  engine::AnimationClip idle;
  idle.Name = "Idle";
  idle.Length = 2.0f;
  d.Clips = {idle};
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  base.Machine.DefaultState = "Idle";
  engine::AnimatorStateDefinition state;
  state.Name = "Idle";
  state.Clip = "Idle";
  state.Loop = true;
  base.Machine.States = {state};
  d.Layers.push_back(std::move(base));
  return engine::AnimatorController::Build(std::move(d));
}

}  // namespace

void BuildUsableFigure(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  engine::BoxCollider& body = root.AddComponent<engine::BoxCollider>();
  // The collider is 1.8 high and centred at 0.9, so the figure stands with its feet at the root's
  // origin.
  body.SetSize({0.8f, 1.8f, 0.8f});
  body.SetCenter({0.0f, 0.9f, 0.0f});
  IslandObjectBox(root, "Figure", {0.0f, 0.9f, 0.0f}, {0.6f, 1.8f, 0.6f});
  AimingTarget::Setup setup;
  setup.Type = AimingTarget::TargetType::Usable;
  setup.InteractionID = User::UseID::Dialogue;
  root.AddComponent<AimingTarget>(setup);
}

void RemarkQueue::Enqueue(std::string poolId) {
  if (ui::PhrasesShower* shower = GetComponent<ui::PhrasesShower>()) shower->TryEnqueuePhrase(poolId);
  // Makes room before the push, so the list never ends above the limit: with 16 pools remembered,
  // 16 - 16 + 1 = 1 is dropped from the front and the new one becomes the sixteenth.
  if (_pools.size() >= kRemembered) _pools.erase(_pools.begin(), _pools.begin() + static_cast<std::ptrdiff_t>(_pools.size() - kRemembered + 1));
  _pools.push_back(std::move(poolId));
}

RemarkQueue& NewRemarkQueue(engine::GameObject& owner, engine::Vector3 offset) {
  engine::World& world = owner.GetWorld();
  // Without the template a plain child takes its place: the queue still remembers its pools, but
  // Enqueue finds no shower there and no bubble is asked for.
  const auto* original = world.App().Resources().Load<engine::GameObject>(ui::PhrasesShower::kTemplatePath);
  engine::GameObject& shower = original != nullptr ? world.Instantiate(*original, &owner.GetTransform())
                                                   : world.CreateObject("PhrasesShower", &owner.GetTransform());
  shower.GetTransform().SetLocalPosition(offset);
  return shower.AddComponent<RemarkQueue>();
}

// ---- QuestTraderNpc ----

void QuestTraderNpc::Awake() {
  _animator = GetComponent<engine::Animator>();
  _aimingTarget = GetComponent<AimingTarget>();
  _phrasesShower = &NewRemarkQueue(GetGameObject(), _phrasesIndicatorOffset);
  // A starting value only; the Refresh in OnEnable sets it again from the trader's real state.
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kQuestTraderCallParam, true);
}

void QuestTraderNpc::OnEnable() {
  // The flag keeps a second enable from subscribing twice, and it stays false when there is no
  // event manager, so OnDisable then has nothing to undo.
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !_subscribed) {
    events->SubscribeTo(BindEventHandler<&QuestTraderNpc::OnTryTakeQuest>(this));
    events->SubscribeTo(BindEventHandler<&QuestTraderNpc::OnQuestUpdated>(this));
    _subscribed = true;
  }
  // Runs even without a subscription, as the state may have changed while the object was disabled.
  Refresh();
}

void QuestTraderNpc::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&QuestTraderNpc::OnTryTakeQuest>(this));
    events->UnSubscribeTo(BindEventHandler<&QuestTraderNpc::OnQuestUpdated>(this));
  }
}

RemarkQueue* QuestTraderNpc::Remarks() const { return _phrasesShower.Get(); }
PlayerWayNotifier* QuestTraderNpc::WayNotifier() const { return _playerWayNotifier.Get(); }

int32_t QuestTraderNpc::State() const {
  Commands* commands = reach::Facade(GetWorld());
  // Without a facade the trader counts as not active, which makes Refresh turn targeting and the
  // call off instead of raising.
  if (commands == nullptr) return kTraderNotActive;
  return static_cast<int32_t>(MemberOf<QuestTraderModuleCmd>(*commands)->GetQuestTraderState());
}

void QuestTraderNpc::Refresh() {
  const int32_t state = State();
  if (state < kTraderNotActive || state > kTraderQuestPassed) RaiseUnknownTraderState(state);
  // True for the three states from can-take to can-pass; a trader with no quest to offer or a
  // finished one cannot be aimed at.
  if (AimingTarget* target = _aimingTarget.Get()) target->SetEnabled(state >= kTraderCanTake && state <= kTraderCanPass);
  // Looked up again on each Refresh until it is found, so a trader enabled before the player
  // exists gets its way line later. The notifier lives on the player and is added there if it is
  // missing.
  if (_playerWayNotifier.Get() == nullptr) {
    if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
      PlayerWayNotifier* notifier = player->GetComponent<PlayerWayNotifier>();
      _playerWayNotifier = notifier != nullptr ? notifier : &player->AddComponent<PlayerWayNotifier>();
    }
  }
  if (PlayerWayNotifier* way = _playerWayNotifier.Get()) {
    // The line leads to this trader only while a quest can be handed in; any other state pauses
    // it, including the one that follows the hand-in.
    if (state == kTraderCanPass) {
      way->Setup(GetTransform());
      way->Play();
    } else {
      way->Pause();
    }
  }
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kQuestTraderCallParam, state == kTraderCanTake);
}

// Answers the take command sent from Using. Success stores where this trader stands; failure
// queues the no-quest remark and marks the trader to leave, which Update carries out.
void QuestTraderNpc::OnTryTakeQuest(const TryTakeQuestTraderQuestEvent& e) {
  if (e.IsSuccess) {
    if (Commands* commands = reach::Facade(GetWorld())) {
      const engine::Vector3 at = GetTransform().Position();
      MemberOf<QuestTraderModuleCmd>(*commands).SetTraderPosition(Nullable<SharedVector3>(SharedVector3{at.x, at.y, at.z}));
    }
  } else {
    if (RemarkQueue* remarks = _phrasesShower.Get()) remarks->Enqueue(kNoQuestPool);
    _needDestroyOnOutOfScreen = true;
  }
  Refresh();
}

void QuestTraderNpc::OnQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  // Reacts only to a quest becoming taken, and only to one of the quest trader's own. For a quest
  // "q1" the remark pool is "q1_trader_phrase_pool". Other updates still reach the Refresh below.
  if (e.QuestParameterType == QuestParameterType::IsTaken && e.StateValue) {
    Commands* commands = reach::Facade(GetWorld());
    if (commands != nullptr && MemberOf<QuestTraderModuleCmd>(*commands)->IsQuestTraderQuest(e.QuestID)) {
      if (RemarkQueue* remarks = _phrasesShower.Get()) remarks->Enqueue(e.QuestID + kQuestPoolSuffix);
    }
  }
  Refresh();
}

void QuestTraderNpc::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  RaiseUse();
  // Sent before the state is looked at, so the use is also stopped when there is nothing to do.
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(StopUseEvent{});
  // Read after the callbacks have run, so a change they make to the quest already counts here.
  const int32_t state = State();
  if (state < kTraderNotActive || state > kTraderQuestPassed) RaiseUnknownTraderState(state);
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  switch (state) {
    case kTraderCanTake:
      // Nothing is shown from here: the outcome comes back through OnTryTakeQuest.
      MemberOf<QuestTraderModuleCmd>(*commands).TryTakeQuest();
      break;
    case kTraderQuestTaken:
      if (RemarkQueue* remarks = _phrasesShower.Get()) {
        remarks->Enqueue(MemberOf<QuestTraderModuleCmd>(*commands)->GetTakenQuestId().value_or("") + kQuestPoolSuffix);
      }
      break;
    case kTraderCanPass:
      // The hand-in talk is only counted, as one Interact with "quest_trader"; this branch does
      // not itself pass the quest.
      MemberOf<StatisticModuleCmd>(*commands).StoreStatitic(ActionType::Interact, std::string(kUsableId), 1);
      break;
    default:  // not active, or passed: nothing to do
      break;
  }
}

void QuestTraderNpc::Update() {
  if (!_needDestroyOnOutOfScreen) return;
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(GetWorld());
  // Without a camera the check cannot be made; the mark stays and the next frame tries again.
  if (cameras.empty()) return;
  const engine::Vector3 at = cameras.front()->WorldToScreenPoint(GetTransform().Position());
  const engine::Screen& screen = GetWorld().App().Screen();
  // Tests the root's position alone, in pixels, with the borders counted as on screen: at a width
  // of 1920, x = 1920 is still inside and 1921 is outside.
  const bool outside = at.x < 0.0f || at.x > static_cast<float>(screen.Width()) || at.y < 0.0f ||
                       at.y > static_cast<float>(screen.Height());
  if (!outside) return;
  // Cleared first, so the destruction is asked for just once even if another Update runs before
  // the object is gone.
  _needDestroyOnOutOfScreen = false;
  GetWorld().Destroy(GetGameObject());
}

// ---- ResourcesTraderNpc ----

void ResourcesTraderNpc::Awake() { _phrasesShower = &NewRemarkQueue(GetGameObject(), _phrasesIndicatorOffset); }

void ResourcesTraderNpc::Init(int32_t, const std::string&, const std::string&, const std::string& configId,
                              const std::string&) {
  // Until this is set the trader has no type to refresh or show, so whoever places one must call
  // Init with the type as config id.
  _resourcesTraderType = configId;
}

engine::Vector3 ResourcesTraderNpc::Position() const { return GetTransform().Position(); }

void ResourcesTraderNpc::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  RaiseUse();
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(StopUseEvent{});
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  auto& traders = MemberOf<ResourcesTraderModuleCmd>(*commands);
  // The refresh has to come before the state is read; otherwise the choice between window and
  // remark would rest on the goods from before it.
  traders.TryRefreshTrader(_resourcesTraderType);
  if (traders->GetTraderTypeState(_resourcesTraderType).IsActive()) {
    ui::ShowWindowByKey(GetWorld(), ResourcesTraderUIParameters(_resourcesTraderType), true, "a resources trader's use");
  } else if (RemarkQueue* remarks = _phrasesShower.Get()) {
    remarks->Enqueue(kNoGoodsPool);
  }
}

// ---- RevivalTraderInteraction ----

void RevivalTraderInteraction::Start() {
  _aimingTarget = GetComponent<AimingTarget>();
  _phrasesShower = &NewRemarkQueue(GetGameObject(), {0.0f, 1.5f, 0.0f});
  Commands* commands = reach::Facade(GetWorld());
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  if (commands == nullptr || definitions == nullptr) {
    GetWorld().Log().LogError("the revival trader starts before the game core is ready");
    // Leaving here keeps _started false, so Update does nothing even if the object is activated
    // again.
    GetGameObject().SetActive(false);
    return;
  }
  const RevivalTraderConstants& constants = SingleOrDefault<RevivalTraderConstants>(*definitions);
  _traderId = constants.RevivalTraderId;
  _firstDialogueId = constants.FirstDialogueId;
  const PhrasePoolDef* pool = nullptr;
  // An undefined pool is logged but not fatal: the pool id stays empty, Update then skips the
  // calls, and the trader can still be used.
  if (definitions->TryGetValue(constants.AttractivePhraseId, pool) && pool != nullptr) {
    _attractivePoolId = pool->Id;
    _poolCoolDown = pool->CoolDown;
    _poolWaitsForHud = pool->WaitForHudVisible;
  } else {
    GetWorld().Log().LogError("the revival trader's remark pool \"" + constants.AttractivePhraseId + "\" is not defined");
  }
  _started = true;
  // Deactivating also ends the event subscription through OnDisable, so OnProcessInteraction
  // cannot bring a hidden trader back.
  if (!MemberOf<RevivalTraderModuleCmd>(*commands)->CanTakeAnyItem()) GetGameObject().SetActive(false);
}

std::string RevivalTraderInteraction::GetUsableID() const {
  // The id is cached by Start; before that it is read from the definitions, and it is empty if
  // those are not there yet.
  if (!_traderId.empty()) return _traderId;
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  return definitions == nullptr ? std::string() : SingleOrDefault<RevivalTraderConstants>(*definitions).RevivalTraderId;
}

void RevivalTraderInteraction::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld()); events != nullptr && !_subscribed) {
    events->SubscribeTo(BindEventHandler<&RevivalTraderInteraction::OnProcessInteraction>(this));
    _subscribed = true;
  }
}

void RevivalTraderInteraction::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&RevivalTraderInteraction::OnProcessInteraction>(this));
  }
}

void RevivalTraderInteraction::OnProcessInteraction(const OnProcessRevivalTraderInteraction&) {
  Commands* commands = reach::Facade(GetWorld());
  AimingTarget* target = _aimingTarget.Get();
  if (commands == nullptr || target == nullptr) return;
  // When the last item has been bought back the trader stays visible but can no longer be aimed
  // at, which also silences its calls in Update.
  target->SetEnabled(MemberOf<RevivalTraderModuleCmd>(*commands)->CanTakeAnyItem());
}

bool RevivalTraderInteraction::HudInFront() const {
  return ui::UiWindowsManager::Instance(GetWorld()).IsLastActiveSibling<ui::HUDView>();
}

void RevivalTraderInteraction::ShowTraderWindow() {
  ui::ShowWindowByKey(GetWorld(), ui::window_keys::kRevivalTraderUI, "the revival trader");
}

void RevivalTraderInteraction::Update() {
  if (!_started) return;
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  auto& revival = MemberOf<RevivalTraderModuleCmd>(*commands);
  // While the first dialogue is due, no remark is said and the remark timer stands still, as this
  // branch returns on each path.
  if (revival->NeedShowFirstDialogue()) {
    if (!HudInFront()) return;
    // The command is sent once the HUD is in front and before anything opens, so it is also sent
    // when there is no dialogue window and the trader's window opens directly.
    revival.ProcessShowFirstDialogue();
    const DialogueWindowSeam& dialogue = DialogueWindowSeam::Of(GetWorld());
    if (!dialogue.HasShow()) {
      GetWorld().Log().LogError("no dialogue window to show the revival trader's first dialogue " + _firstDialogueId);
      ShowTraderWindow();
      return;
    }
    const DialogueChain& chain = MemberOf<DialogueModuleCmd>(*commands)->GetChain(_firstDialogueId);
    // The closing callback may run long after this frame, so it holds a Ref and not a bare
    // pointer: if the trader is gone by then, no window opens.
    dialogue.Show(chain, [self = engine::Ref<RevivalTraderInteraction>(this)] {
      if (RevivalTraderInteraction* trader = self.Get()) trader->ShowTraderWindow();
    });
    return;
  }
  AimingTarget* target = _aimingTarget.Get();
  if (target == nullptr || !target->Enabled() || _attractivePoolId.empty()) return;
  _phraseShowTimer -= GetWorld().Time().DeltaTime();
  // The timer starts at zero, so the first call comes at once. If the pool waits for the HUD, the
  // timer keeps falling below zero and the remark comes in the first frame with the HUD in front.
  // With a cool-down of 30, the next one is at least 30 seconds later.
  if (_phraseShowTimer < 0.0f && (!_poolWaitsForHud || HudInFront())) {
    if (RemarkQueue* remarks = _phrasesShower.Get()) remarks->Enqueue(_attractivePoolId);
    _phraseShowTimer = _poolCoolDown;
  }
}

void RevivalTraderInteraction::Using(AnimatorSyncContext& anim, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  // Remembered so that CancelUsing can clear the dialogue pose on the animator that was given it,
  // whichever context the cancel passes in.
  _currentAnim = &anim;
  anim.ExecuteSetBool(AnimatorHashes::InDialogue, true);
  RaiseUse();
  // The pose is set only around the use callbacks and cleared before the window opens, so it does
  // not last while the player trades.
  anim.ExecuteSetBool(AnimatorHashes::InDialogue, false);
  ShowTraderWindow();
  RaiseEndUse();
}

void RevivalTraderInteraction::CancelUsing(AnimatorSyncContext&, User::UseID) {
  // Before any use there is no remembered animator, and just the end of the use is raised.
  if (AnimatorSyncContext* anim = _currentAnim.Get()) anim->ExecuteSetBool(AnimatorHashes::InDialogue, false);
  RaiseEndUse();
}

// ---- the templates ----

void BuildQuestTraderTemplate(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<engine::Animator>().SetController(QuestTraderController());
  root.AddComponent<MiniMapReceiver>().OverrideSprite("minimap_quest_trader_icon");
  // Added last, because its Awake looks up the aiming target and the animator put on above.
  root.AddComponent<QuestTraderNpc>();
}

void BuildRevivalTraderTemplate(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<RevivalTraderInteraction>();
}

void BuildResourcesTraderTemplate(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<MiniMapReceiver>().OverrideSprite("minimap_trader_icon");
  // The template carries no trader type; the type arrives with Init after a copy is placed.
  root.AddComponent<ResourcesTraderNpc>();
}

void InstallTraderTemplates(engine::Resources& resources) {
  resources.AddTemplate("QuestTrader", &BuildQuestTraderTemplate);
  resources.AddTemplate(kRevivalTraderTemplate, &BuildRevivalTraderTemplate);
  resources.AddTemplate(kBeachTraderTemplate, &BuildResourcesTraderTemplate);
}

void PlaceHomeTraders(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  const engine::GameObject* revival = resources.Load<engine::GameObject>(kRevivalTraderTemplate);
  const engine::GameObject* beach = resources.Load<engine::GameObject>(kBeachTraderTemplate);
  // Both templates are checked before anything is placed, so a missing one leaves the home with
  // neither trader. InstallTraderTemplates has to run first.
  if (revival == nullptr || beach == nullptr) {
    world.Log().LogError("the home's traders: their templates are not installed");
    return;
  }
  world.Instantiate(*revival, kHomeRevivalTraderAt, engine::Quaternion::Identity());
  engine::GameObject& sailor = world.Instantiate(*beach, kHomeBeachTraderAt, engine::Quaternion::Identity());
  // Only the fourth argument matters to this trader: it becomes the type its use refreshes and
  // shows.
  if (auto* trader = sailor.GetComponent<ResourcesTraderNpc>()) trader->Init(0, "", "", kBeachTraderType, "");
}

}  // namespace cairn
