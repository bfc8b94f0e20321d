/*
 * Runs the tutorial as a list of step records whose phases are moved by events. Setup fills the
 * list once from the definitions and the saved progress; after that a view registering, a step
 * completing or the player dying pushes start, restart or break events, which come back to the
 * handlers here and change the step. Completing a step queues or checks the steps it names, and
 * the end of the list closes the whole tutorial. Saved flags are reached through a TutorialsSaver
 * made afresh for each use, so the preferences are the shared state between calls.
 */
#include "client/tutorial/tutorial_controller_component.h"

#include <exception>

#include "client/core/core_reach.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_additional_conditions.h"
#include "client/tutorial/tutorial_window_controller.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn::client {
namespace {

using Phase = TutorialStepData::TutorialPhase;

// Settings events of other types are ignored; for graphics the new value is used directly as the
// level.
void GraphicsLevelChanged(TutorialController& controller, const ui::SettingsController::SettingsChangeEvent& e) {
  if (e.Type == ui::SettingsController::SettingsType::GraphicSettings) controller.UpdateLineMaterial(e.After);
}

}  // namespace

// The settings' handler needs a member of its own to bind.
struct TutorialGraphicsHearer {
  // Subscribe sets this before the first binding; both methods below dereference it unchecked.
  TutorialController* Controller = nullptr;
  const Lifetime& GetLifetime() const { return Controller->GetLifetime(); }
  void On(const ui::SettingsController::SettingsChangeEvent& e) const { GraphicsLevelChanged(*Controller, e); }
};

TutorialController::TutorialController() = default;
// Only the base is copied. The members start from their defaults, so a copied component has no
// steps, no subscriptions and its set-up still to do.
TutorialController::TutorialController(const TutorialController& original)
    : SingletonComponent<TutorialController>(original) {}
TutorialController::~TutorialController() = default;

TutorialsSaver TutorialController::Saver() const { return TutorialsSaver(GetWorld().App().Prefs()); }

InGameEventManager* TutorialController::Events() const { return reach::Events(GetWorld()); }

Commands* TutorialController::Facade() const { return reach::Facade(GetWorld()); }

void TutorialController::OnAwake() {
  // The pointer is built on an empty owner, so the world's slot refers to this component without
  // owning it and never deletes it. OnReleaseResource must therefore clear the slot before the
  // component is gone.
  ui::TutorialController::Set(GetWorld(), std::shared_ptr<ui::ITutorialController>(std::shared_ptr<void>(), this));
  SetUpNowOrOnCoreInitialize<&TutorialController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void TutorialController::OnReleaseResource() {
  // The slot may by now hold another controller, and that one must stay installed.
  if (ui::TutorialController::Get(GetWorld()) == this) ui::TutorialController::Set(GetWorld(), nullptr);
}

// Awake and this event may both lead to Setup; its started flag lets only one of them through.
void TutorialController::OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }

void TutorialController::OnEnable() { Subscribe(true); }
void TutorialController::OnDisable() { Subscribe(false); }

void TutorialController::Subscribe(bool on) {
  InGameEventManager* events = Events();
  // Asking for the state already held does nothing, so handlers are not bound twice. Without an
  // event manager the flag is left alone, and a later call can still subscribe.
  if (events == nullptr || subscribed_ == on) return;
  subscribed_ = on;
  // Made on the first subscription and then kept, so that unsubscribing binds the same object that
  // was subscribed.
  TutorialGraphicsHearer* hearer = graphics_.get();
  if (hearer == nullptr) {
    graphics_ = std::make_unique<TutorialGraphicsHearer>();
    graphics_->Controller = this;
    hearer = graphics_.get();
  }
  if (on) {
    events->SubscribeTo(BindEventHandler<&TutorialController::TryStartTutorial>(this));
    events->SubscribeTo(BindEventHandler<&TutorialController::CompleteTutorial>(this));
    events->SubscribeTo(BindEventHandler<&TutorialController::RestartTutorial>(this));
    events->SubscribeTo(BindEventHandler<&TutorialController::OnPlayerDied>(this));
    events->SubscribeTo(BindEventHandler<&TutorialController::BreakTutorial>(this));
    events->SubscribeTo(BindEventHandler<&TutorialGraphicsHearer::On>(hearer));
    SubscribeTravel(true);
  } else {
    // This list mirrors the one above: a handler added there needs its counterpart here, or it
    // stays on the bus after the object is disabled.
    events->UnSubscribeTo(BindEventHandler<&TutorialController::TryStartTutorial>(this));
    events->UnSubscribeTo(BindEventHandler<&TutorialController::CompleteTutorial>(this));
    events->UnSubscribeTo(BindEventHandler<&TutorialController::RestartTutorial>(this));
    events->UnSubscribeTo(BindEventHandler<&TutorialController::OnPlayerDied>(this));
    events->UnSubscribeTo(BindEventHandler<&TutorialController::BreakTutorial>(this));
    events->UnSubscribeTo(BindEventHandler<&TutorialGraphicsHearer::On>(hearer));
    SubscribeTravel(false);
  }
}

