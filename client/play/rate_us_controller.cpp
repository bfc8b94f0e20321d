/*
 * Decides when to ask the player for a rating and carries the answer through to a reward and a
 * platform review. Game event handlers pass a trigger type and an item id to CheckTriggers; a
 * match whose requirements hold prepares the review, and the pop-up opens once that is ready.
 * Handlers and callbacks mostly just set flags or timers, and Update does the delayed work on
 * later frames. A rating of 1 to 3 leads to the window for writing to the developers, a higher one
 * to the reward and, after a countdown, the review. Nothing reacts until Setup has succeeded.
 */
#include "client/play/rate_us_controller.h"

#include <utility>

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/rate_us_pop_up.h"
#include "client/play/rate_us_requirements.h"
#include "client/play/review_handler.h"
#include "client/ui/cheats/cheats_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "core/defs/item_defs.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/rate_us_module.h"

namespace cairn::client {

using RateUsFinder = ITriggerFinder<const RateUsTrigger*, RateUsTriggerType>;

// Everything that needs a world, built in one go by Setup; until then parts_ is null and
// CheckTriggers and ForceShow do nothing.
struct RateUsController::Parts {
  Parts(engine::World& world, std::function<void()> onPrepared)
      : triggers(world),
        counts(world),
        verifier(world),
        review(world, std::move(onPrepared)),
        byIdCount(triggers, counts),
        byId(triggers),
        byType(triggers) {}
  // Chooses the lookup for a trigger type: by id and count, by id, or by type. A new trigger type
  // needs a case here, or null is returned and CheckTriggers ignores it.
  const RateUsFinder* For(RateUsTriggerType type) const {
    switch (type) {
      case RateUsTriggerType::KillMob:
      case RateUsTriggerType::ExitLocationGM: return &byIdCount;
      case RateUsTriggerType::EnterLocation:
      case RateUsTriggerType::IslandChest:
      case RateUsTriggerType::DailyQuestReward:
      case RateUsTriggerType::Building: return &byId;
      case RateUsTriggerType::DailyReward:
      case RateUsTriggerType::RewardForOnline: return &byType;
    }
    return nullptr;
  }
  // Members are built in the order of declaration, so the two sources must stay above the finders
  // that are constructed from them.
  rate_us::TriggersSource triggers;
  rate_us::StatisticCountSource counts;
  rate_us::RequirementsVerifier verifier;
  ReviewHandler review;
  ByIdCountTriggerFinder<const RateUsTrigger*, RateUsTriggerType> byIdCount;
  ByIdTriggerFinder<const RateUsTrigger*, RateUsTriggerType> byId;
  ByTypeTriggerFinder<const RateUsTrigger*, RateUsTriggerType> byType;
};

// These are defined below Parts because destroying parts_ needs the complete type.
RateUsController::RateUsController() = default;
// Copies only the base. The parts, the waiting trigger and the timers belong to the original, and
// a copy has to go through its own Setup.
RateUsController::RateUsController(const RateUsController& original) : SingletonComponent<RateUsController>(original) {}
RateUsController::~RateUsController() = default;

ui::RateUsPopUp* RateUsController::PopUp() const { return popup_.Get(); }

void RateUsController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&RateUsController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

// Drops the hook set in Setup, so that a forced show no longer leads here.
void RateUsController::OnReleaseResource() { ui::RateUsPromptHook::Of(GetWorld()).ForceShow = nullptr; }

// May be called more than once. It returns without a mark while the core is absent or not
// initialized or there is no command facade, so a later call can still succeed; after that setUp_
// keeps the handlers from being subscribed twice.
void RateUsController::Setup() {
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized() || ui::hud::Facade(GetWorld()) == nullptr) return;
  setUp_ = true;
  parts_ = std::make_unique<Parts>(GetWorld(), [this] { Show(); });
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&RateUsController::OnAnswer>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnMobDeath>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnDailyReward>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnRewardForOnline>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnStorageClose>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnDailyQuestReward>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnApplyBuild>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnUpgradeBuild>(this));
  events.SubscribeTo(BindEventHandler<&RateUsController::OnFactoryRecovery>(this));
  engine::World& world = GetWorld();
  // Captures the world, not this, and looks the controller up on each call, so a call without a
  // controller does nothing.
  ui::RateUsPromptHook::Of(world).ForceShow = [&world] {
    if (HasInstance(world)) Instance(world).ForceShow();
  };
}

