/*
 * Turns travel and map events into at most one waiting request for the notifications dialog. The
 * handlers call TryProcess, which checks the trigger records, the count, the cool-down and the
 * phone's setting, then leaves the moment in showData_ and raises needShow_. LateUpdate polls that
 * flag and calls Show once the screen is free. Show writes the new count and date to the player
 * prefs, where the next check reads them, so the limits carry over a restart. No moment passes
 * unless Start has found a game core.
 */
#include "client/notifications/push_on_pop_up_tracker.h"

#include <chrono>

#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_providers.h"
#include "client/resources/scene_names.h"
#include "client/ui/special_views_shower.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/app/application.h"
#include "engine/time/wall_time_text.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/quest_defs.h"
#include "platform/text/quoted.h"

namespace cairn::client {
namespace {

std::string TriggerText(TriggerType trigger) { return std::to_string(static_cast<std::int32_t>(trigger)); }

}  // namespace

// A missing key counts as no dialog shown. The count is a running total, not one per session.
std::int32_t PushOnPopUpTracker::PushesOnPopUpShownCount(engine::World& world) {
  return world.App().Prefs().GetInt(kShownCountKey, 0);
}

void PushOnPopUpTracker::SetPushesOnPopUpShownCount(engine::World& world, std::int32_t count) {
  world.App().Prefs().SetInt(kShownCountKey, count);
}

void PushOnPopUpTracker::Start() {
  // The scene state listens from its first use: from here on it knows the scene before.
  SceneNames::Of(GetWorld());
  GameCore* core = GameCore::Instance(GetWorld());
  // defs_ stays null on this path, so a later TryProcess from outside is turned down in
  // CanShowPushOnPopUp.
  if (core == nullptr) {
    GetWorld().Log().LogWarning("[PushOnPopUpTracker] no game core: no moment is heard");
    return;
  }
  events_ = &core->GameEvents();
  // Shared ownership of the definitions keeps defs_, settings_ and the record pointers in
  // triggers_ valid while this component lives.
  keepDefs_ = core->GetDefinitions();
  defs_ = keepDefs_.get();
  events_->SubscribeTo(BindEventHandler<&PushOnPopUpTracker::OnGameCorePause>(this));
  events_->SubscribeTo(BindEventHandler<&PushOnPopUpTracker::OnStartTravel>(this));
  events_->SubscribeTo(BindEventHandler<&PushOnPopUpTracker::OnGlobalMapEnter>(this));
}

// Runs on pause and on resume alike. The player may change the setting while the app is away, so
// the kept answer is dropped and asked for again when next needed.
void PushOnPopUpTracker::OnApplicationPause(bool) { pushesEnabled_.reset(); }

void PushOnPopUpTracker::OnGameCorePause(const GameCorePauseEvent&) { pushesEnabled_.reset(); }

void PushOnPopUpTracker::OnStartTravel(const StartTravelEvent& e) {
  // A run never counts, whatever the energy. A journey that is not a run counts only when the
  // energy would not have been enough for a run.
  if (!e.IsRun() && !e.IsEnoughEnergyForRun) TryProcess(TriggerType::StartTravel, e.To);
}

void PushOnPopUpTracker::OnGlobalMapEnter(const OnGlobalMapEnterEvent& e) {
  // A missing location id goes on as an empty item id, and the trigger records decide whether it
  // matches.
  if (SceneNames::Of(GetWorld()).IsPrevSceneLocation()) TryProcess(TriggerType::ExitLocation, e.LastEnteredLocationId.value_or(""));
}

void PushOnPopUpTracker::TryProcess(TriggerType trigger, const std::string& itemId) {
  // One request waits at a time: a moment that comes meanwhile is dropped, not queued, and the
  // first keeps its trigger and item.
  if (needShow_) return;
  engine::World& world = GetWorld();
  world.Log().Log("process push on pop up trigger " + TriggerText(trigger) + " " + itemId);
  if (!CanShowPushOnPopUp(trigger, itemId)) return;
  // The phone is asked last, after the checks on the game's own data, and its answer is kept
  // whether it is yes or no.
  if (!pushesEnabled_) pushesEnabled_ = PushAndroidHelper::GetNotificationsEnabled(world);
  if (*pushesEnabled_) return;
  showData_ = ShowData{trigger, itemId};
  needShow_ = true;
}

const PushNotificationsSettings& PushOnPopUpTracker::Settings() {
  if (settings_ == nullptr) settings_ = &defs_->Get<PushNotificationsSettings>();
  return *settings_;
}

bool PushOnPopUpTracker::CheckCanShowByTrigger(TriggerType trigger, const std::string& itemId) {
  // The records are grouped by trigger on the first call. The optional, not an empty map, marks
  // this as done, so definitions without such records are not searched again.
  if (!triggers_) {
    triggers_.emplace();
    for (const PushesOnPopUpTrigger* record : defs_->GetAll<PushesOnPopUpTrigger>()) {
      (*triggers_)[record->TriggerType].push_back(record);
    }
  }
  const auto found = triggers_->find(trigger);
  if (found == triggers_->end()) return false;
  for (const PushesOnPopUpTrigger* record : found->second) {
    if (record->Matches(trigger, itemId)) return true;
  }
  return false;
}

bool PushOnPopUpTracker::CanShowPushOnPopUp(TriggerType trigger, const std::string& itemId) {
  // The null test must come first, because CheckCanShowByTrigger and Settings both use defs_
  // without testing it.
  if (defs_ == nullptr || !CheckCanShowByTrigger(trigger, itemId)) return false;
  engine::World& world = GetWorld();
  // With a maximum of 3, a stored count of 2 still passes and 3 does not.
  if (PushesOnPopUpShownCount(world) >= Settings().PushesOnPopUpMaxShowCount) return false;
  engine::PlayerPrefs& prefs = world.App().Prefs();
  if (!prefs.HasKey(kShowDateKey)) return true;
  const std::string stored = prefs.GetString(kShowDateKey);
  const auto read = engine::ParseRoundTrip(stored);
  if (!read) {
    // A date this code never wrote: it tells nothing of the last dialog.
    world.Log().LogWarning("[PushOnPopUpTracker] the last dialog's date " + Quoted(stored) + " does not read");
    // Show later writes a fresh date over the unreadable one, which brings the cool-down back into
    // force.
    return true;
  }
  const engine::WallClock& clock = world.App().WallClock();
  const auto since = clock.UtcNow() - read->Instant(clock.LocalZone());
  // With a cool-down of 3600 seconds, exactly 3600 is refused and 3601 passes. A clock set back
  // before the stored date gives a negative span, which is refused too.
  return since > std::chrono::seconds(Settings().PushesOnPopUpCoolDown);
}

void PushOnPopUpTracker::LateUpdate() {
  if (!needShow_) return;
  engine::World& world = GetWorld();
  const BootstrapUi& ui = BootstrapUi::Of(world);
  // Only the screen is tested here; the count and cool-down were settled when the moment came and
  // are not checked again after the wait.
  if (!SceneNames::Of(world).IsOnGameScene() || SpecialViewsShower::Of(world).IsShowProcess() || ui.IsDialogActive() ||
      !ui.IsGlobalMapOrHudOnTop())
    return;
  Show();
  // Lowered after Show, so a moment reported by a handler of the event pushed there is still
  // dropped and cannot overwrite showData_.
  needShow_ = false;
}

void PushOnPopUpTracker::Show() {
  engine::World& world = GetWorld();
  // With 2 stored, 3 is written and sent. The dialog counts as shown whether or not the player
  // agrees.
  const std::int32_t count = PushesOnPopUpShownCount(world) + 1;
  SetPushesOnPopUpShownCount(world, count);
  // The press handler captures this copy, as showData_ goes away with the component.
  const ShowData shown = showData_;
  if (events_ != nullptr) events_->PushEvent(PushesOnPopUpShow{count, shown.Trigger, shown.ItemId});
  world.App().Prefs().SetString(kShowDateKey, engine::FormatRoundTrip(world.App().WallClock().LocalNow()));
  world.Log().Log("show push on pop up trigger " + TriggerText(shown.Trigger) + " " + shown.ItemId);
  DialogRequest request;
  request.Title = "push_notifications_on_dialog_title";
  request.Text = "push_notifications_on_dialog_decr";
  request.YesButton = "push_notifications_on_agree_btn_key";
  request.CloseButton = true;
  // The dialog may outlive this component (a reload): the press finds the bridge anew.
  request.OnYes = [&world, shown] {
    if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
      core->GameEvents().PushEvent(PushesOnPopUpClose{true, PushesOnPopUpShownCount(world), shown.Trigger, shown.ItemId});
    }
    // Outside the test above, so the settings open even when there is no core to hear the event.
    PushAndroidHelper::RedirectToAppNotificationSettings(world);
  };
  BootstrapUi::Of(world).ShowDialog(std::move(request));
}

}  // namespace cairn::client