void TutorialController::Deactivate() { GetGameObject().SetActive(false); }

void TutorialController::Setup() {
  if (setUpStarted_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  // Set only once the core is ready, so an earlier call can be followed by a successful one, but
  // ahead of the work itself, so a failed set-up is not tried again.
  setUpStarted_ = true;
  // Set-up runs from the core's initialisation event: a failure here must not end that event's
  // delivery for the other controllers. The tutorial then does not run, and says why.
  try {
    SetupSteps();
  } catch (const std::exception& error) {
    // Settings may already be loaded and active when a later part throws, so this flag is what
    // keeps IsWorking false.
    setupFailed_ = true;
    GetWorld().Log().LogError(std::string("The tutorial does not run: ") + error.what());
    additional_.reset();
    if (windows_ != nullptr) windows_->Unsubscribe();
    windows_.reset();
    Deactivate();
  }
}

// Problems with the content are thrown to Setup. The early returns leave _isInit false, so Update
// stays idle after them.
void TutorialController::SetupSteps() {
  const Definitions& definitions = *GameCore::Instance(GetWorld())->GetDefinitions();
  const auto settings = definitions.GetAll<TutorialSettings>();
  if (settings.empty()) throw std::runtime_error("the definitions hold no TutorialSettings");
  settings_ = settings.front();
  if (!settings_->IsActive) {
    Deactivate();
    return;
  }
  TutorialsSaver saver = Saver();
  Commands& facade = *Facade();
  // Without the first-launch flag, a session count other than 0 means the player has played before
  // and the tutorial stays off. With a count of 0 the flag is stored, and later sessions pass this
  // test by the flag, whatever their count, until CompleteAllTutorials clears it.
  if (!saver.IsFirstPlayerLaunch()) {
    if (MemberOf<StatisticModuleCmd>(facade)->GetStatisticCount(ActionType::SessionCount, "sessions") != 0) {
      Deactivate();
      return;
    }
    saver.SetFirstPlayerLaunch(true);
  }
  homeLocationId_ = MemberOf<LocationsGeneratorModuleCmd>(facade)->GetHomeLocationDef().Id;
  // An interrupted step is played again from its start.
  for (const std::string& id : saver.GetExceptionCaseData()) {
    if (!id.empty() && saver.IsTutorialCompleted(id)) saver.SetTutorialValue(id, false);
  }
  const auto items = definitions.GetAll<TutorialItem>();
  _tutorialsItems.assign(items.begin(), items.end());
  _tutorials.clear();
  // Room for all the steps is taken up front, so no record is moved while the list is being
  // filled.
  _tutorials.reserve(_tutorialsItems.size());
  for (const TutorialItem* item : _tutorialsItems) {
    TutorialStepData& step = _tutorials.emplace_back(*item, *this);
    if (saver.IsTutorialCompleted(*item)) step.SetPhase(Phase::Completed);
  }
  // Searches backwards for the last step with an analytics id. With steps A and B that have one
  // and a final C that has none, lastTutorialId_ is B; if B is already completed, the whole
  // tutorial is closed here even though C was not played. The lookup cannot return null, since the
  // records were made from these same items.
  for (auto it = _tutorialsItems.rbegin(); it != _tutorialsItems.rend(); ++it) {
    if (IsBlank((*it)->AnalyticTutorialId)) continue;
    lastTutorialId_ = (*it)->Id;
    if (GetTutorialWithId(lastTutorialId_)->IsCompleted()) {
      CompleteAllTutorials();
      return;
    }
    break;
  }
  // Created only when there is still something to play, so CompleteAllTutorials has to cope with
  // both being null when it is called from the loop above.
  additional_ = std::make_unique<TutorialAdditionalConditionsController>(*this);
  windows_ = std::make_unique<TutorialWindowController>(*this);
  if (const engine::GameObject* path = GetWorld().App().Resources().Load<engine::GameObject>(kPathTutorialTemplate)) {
    GetWorld().Instantiate(*path, &GetTransform());
  }
  isCompleted_ = saver.IsCompleted();
  // Looked up after the template is instantiated with this transform, so that a line it brings can
  // be found. A missing template is tolerated, but a missing line ends the set-up.
  engine::LineRenderer* line = GetGameObject().GetComponentInChildren<engine::LineRenderer>(true);
  if (line == nullptr) throw std::runtime_error("WayShower Is NULL");
  wayShower_ = line;
  if (!saver.IsMaterialAnimated()) UpdateLineMaterial(0);
  // Set last, so Update does not touch the steps until the line and the helpers are in place.
  _isInit = true;
}

bool TutorialController::IsBlank(const std::string& text) {
  // Empty text is blank too, because the search then finds nothing.
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

bool TutorialController::IsActive() const { return settings_ != nullptr && settings_->IsActive; }

bool TutorialController::IsWorking() const {
  // False before set-up as well, since IsActive needs the settings. The first-launch flag is read
  // from the preferences on each call, so clearing it takes effect at once.
  return !setupFailed_ && !isCompleted_ && IsActive() && Saver().IsFirstPlayerLaunch();
}

std::string TutorialController::ToolRecipeId() const { return additional_ ? additional_->ToolRecipeId() : ""; }
std::string TutorialController::TravelLocationId() const { return additional_ ? additional_->TravelLocationId() : ""; }

// Returns a pointer into _tutorials, or null for an unknown id. If an id occurs twice, the first
// in definitions order is found.
TutorialStepData* TutorialController::GetTutorialWithId(const std::string& id) {
  for (TutorialStepData& step : _tutorials) {
    if (step.Id() == id) return &step;
  }
  return nullptr;
}

// Several steps may share a condition; the first in definitions order is the one returned.
TutorialStepData* TutorialController::GetTutorialWithType(CompleteConditions condition) {
  for (TutorialStepData& step : _tutorials) {
    if (step.IsCompleteCondition(condition)) return &step;
  }
  return nullptr;
}

void TutorialController::RegisterTutorial(const TutorialItem& item, ITutorialStep& view) {
  if (!IsWorking()) return;
  TutorialStepData* step = GetTutorialWithId(item.Id);
  // A view that is already attached is ignored, so registering it again does not push a second
  // start or restart event.
  if (step == nullptr || step->IsTutorial(view)) return;
  step->SetTutorial(view);
  CheckExceptionCase(item);
  CheckAwaitingLaunchList(item.Id);
}

void TutorialController::UnRegisterTutorial(const ITutorialStep& view) {
  if (!IsWorking()) return;
  if (TutorialStepData* step = GetTutorialWithId(view.Id())) step->ResetTutorial(view);
}

void TutorialController::TryLaunchTutorial(const TutorialItem& item) {
  CheckExceptionCase(item);
  CheckAwaitingLaunchList(item.Id);
}

void TutorialController::CheckExceptionCase(const TutorialItem& item) {
  TutorialsSaver saver = Saver();
  if (!saver.IsContainsInExceptionCase(item.Id)) return;
  // An interrupted step is restarted only while its start conditions still hold; otherwise its
  // entry is dropped, so it is not considered again on the next registration.
  if (saver.AllStartConditionsMet(item)) {
    if (InGameEventManager* events = Events()) events->PushEvent(TutorialRestartEvent{item.Id});
  } else {
    saver.RemoveFromExceptionCaseTutorialWithId(item.Id);
  }
}

void TutorialController::CheckAwaitingLaunchList(const std::string& id) {
  TutorialStepData* step = GetTutorialWithId(id);
  // Aiming steps are left out: registering their view does not start them.
  if (step == nullptr || !step->IsAwaiting() || step->IsAimingTutorial()) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialStartEvent{id});
}

void TutorialController::CheckAdditionalConditions(const std::string& id, bool startTutorial) {
  TutorialStepData* step = GetTutorialWithId(id);
  if (step == nullptr || additional_ == nullptr) return;
  additional_->CheckAdditionalConditions(*step, startTutorial);
}

void TutorialController::SkipTutorial(const std::string& id, bool skipNextTutorial, bool pushAnalytic) {
  TutorialsSaver saver = Saver();
  // Once the tutorial is completed this returns at once, which also ends any skips still to come
  // in the loop over SkipsTutorials below.
  if (!saver.IsFirstPlayerLaunch() || isCompleted_ || !IsActive()) return;
  TutorialStepData* step = GetTutorialWithId(id);
  if (step == nullptr) return;
  const TutorialItem& item = step->Item();
  bool report = pushAnalytic;
  // A running step on a reported skip is finished through its own completion. In the other cases
  // the phase is set directly and the exception entries are removed here.
  if (step->IsExecuting() && pushAnalytic) {
    step->CompleteTutorial(CompletedType::Passed, false);
  } else {
    step->SetPhase(Phase::Completed);
    saver.RemoveFromExceptionCaseTutorialCases(item.ExceptionCase);
  }
  if (report) {
    saver.PushAnalyticEvent(item, CompletedType::Skip, Events());
    if (item.Id == lastTutorialId_) {
      // This order is needed: CompleteAllTutorials stores the completed flag, and with that flag
      // stored the analytics event is no longer pushed.
      PushAnalyticAllTutorialsCompleted();
      CompleteAllTutorials();
    }
  }
  if (skipNextTutorial) {
    // Passing false keeps the chain to one level. If A skips B and B skips C, skipping A also
    // skips B but leaves C alone.
    for (const std::string& next : item.SkipsTutorials) SkipTutorial(next, false, pushAnalytic);
  }
}

void TutorialController::CompleteAllTutorials() {
  // The steps are skipped before the flags below change, because SkipTutorial does nothing once
  // isCompleted_ is set or the first-launch flag is cleared. Without reporting it also cannot call
  // back into this method.
  for (TutorialStepData& step : _tutorials) SkipTutorial(step.Id(), false, false);
  isCompleted_ = true;
  TutorialsSaver saver = Saver();
  saver.ClearExceptionCase();
  saver.SetCompleted(true);
  saver.SetFirstPlayerLaunch(false);
  // Either may be on the stack (a window's event, a condition's skip): they stop hearing now and
  // go with the component.
  if (windows_ != nullptr) windows_->Unsubscribe();
  if (additional_ != nullptr) retiredConditions_.push_back(std::move(additional_));
  if (windows_ != nullptr) retiredWindows_.push_back(std::move(windows_));
  Deactivate();
}

void TutorialController::PushAnalyticAllTutorialsCompleted() {
  // The saved flag is the guard here, not isCompleted_, so callers must push before they complete
  // the tutorial.
  if (Saver().IsCompleted()) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialAnalyticsFullCompletedEvent{});
}