void RateUsController::OnMobDeath(const OnMobDeathRegistrationEvent& e) {
  if (e.Config != nullptr) CheckTriggers(RateUsTriggerType::KillMob, e.Config->Id);
}

// The id is that of the location last entered, which the player has now left for the map; without
// one there is nothing to match.
void RateUsController::OnGlobalMapEnter(const OnGlobalMapEnterEvent& e) {
  if (e.LastEnteredLocationId.has_value()) CheckTriggers(RateUsTriggerType::ExitLocationGM, *e.LastEnteredLocationId);
}

void RateUsController::OnEnterLocation(const OnEnterLocationEvent& e) { CheckTriggers(RateUsTriggerType::EnterLocation, e.ID); }

void RateUsController::OnDailyReward(const GetDailyRewardEvent&) {
  CheckTriggers(RateUsTriggerType::DailyReward, std::string());
}

// Tested only when the module says that all online rewards have been taken, so earlier rewards of
// the series do not ask for a rating. Each item of the reward is then checked by its key.
void RateUsController::OnRewardForOnline(const TakeRewardForOnlineEvent& e) {
  Commands* commands = ui::hud::Facade(GetWorld());
  if (commands == nullptr || e.Reward == nullptr || !MemberOf<RewardForOnlineModuleCmd>(*commands)->HadTakenAll()) return;
  for (const auto& item : e.Reward->Reward) CheckTriggers(RateUsTriggerType::RewardForOnline, item.Key);
}

void RateUsController::OnStorageClose(const OtherStorageCloseEvent& e) { CheckTriggers(RateUsTriggerType::IslandChest, e.Id); }

void RateUsController::OnDailyQuestReward(const DailyQuestMarathonRewardTakeEvent& e) {
  if (e.DailyQuestsReward == nullptr) return;
  for (const auto& item : e.DailyQuestsReward->Reward) CheckTriggers(RateUsTriggerType::DailyQuestReward, item.Key);
}

void RateUsController::OnApplyBuild(const ApplyBuildEvent& e) { CheckTriggers(RateUsTriggerType::Building, e.ItemID); }

// New and upgraded buildings share one trigger type, so one trigger on an item id answers to both.
void RateUsController::OnUpgradeBuild(const UpgradeBuildEvent& e) { CheckTriggers(RateUsTriggerType::Building, e.ItemID); }

// The event names a bench, while building triggers are matched by definition id, so the bench is
// looked up first. A missing facade, bench or definition ends the check quietly.
void RateUsController::OnFactoryRecovery(const FactoryRecoveryEvent& e) {
  Commands* commands = ui::hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const WorkBenchStateWrapper* bench = MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(e.FabriqueID);
  const FactoryDef* def = bench != nullptr ? bench->Def() : nullptr;
  if (def != nullptr) CheckTriggers(RateUsTriggerType::Building, def->Id);
}

void RateUsController::CheckTriggers(RateUsTriggerType type, const std::string& itemId) {
  if (!parts_) return;
  const RateUsFinder* finder = parts_->For(type);
  if (finder == nullptr) return;
  // The finder returns a pointer to the stored trigger pointer, or null when nothing matches,
  // hence the double dereference.
  if (const RateUsTrigger* const* found = finder->Find(type, itemId)) Trigger(**found);
}

// Runs both for a fresh match and for one that had been waiting for windows to close.
void RateUsController::Trigger(const RateUsTrigger& trigger) {
  std::vector<rate_us::Reason> failed;
  if (parts_->verifier.VerifyRequirements(failed)) {
    parts_->review.Prepare();  // shows the pop-up once the review is ready
    return;
  }
  // Waits only if open windows are the sole obstacle: a list of Windows plus any other reason does
  // not equal the one-element list and the trigger is dropped. wait_.Start() comes last so that no
  // wait begins unless the first two conditions hold. The trigger is kept by pointer and must live
  // until the wait ends.
  if (trigger.WaitNoWindows && failed == std::vector<rate_us::Reason>{rate_us::Reason::Windows} && wait_.Start()) {
    waiting_ = &trigger;
  }
}

