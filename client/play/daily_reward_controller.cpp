/*
 * Opens the daily-reward window at game moments listed as triggers. Setup decides once whether
 * this player qualifies and subscribes to the two events; ProcessTrigger filters each event and
 * starts the wait, and Update polls that wait and opens the window. The listening_ flag tells
 * whether the subscriptions are in place.
 */
#include "client/play/daily_reward_controller.h"

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/daily_reward_sources.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/common/trigger_finders.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/daily_rewards_module.h"

namespace cairn::client {

using DailyFinder = ITriggerFinder<const DailyRewardTrigger*, DailyRewardTriggerType>;

// The header only declares this type, so the destructor of the class is defined in this file,
// where unique_ptr can see the whole type.
struct DailyRewardController::Finders {
  explicit Finders(engine::World& world)
      : triggers(world),
        counts(world),
        exits(triggers, counts),
        entries(triggers, counts) {}
  const DailyFinder* For(DailyRewardTriggerType type) const {
    switch (type) {
      case DailyRewardTriggerType::ExitLocation: return &exits;
      case DailyRewardTriggerType::EnterGlobalMap: return &entries;
    }
    // Reached for a value outside the two cases; ProcessTrigger takes null as no trigger.
    return nullptr;
  }
  // Members are initialised in declaration order, so both sources must stay above the finders
  // built from them.
  DailyRewardTriggersSource triggers;
  daily_reward::StatisticCountSource counts;
  ByIdCountTriggerFinder<const DailyRewardTrigger*, DailyRewardTriggerType> exits;
  ByTypeCountTriggerFinder<const DailyRewardTrigger*, DailyRewardTriggerType> entries;
};

DailyRewardController::DailyRewardController() = default;
// Only the base is copied. The copy starts with no finders, no wait and both flags false, and has
// to go through its own Setup.
DailyRewardController::DailyRewardController(const DailyRewardController& original)
    : SingletonComponent<DailyRewardController>(original) {}
DailyRewardController::~DailyRewardController() = default;

void DailyRewardController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&DailyRewardController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void DailyRewardController::Setup() {
  if (setUp_) return;
  Commands* commands = ui::hud::Facade(GetWorld());
  // Returns before setUp_ is set, so a later call, such as the one from the core's initialize
  // event, can try again.
  if (commands == nullptr) return;
  setUp_ = true;
  const auto& rewards = MemberOf<DailyRewardsModuleCmd>(*commands);
  // setUp_ is already true here, so a player who does not qualify is not checked again by this
  // component.
  if (!rewards->IsFirstCircle() || rewards->GetLastRewardDay() != 0) return;
  // Made before subscribing, because ProcessTrigger uses finders_ without a null check.
  finders_ = std::make_unique<Finders>(GetWorld());
  InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
  events.SubscribeTo(BindEventHandler<&DailyRewardController::OnExitLocation>(this));
  events.SubscribeTo(BindEventHandler<&DailyRewardController::OnGlobalMapEnter>(this));
  listening_ = true;
}

void DailyRewardController::StopListening() {
  if (!listening_) return;
  listening_ = false;
  InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
  events.UnSubscribeTo(BindEventHandler<&DailyRewardController::OnExitLocation>(this));
  events.UnSubscribeTo(BindEventHandler<&DailyRewardController::OnGlobalMapEnter>(this));
}

void DailyRewardController::OnExitLocation(const OnExitLocationEvent& e) {
  ProcessTrigger(DailyRewardTriggerType::ExitLocation, e.ID);
}

void DailyRewardController::OnGlobalMapEnter(const OnGlobalMapEnterEvent&) {
  ProcessTrigger(DailyRewardTriggerType::EnterGlobalMap, std::string());
}

void DailyRewardController::ProcessTrigger(DailyRewardTriggerType type, const std::string& itemId) {
  Commands* commands = ui::hud::Facade(GetWorld());
  if (commands == nullptr || !listening_) return;
  const auto& rewards = MemberOf<DailyRewardsModuleCmd>(*commands);
  // Tested ahead of the finders: the first trigger after the delay only ends the listening and
  // opens nothing, even if it matches a definition.
  if (!rewards->InDelayForFirstShow()) {
    StopListening();
    return;
  }
  const DailyFinder* finder = finders_->For(type);
  if (finder == nullptr || finder->Find(type, itemId) == nullptr) return;
  if (!rewards->CanGetReward() || ui::TutorialController::IsWorking(GetWorld())) return;
  // A refused start needs no handling, since the wait already running opens the same window.
  wait_.Start();
}

void DailyRewardController::Update() {
  if (wait_.Poll(GetWorld())) ui::ShowWindowByKey(GetWorld(), ui::window_keys::kDailyRewardView, "the daily reward's trigger");
}

bool DailyRewardController::ShowRegular() {
  // The start-up series' step, which also holds back while a triggered opening waits.
  return SpecialViewsShower::ShowDailyRewardIfCan(GetWorld());
}

}  // namespace cairn::client