AnimatedHandTutorialUI* TutorialController::AnimatedUITutorial() const { return hand_.Get(); }
void TutorialController::InitTutorialUIRect(AnimatedHandTutorialUI& hand) { hand_ = &hand; }

void TutorialController::HideHandWindow() {
  ui::UiWindowsManager::Instance(GetWorld()).Hide<AnimatedHandTutorialUI>();
}

void TutorialController::UpdateLineMaterial(float graphicLevel) {
  if (engine::LineRenderer* line = wayShower_.Get()) {
    if (std::shared_ptr<engine::Material> material = line->GetMaterial()) {
      // Levels up to and including 1 stop the line and higher ones run it at 0.5: level 1 gives
      // speed 0 and stores false, level 2 gives 0.5 and stores true. The flag is stored even when
      // there is no line or material to change.
      material->SetFloat("_Speed", graphicLevel <= 1.0f ? 0.0f : 0.5f);
    }
  }
  Saver().SetMaterialAnimated(graphicLevel > 1.0f);
}

engine::LineRenderer* TutorialController::WayShower() const { return wayShower_.Get(); }

// The step a callback completes clears it as it stops showing: the call runs on a copy.
void TutorialController::PlayerMoved() {
  if (!IsWorking() || !OnPlayerMoved) return;
  const std::function<void(CompletedType)> moved = OnPlayerMoved;
  moved(CompletedType::Passed);
}