void RateUsController::Update() {
  if (waiting_ != nullptr && wait_.Poll(GetWorld())) {
    // Cleared before Trigger runs, because Trigger may set waiting_ again if a window has opened
    // in the meantime; clearing it afterwards would lose that new wait.
    const RateUsTrigger* trigger = std::exchange(waiting_, nullptr);
    Trigger(*trigger);  // every requirement is tested anew
  }
  // Comes after the waiting trigger, so a review that is ready at once opens the pop-up within the
  // same frame.
  if (showDue_) Open();
  // Stands before the countdown on purpose: with a RewardTimer of 0 both fall into one Update, and
  // the reward command still goes ahead of the review.
  if (rewardDue_) {
    rewardDue_ = false;
    if (Commands* commands = ui::hud::Facade(GetWorld())) MemberOf<RateUsModuleCmd>(*commands).Reward();
  }
  // Empty means that no countdown runs. Unscaled time is used, so slowing or pausing the game's
  // clock does not hold the review back.
  if (reviewIn_) {
    *reviewIn_ -= GetWorld().Time().UnscaledDeltaTime();
    if (*reviewIn_ <= 0) StartReview();
  }
}

// Skips the triggers and the requirements, but still goes through Prepare, so the pop-up opens by
// the same path as usual.
void RateUsController::ForceShow() {
  if (parts_) parts_->review.Prepare();
}

void RateUsController::Show() {
  // The review's callback may come within a game event's delivery, where no command may run:
  // the pop-up, which counts its show by a command, opens with the next frame.
  showDue_ = true;
}

void RateUsController::Open() {
  showDue_ = false;
  ui::RateUsPopUp& popUp = ui::UiWindowsManager::Instance(GetWorld()).GetOrCreate<ui::RateUsPopUp>();
  // Kept for OnAnswer and StartReview, which test Get() for null before they touch the window.
  popup_ = &popUp;
  popUp.ShowWithDefault();
}

// Splits by rating: 0 or less is ignored, 1 to 3 closes the pop-up and opens the message window, 4
// and up schedules the reward and the review.
void RateUsController::OnAnswer(const RateUsEvent& e) {
  if (e.Value <= 0) return;
  if (e.Value <= 3) {
    if (ui::RateUsPopUp* popUp = popup_.Get()) popUp->DisableWindow();
    popup_ = nullptr;
    ui::OpenWindowByKey(GetWorld(), ui::window_keys::kWriteDevelopersPopUp, "the rate-us flow's low rating");
    return;
  }
  const IDefinitions* definitions = ui::hud::Definitions(GetWorld());
  if (definitions == nullptr) return;
  const RateUsConstants& constants = definitions->Get<RateUsConstants>();
  const GameItemDef* item = definitions->Get<GameItemDef>(constants.RewardId);
  // Only the switch to the reward view depends on the pop-up and a known item; the reward and the
  // review are scheduled either way.
  if (ui::RateUsPopUp* popUp = popup_.Get(); popUp != nullptr && item != nullptr) {
    popUp->SwitchToReward(*item, constants.RewardCount, constants.RewardTimer);
  }
  rewardDue_ = true;  // mailed with the next frame, before the review can start
  // Starts the countdown that Update runs down; a RewardTimer of 5 gives the player about five
  // real seconds on the reward view.
  reviewIn_ = static_cast<float>(constants.RewardTimer);
}

void RateUsController::StartReview() {
  // Ends the countdown first; left at or below zero, it would make Update start the review again
  // on every frame.
  reviewIn_.reset();
  if (ui::RateUsPopUp* popUp = popup_.Get()) popUp->DisableWindow();
  popup_ = nullptr;
  GetWorld().Log().Log("Starting review");
  if (parts_) parts_->review.Review();
}

}  // namespace cairn::client
