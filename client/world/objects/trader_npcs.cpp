#include "client/world/objects/trader_npcs.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_object_templates.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn {
namespace {

using QuestTraderState = QuestTraderModule::CheckQuestTraderResult;

constexpr int32_t kTraderNotActive = static_cast<int32_t>(QuestTraderState::NotActive);
constexpr int32_t kTraderCanTake = static_cast<int32_t>(QuestTraderState::CanTakeQuest);
constexpr int32_t kTraderQuestTaken = static_cast<int32_t>(QuestTraderState::QuestTaken);
constexpr int32_t kTraderCanPass = static_cast<int32_t>(QuestTraderState::CanPassQuest);
constexpr int32_t kTraderQuestPassed = static_cast<int32_t>(QuestTraderState::QuestPassed);

[[noreturn]] void RaiseUnknownTraderState(int32_t state) {
  throw std::out_of_range("the quest trader's state " + std::to_string(state) + " is none of the five known");
}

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

RemarkQueue& NewRemarkQueue(engine::GameObject& owner, engine::Vector3 offset) {
  engine::GameObject& shower = owner.GetWorld().CreateObject("PhrasesShower", &owner.GetTransform());
  shower.GetTransform().SetLocalPosition(offset);
  return shower.AddComponent<RemarkQueue>();
}

// ---- QuestTraderNpc ----

void QuestTraderNpc::Awake() {
  _animator = GetComponent<engine::Animator>();
  _aimingTarget = GetComponent<AimingTarget>();
  _phrasesShower = &NewRemarkQueue(GetGameObject(), _phrasesIndicatorOffset);
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kQuestTraderCallParam, true);
}

void QuestTraderNpc::OnEnable() {
  if (InGameEventManager* events = IslandObjectEvents(GetWorld()); events != nullptr && !_subscribed) {
    events->SubscribeTo(BindEventHandler<&QuestTraderNpc::OnTryTakeQuest>(this));
    events->SubscribeTo(BindEventHandler<&QuestTraderNpc::OnQuestUpdated>(this));
    _subscribed = true;
  }
  Refresh();
}

void QuestTraderNpc::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (InGameEventManager* events = IslandObjectEvents(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&QuestTraderNpc::OnTryTakeQuest>(this));
    events->UnSubscribeTo(BindEventHandler<&QuestTraderNpc::OnQuestUpdated>(this));
  }
}

RemarkQueue* QuestTraderNpc::Remarks() const { return _phrasesShower.Get(); }
PlayerWayNotifier* QuestTraderNpc::WayNotifier() const { return _playerWayNotifier.Get(); }

int32_t QuestTraderNpc::State() const {
  Commands* commands = IslandObjectFacade(GetWorld());
  if (commands == nullptr) return kTraderNotActive;
  return static_cast<int32_t>(MemberOf<QuestTraderModuleCmd>(*commands)->GetQuestTraderState());
}

void QuestTraderNpc::Refresh() {
  const int32_t state = State();
  if (state < kTraderNotActive || state > kTraderQuestPassed) RaiseUnknownTraderState(state);
  if (AimingTarget* target = _aimingTarget.Get()) target->SetEnabled(state >= kTraderCanTake && state <= kTraderCanPass);
  if (_playerWayNotifier.Get() == nullptr) {
    if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
      PlayerWayNotifier* notifier = player->GetComponent<PlayerWayNotifier>();
      _playerWayNotifier = notifier != nullptr ? notifier : &player->AddComponent<PlayerWayNotifier>();
    }
  }
  if (PlayerWayNotifier* way = _playerWayNotifier.Get()) {
    if (state == kTraderCanPass) {
      way->Setup(GetTransform());
      way->Play();
    } else {
      way->Pause();
    }
  }
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kQuestTraderCallParam, state == kTraderCanTake);
}

void QuestTraderNpc::OnTryTakeQuest(const TryTakeQuestTraderQuestEvent& e) {
  if (e.IsSuccess) {
    if (Commands* commands = IslandObjectFacade(GetWorld())) {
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
  if (e.QuestParameterType == QuestParameterType::IsTaken && e.StateValue) {
    Commands* commands = IslandObjectFacade(GetWorld());
    if (commands != nullptr && MemberOf<QuestTraderModuleCmd>(*commands)->IsQuestTraderQuest(e.QuestID)) {
      if (RemarkQueue* remarks = _phrasesShower.Get()) remarks->Enqueue(e.QuestID + kQuestPoolSuffix);
    }
  }
  Refresh();
}

void QuestTraderNpc::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  RaiseUse();
  if (InGameEventManager* events = IslandObjectEvents(GetWorld())) events->PushEvent(StopUseEvent{});
  const int32_t state = State();
  if (state < kTraderNotActive || state > kTraderQuestPassed) RaiseUnknownTraderState(state);
  Commands* commands = IslandObjectFacade(GetWorld());
  if (commands == nullptr) return;
  switch (state) {
    case kTraderCanTake:
      MemberOf<QuestTraderModuleCmd>(*commands).TryTakeQuest();
      break;
    case kTraderQuestTaken:
      if (RemarkQueue* remarks = _phrasesShower.Get()) {
        remarks->Enqueue(MemberOf<QuestTraderModuleCmd>(*commands)->GetTakenQuestId().value_or("") + kQuestPoolSuffix);
      }
      break;
    case kTraderCanPass:
      MemberOf<StatisticModuleCmd>(*commands).StoreStatitic(ActionType::Interact, std::string(kUsableId), 1);
      break;
    default:  // not active, or passed: nothing to do
      break;
  }
}

void QuestTraderNpc::Update() {
  if (!_needDestroyOnOutOfScreen) return;
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(GetWorld());
  if (cameras.empty()) return;
  const engine::Vector3 at = cameras.front()->WorldToScreenPoint(GetTransform().Position());
  const engine::Screen& screen = GetWorld().App().Screen();
  const bool outside = at.x < 0.0f || at.x > static_cast<float>(screen.Width()) || at.y < 0.0f ||
                       at.y > static_cast<float>(screen.Height());
  if (!outside) return;
  _needDestroyOnOutOfScreen = false;
  GetWorld().Destroy(GetGameObject());
}

// ---- the template ----

void BuildQuestTraderTemplate(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  engine::BoxCollider& body = root.AddComponent<engine::BoxCollider>();
  body.SetSize({0.8f, 1.8f, 0.8f});
  body.SetCenter({0.0f, 0.9f, 0.0f});
  IslandObjectBox(root, "Figure", {0.0f, 0.9f, 0.0f}, {0.6f, 1.8f, 0.6f});
  root.AddComponent<engine::Animator>().SetController(QuestTraderController());
  AimingTarget::Setup setup;
  setup.Type = AimingTarget::TargetType::Usable;
  setup.InteractionID = User::UseID::Dialogue;
  root.AddComponent<AimingTarget>(setup);
  root.AddComponent<MiniMapReceiver>().OverrideSprite("minimap_quest_trader_icon");
  root.AddComponent<QuestTraderNpc>();
}

}  // namespace cairn