void TutorialController::PlayerAttacked() {
  if (!IsWorking() || !OnPlayerAttacked) return;
  const std::function<void(CompletedType)> attacked = OnPlayerAttacked;
  attacked(CompletedType::Passed);
}

bool TutorialController::IsStorageSearchedStepQueued() const {
  for (const TutorialStepData& step : _tutorials) {
    // The first step with this condition decides, even if a later one with the same condition is
    // queued.
    if (step.IsCompleteCondition(CompleteConditions::StorageSearched)) return step.IsInQueue();
  }
  return false;
}

// The mark lives in the preferences rather than in this object, so it outlasts the component.
bool TutorialController::IsWeaponSpawned() const { return Saver().IsWeaponSpawned(); }
void TutorialController::SetWeaponSpawned() { Saver().SetWeaponSpawned(true); }
std::string TutorialController::WeaponId() const { return settings_ != nullptr ? settings_->WeaponId : ""; }

bool TutorialController::IsTutorialWeaponEquipped() const {
  Commands* facade = Facade();
  return facade != nullptr && settings_ != nullptr && MemberOf<EquipmentModuleCmd>(*facade)->IsEquipped(settings_->WeaponId);
}

bool TutorialController::IsStepExecuting(int stepType) const {
  for (const TutorialStepData& step : _tutorials) {
    // stepType is the integer value of a CompleteConditions entry, as passed by
    // RestartStepIfExecuting. Without such a step the answer is false.
    if (step.IsCompleteCondition(static_cast<CompleteConditions>(stepType))) return step.IsExecuting();
  }
  return false;
}

