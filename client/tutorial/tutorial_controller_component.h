#pragma once
// The first-launch tutorial's controller: one per app (a singleton component), it keeps a record
// per tutorial step (in definitions order), decides when a step starts, completes, restarts,
// breaks or is skipped, keeps the progress in the player preferences (TutorialsSaver) and hears
// the steps, screens and windows on the client event bridge. The game's logic knows nothing of
// the tutorial: the controller only reads it.
//
//   auto& tutorial = SingletonComponent<client::TutorialController>::Instance(world);
//   tutorial.RegisterTutorial(item, view);   // a step view that came into the scene
//   events.PushEvent(TutorialStartEvent{"JoystickStep"});
//
// It sets up once the game core is initialised. A tutorial that is off, already played on this
// device, or whose content cannot be read, switches its object off (which unsubscribes it);
// content it cannot read is logged, and the rest of the start-up goes on. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_step_data.h"
#include "client/tutorial/tutorials_saver.h"
#include "core/events/lifetime.h"

namespace cairn {
class Commands;
class InGameEventManager;
class TutorialSettings;
struct EquipEvent;
struct GameCoreInitializeEvent;
struct IslandReachedEvent;
struct OnEnterLocationEvent;
struct PlayerStatsDieEvent;
struct StartTravelEvent;
struct StorageChangeEvent;
namespace global_map_ui_helper_events {
struct FailTravelWithTransportEvent;
}
namespace ui {
struct EnterLocationButtonClickEvent;
}
namespace engine {
class LineRenderer;
}
}  // namespace cairn

namespace cairn::client {

class AnimatedHandTutorialUI;
class TutorialAdditionalConditionsController;
struct TutorialGraphicsHearer;
class TutorialWindowController;

class TutorialController final : public SingletonComponent<TutorialController>, public ui::ITutorialController {
 public:
  static constexpr const char* kPathTutorialTemplate = "PathTutorial";

  const Lifetime& GetLifetime() const { return lifetime_; }
  TutorialController();
  TutorialController(const TutorialController& original);
  ~TutorialController() override;

  void Setup();
  bool IsInit() const { return _isInit; }

  bool IsActive() const;
  bool IsCompleted() const { return isCompleted_; }
  void SetCompleted(bool value) { isCompleted_ = value; }
  bool IsWorking() const override;
  const TutorialSettings* Settings() const { return settings_; }
  const std::string& HomeLocationId() const { return homeLocationId_; }
  void SetHomeLocationId(std::string id) { homeLocationId_ = std::move(id); }
  const std::string& LastTutorialId() const { return lastTutorialId_; }
  std::string ToolRecipeId() const;
  std::string TravelLocationId() const;

  std::vector<TutorialStepData>& Steps() { return _tutorials; }
  const std::vector<TutorialStepData>& Steps() const { return _tutorials; }
  TutorialStepData* GetTutorialWithId(const std::string& id);
  TutorialStepData* GetTutorialWithType(CompleteConditions condition);

  void RegisterTutorial(const TutorialItem& item, ITutorialStep& view);
  void UnRegisterTutorial(const ITutorialStep& view);
  void TryLaunchTutorial(const TutorialItem& item);
  void CheckExceptionCase(const TutorialItem& item);
  void CheckAwaitingLaunchList(const std::string& id);
  void CheckAdditionalConditions(const std::string& id, bool startTutorial);
  void SkipTutorial(const std::string& id, bool skipNextTutorial, bool pushAnalytic);
  void CompleteAllTutorials();
  void PushAnalyticAllTutorialsCompleted();

  AnimatedHandTutorialUI* AnimatedUITutorial() const;
  void InitTutorialUIRect(AnimatedHandTutorialUI& hand);
  // The hand window goes away (a completed step that had no view of its own).
  void HideHandWindow();

  void UpdateLineMaterial(float graphicLevel);
  engine::LineRenderer* WayShower() const;

  TutorialsSaver Saver() const;
  InGameEventManager* Events() const;
  Commands* Facade() const;
  TutorialAdditionalConditionsController* AdditionalConditions() const { return additional_.get(); }
  TutorialWindowController* WindowController() const { return windows_.get(); }

  // What the item screens and the player's character tell the tutorial.
  void CheckSelectedItem(const GameItemDef* item) override;
  void PlayerMoved() override;
  void PlayerAttacked() override;
  std::function<void(CompletedType)> OnPlayerMoved;
  std::function<void(CompletedType)> OnPlayerAttacked;
  bool IsStorageSearchedStepQueued() const override;
  bool IsWeaponSpawned() const override;
  void SetWeaponSpawned() override;
  std::string WeaponId() const override;
  bool IsTutorialWeaponEquipped() const;
  bool IsStepExecuting(int stepType) const override;
  void RestartNeededTutorial(int stepType) override;
  TravelSteps TravelStepIds() const override;
  void UpdateHandTransformOnTutorial(engine::RectTransform& target, CompleteConditions kind) override;
  bool IsConditionStepCompleted(CompleteConditions kind) const override;
  bool AreStartConditionsMet(CompleteConditions kind) const override;

  // The travel, location and item reactions; the path steps call GlobalMapEntered when the
  // player reaches the global map.
  void GlobalMapEntered();
  void LocationChanged(const OnEnterLocationEvent& e);
  void TryRestartCraftTutorial(const StorageChangeEvent& e);
  void StartTravel(const StartTravelEvent& e);
  void FailTravel(const global_map_ui_helper_events::FailTravelWithTransportEvent& e);
  void IslandReached(const IslandReachedEvent& e);
  void EnterLocation(const ui::EnterLocationButtonClickEvent& e);
  void EquipItem(const EquipEvent& e);

  // Handlers on the client event bridge, while the object is active.
  void TryStartTutorial(const TutorialStartEvent& e);
  void RestartTutorial(const TutorialRestartEvent& e);
  void BreakTutorial(const TutorialBreakEvent& e);
  void CompleteTutorial(const TutorialCompleteEvent& e);
  void OnPlayerDied(const PlayerStatsDieEvent& e);

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnReleaseResource() override;

 private:
  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  void SetupSteps();
  void Deactivate();
  void Subscribe(bool on);
  void SubscribeTravel(bool on);
  void StartIfQueued(CompleteConditions kind);
  void BreakIfRunning(CompleteConditions kind);
  void RestartOrStart(CompleteConditions kind);
  void FinishTravel(CompleteConditions selectKind, bool completed, const std::string& locationId);
  bool IsQuestActive(const std::string& questId) const;
  bool IsQuestSeen(const std::string& questId) const;
  void PointHandAtEnterButtons();
  static bool IsBlank(const std::string& text);

  const TutorialSettings* settings_ = nullptr;
  std::string homeLocationId_;
  std::string lastTutorialId_;
  std::vector<const TutorialItem*> _tutorialsItems;
  std::vector<TutorialStepData> _tutorials;
  std::unique_ptr<TutorialAdditionalConditionsController> additional_;
  std::unique_ptr<TutorialWindowController> windows_;
  // Dropped when the tutorial completes, kept to the end: one of them may be running then.
  std::vector<std::unique_ptr<TutorialAdditionalConditionsController>> retiredConditions_;
  std::vector<std::unique_ptr<TutorialWindowController>> retiredWindows_;
  std::unique_ptr<TutorialGraphicsHearer> graphics_;
  engine::Ref<AnimatedHandTutorialUI> hand_;
  engine::Ref<engine::LineRenderer> wayShower_;
  bool isCompleted_ = false;
  bool _isInit = false;
  bool setUpStarted_ = false;
  bool setupFailed_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::client