void TutorialController::RestartNeededTutorial(int stepType) {
  if (TutorialStepData* step = GetTutorialWithType(static_cast<CompleteConditions>(stepType))) {
    step->RestartNeededTutorial();
  }
}

ui::ITutorialController::TravelSteps TutorialController::TravelStepIds() const {
  TravelSteps ids;
  if (settings_ != nullptr) {
    ids.TravelLocationQuestId = settings_->TravelLocationQuestId;
    ids.TravelHomeQuestId = settings_->TravelHomeQuestId;
  }
  // Empty while there is no additional-conditions object, that is before set-up and after the
  // tutorial completes, whereas the home id keeps its value.
  ids.TravelLocationId = TravelLocationId();
  ids.HomeLocationId = homeLocationId_;
  return ids;
}

void TutorialController::TryStartTutorial(const TutorialStartEvent& e) {
  TutorialStepData* step = GetTutorialWithId(e.TutorialId);
  if (step == nullptr || !Saver().AllStartConditionsMet(step->Item())) return;
  step->StartTutorial();
  // A step switched off in the definitions is started and completed as passed in the same call, so
  // it does not hold up the sequence.
  if (!step->Item().IsActive) step->CompleteTutorial(CompletedType::Passed, true);
}

void TutorialController::RestartTutorial(const TutorialRestartEvent& e) {
  TutorialStepData* step = GetTutorialWithId(e.TutorialId);
  // Start conditions are not tested here; CheckExceptionCase tests them before it pushes this
  // event. A step that is already executing is left to run.
  if (step != nullptr && !step->IsExecuting()) step->StartTutorial();
}

void TutorialController::BreakTutorial(const TutorialBreakEvent& e) {
  // The step goes back to the queue whatever phase it was in, completed included.
  if (TutorialStepData* step = GetTutorialWithId(e.TutorialId)) step->SetPhase(Phase::Queue);
}

void TutorialController::CompleteTutorial(const TutorialCompleteEvent& e) {
  TutorialStepData* step = GetTutorialWithId(e.TutorialId);
  if (step == nullptr) return;
  const TutorialItem& item = step->Item();
  TutorialsSaver saver = Saver();
  saver.RemoveFromExceptionCaseTutorialCases(item.ExceptionCase);
  saver.PushAnalyticEvent(item, e.TutorialCompletedType, Events());
  if (e.StartNextTutorials) {
    for (const std::string& id : item.StartsTutorials) {
      TutorialStepData* next = GetTutorialWithId(id);
      if (next == nullptr) continue;
      // A following step whose start conditions do not hold yet is made to wait in the queue. One
      // whose conditions hold keeps its phase, and both go on to the additional conditions.
      if (!next->IsInQueue() && !saver.AllStartConditionsMet(next->Item())) next->SetPhase(Phase::Queue);
      CheckAdditionalConditions(id, true);
    }
  }
  // The analytics end and the real end may be different steps. In a list A, B, C where C has no
  // analytics id, completing B reports the tutorial as finished and only completing C closes it.
  // When both are the same step, the report must come first, as closing stores the completed flag.
  if (item.Id == lastTutorialId_) PushAnalyticAllTutorialsCompleted();
  if (!_tutorialsItems.empty() && item.Id == _tutorialsItems.back()->Id) CompleteAllTutorials();
}

void TutorialController::OnPlayerDied(const PlayerStatsDieEvent&) {
  if (!IsWorking()) return;
  TutorialStepData* current = nullptr;
  for (TutorialStepData& step : _tutorials) {
    if (step.IsExecuting()) {
      current = &step;
      break;
    }
  }
  // Between two steps nothing may be executing, so the first queued step then tells how far the
  // player had come.
  if (current == nullptr) {
    for (TutorialStepData& step : _tutorials) {
      if (step.IsInQueue()) {
        current = &step;
        break;
      }
    }
  }
  if (current == nullptr) return;
  const int kind = static_cast<int>(current->GetCompleteCondition());
  InGameEventManager* events = Events();
  TutorialsSaver saver = Saver();
  constexpr int kHomeExit = static_cast<int>(CompleteConditions::HomeExitPath);
  constexpr int kMotoPrebuild = static_cast<int>(CompleteConditions::MotoPrebuildPath);
  // The numeric value of the condition picks the branch, so the order of the CompleteConditions
  // entries matters. A value of 25 comes here, 30 goes to the way home, 21 to the last branch, and
  // anything above 32 changes no step.
  if (kind >= 22 && kind <= 28) {
    // Died on the quest island: back to leaving home.
    for (TutorialStepData& step : _tutorials) {
      // Only queued steps and those up to leaving home are passed over. Completed later steps are
      // broken as well, so they have to be played again.
      if (step.IsInQueue() || static_cast<int>(step.GetCompleteCondition()) <= kHomeExit) continue;
      if (events != nullptr) events->PushEvent(TutorialBreakEvent{step.Id()});
      saver.RemoveFromExceptionCaseTutorialWithId(step.Id());
    }
    // Started directly, without a test of its start conditions.
    if (TutorialStepData* homeExit = GetTutorialWithType(CompleteConditions::HomeExitPath)) homeExit->StartTutorial();
  } else if (kind >= 29 && kind <= 32) {
    // Died on the way home: the trip counts as made.
    for (TutorialStepData& step : _tutorials) {
      if (!step.IsCompleted() && static_cast<int>(step.GetCompleteCondition()) < kMotoPrebuild) {
        // Neither reported nor chained, so these skips send no analytics and cannot close the
        // tutorial.
        SkipTutorial(step.Id(), false, false);
      }
    }
    if (TutorialStepData* moto = GetTutorialWithType(CompleteConditions::MotoPrebuildPath)) moto->StartTutorial();
  } else if (kind <= 21) {
    for (TutorialStepData& step : _tutorials) {
      // If the current step was only queued and nothing is executing, this loop changes nothing.
      if (!step.IsExecuting()) continue;
      // Steps recorded as an exception case are reset through their own method; the others go back
      // to the queue by the break event.
      if (saver.IsContainsInExceptionCase(step.Id())) {
        step.ResetTutorial();
      } else if (events != nullptr) {
        events->PushEvent(TutorialBreakEvent{step.Id()});
      }
    }
  }
}

void TutorialController::Update() {
  if (!_isInit) return;
  for (TutorialStepData& step : _tutorials) step.Update();
  // Runs after the steps, so the hand is placed by the phases they have reached in this frame.
  PointHandAtEnterButtons();
}

}  // namespace cairn::client
