/*
 * Decides when an external offer pops up and turns claimed offers into mailed rewards. Setup
 * registers the condition environment and the triggers, then loads the configuration; Apply
 * rebuilds the offer list and replays triggers that fired before it. A trigger picks the best
 * eligible offer, TryShowOffer puts it in a one-place queue, and ShowPendingLoop shows it once the
 * scene is free. A claim only marks the offer as purchased; delivery follows on a later frame, or
 * at the next application if the offer is still pending. Lookup, equality and the pending list all
 * go by the offer's id.
 */
#include "client/offers/external_offer_system.h"

#include <algorithm>
#include <set>

#include "client/character/combat/ai_in_battle_tracker.h"
#include "client/config/remote_config_manager.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/offers/external_offer_dates.h"
#include "client/offers/store_purchases.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shop/external_offer_pop_up.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logging/engine_logger.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/drop_module.h"
#include "logic/items/mail_storage_module.h"

namespace cairn::client {
namespace {

using conditions::ConditionValue;
using conditions::ConditionValueType;

constexpr const char* kSystemTag = "[ExternalOfferSystem] ";

// A missing id reads as the empty string, so logs, events and lookups can work with a plain
// string.
std::string IdOf(const ExternalOfferModel& offer) { return offer.Id().value_or(""); }

// A date argument as an instant; a missing or unreadable one fails the condition's run.
engine::WallTime OfferDateArgument(const ConditionValue& value) {
  const auto date = value.Type == ConditionValueType::String ? ParseOfferDate(value.StringValue) : std::nullopt;
  if (!date) throw conditions::ConditionRuntimeError("not a date: " + value.ToString());
  return *date;
}

}  // namespace

ExternalOfferSystem::ExternalOfferSystem() = default;
// Only the base is copied. The members start from their own initial values, because the
// environment's callbacks capture the this of the system that registered them and must not serve
// another one.
ExternalOfferSystem::ExternalOfferSystem(const ExternalOfferSystem& original) : SingletonComponent<ExternalOfferSystem>(original) {}
ExternalOfferSystem::~ExternalOfferSystem() = default;

std::string ExternalOfferSystem::GetPrefabName(const std::string& prefabId) { return "ExternalOffer_" + prefabId; }

// The text used in the log and in the shown and claim click events. An offer without a price and
// one with a Free price both give "Free"; a type outside the enumeration gives its number.
std::string ExternalOfferSystem::GetPriceType(const ExternalOfferModel& offer) {
  if (!offer.Price()) return "Free";
  switch (offer.Price()->Type()) {
    case ExternalOfferPriceType::Free: return "Free";
    case ExternalOfferPriceType::InApp: return "InApp";
    case ExternalOfferPriceType::Imperials: return "Imperials";
  }
  return std::to_string(static_cast<int>(offer.Price()->Type()));
}

// Rewards of wood 5 and stone 2 give "woodx5,stonex2". A reward without an id still adds its "x"
// and amount, so an empty text means that no reward has been written yet and no comma is due.
std::string ExternalOfferSystem::FormatRewards(const ExternalOfferModel& offer) {
  std::string text;
  if (!offer.Rewards()) return text;
  for (const ExternalOfferRewardModel& reward : *offer.Rewards()) {
    if (!text.empty()) text += ",";
    text += reward.Id.value_or("") + "x" + std::to_string(reward.Amount);
  }
  return text;
}

bool ExternalOfferSystem::HasTrigger(const ExternalOfferModel& offer, const std::string& triggerId) {
  if (!offer.Triggers()) return false;
  for (const std::string& trigger : *offer.Triggers()) {
    if (trigger == triggerId) return true;
  }
  return false;
}

// The core may not be initialized when the component awakes, so the setup runs either here or from
// the core's initialize handler.
void ExternalOfferSystem::OnAwake() {
  SetUpNowOrOnCoreInitialize<&ExternalOfferSystem::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void ExternalOfferSystem::Setup(bool inStartEvent) {
  // The flag is set only after the core has been found initialized: a call that comes too early
  // changes nothing and a later one can still do the work, while a second successful pass, which
  // would subscribe the handlers twice, is ruled out.
  if (setUp_) return;
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return;
  setUp_ = true;
  world.Log().Log(std::string(kSystemTag) + "Initializing...");
  _aiInBattleTracker = &GetGameObject().AddComponent<AIInBattleTracker>();
  RegisterEnvironment();
  InGameEventManager& events = core->GameEvents();
  // The triggers are subscribed before the load starts. One that fires while the configuration is
  // still on its way reaches OnTriggerFired, which buffers it; subscribed after the load, it would
  // be lost.
  _triggerEventsDispatcher.Initialize(events);
  _triggerEventsDispatcher.SubscribeToAll([this](const std::string& id) { OnTriggerFired(id); });
  // These strings are the trigger ids an offer lists under "Triggers" to react to the three game
  // events. "tutorial_completed" is also compared literally in OnTriggerFired, so the two places
  // must change together.
  _triggerEventsDispatcher.RegisterEventHandler(
      std::make_unique<GameEventHandler<TutorialAnalyticsFullCompletedEvent>>("tutorial_completed"));
  _triggerEventsDispatcher.RegisterEventHandler(std::make_unique<GameEventHandler<SessionStartEvent>>("game_started"));
  _triggerEventsDispatcher.RegisterEventHandler(
      std::make_unique<GameEventHandler<SpecialOffersAtSessionStartFinishedEvent>>("game_start_after_special_offers"));
  events.SubscribeTo(BindEventHandler<&ExternalOfferSystem::OnExternalOfferPurchased>(this));
  StartRoutine(LoadAndApply(inStartEvent));
}

// The dispatcher's callback captures this, so it is dropped when the component releases its
// resources.
void ExternalOfferSystem::OnReleaseResource() { _triggerEventsDispatcher.Clear(); }

void ExternalOfferSystem::RegisterEnvironment() {
  engine::World& world = GetWorld();
  // The world outlives its components: the logger only borrows the world's log.
  auto log = std::shared_ptr<EngineLog>(&world.Log(), [](EngineLog*) {});
  _environment = std::make_unique<conditions::ConditionProgramEnvironment>(std::make_shared<EngineLogger>(log));
  conditions::ConditionProgramEnvironment& env = *_environment;
  // Variables are registered as callbacks and not as values: the level, premium state or battle
  // state is looked up when the callback is called, not frozen at setup. The callbacks allow for
  // missing commands and then answer 0 or false.
  env.RegisterVariable("packageName", [&world] { return ConditionValue::FromString(world.App().Identifier()); });
  env.RegisterVariable("tutorialCompleted", [this, &world] {
    // The flag answers first, so once the completion trigger has been seen the variable stays
    // true, even if the tutorial controller is gone or does not report completion yet.
    return ConditionValue::FromBool(_tutorialCompletedSeen ||
                                    (TutorialController::HasInstance(world) && TutorialController::Instance(world).IsCompleted()));
  });
  env.RegisterVariable("playerLevel", [this] {
    Commands* cmd = Facade();
    return ConditionValue::FromNumber(cmd == nullptr ? 0.0f : static_cast<float>(MemberOf<ExperienceModuleCmd>(*cmd)->GetLvl()));
  });
  env.RegisterVariable("isPremium", [this] {
    Commands* cmd = Facade();
    return ConditionValue::FromBool(cmd != nullptr && MemberOf<PremiumModuleCmd>(*cmd)->IsActive());
  });
  env.RegisterVariable("isInBattle",
                       [this] { return ConditionValue::FromBool(_aiInBattleTracker != nullptr && _aiInBattleTracker->IsAnyInBattle()); });
  env.RegisterFunction("IsDateInRange", 2, [&world](auto arguments) {
    const engine::WallTime from = OfferDateArgument(arguments[0]);
    const engine::WallTime to = OfferDateArgument(arguments[1]);
    return ConditionValue::FromBool(IsInRange(world.App().WallClock().UtcNow(), from, to));
  });
  env.RegisterFunction("IsOfferClaimed", 1, [this](auto arguments) {
    Commands* cmd = Facade();
    return ConditionValue::FromBool(cmd != nullptr && MemberOf<ExternalOfferModuleCmd>(*cmd)->IsOfferClaimed(arguments[0].StringValue));
  });
  env.RegisterFunction("IsInstallDateInRange", 2, [&world](auto arguments) {
    // Both bounds are read before the install date is asked for. A bad bound throws here, so it
    // does not make GetInstallDate take and store the current moment as the install date.
    const engine::WallTime from = OfferDateArgument(arguments[0]);
    const engine::WallTime to = OfferDateArgument(arguments[1]);
    return ConditionValue::FromBool(InstallDateProvider::IsInRange(world, from, to));
  });
}

Commands* ExternalOfferSystem::Facade() { return ui::hud::Facade(GetWorld()); }

// Without a core or its game events the event is dropped without a word; callers go on with their
// work and don't learn of it.
void ExternalOfferSystem::Push(const auto& event) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

// The list is searched in registration order. The result shares ownership, so an offer that is
// being shown or waiting stays alive when Apply clears the list.
ExternalOfferSystem::OfferPtr ExternalOfferSystem::Find(const std::string& offerId) const {
  for (const auto& [id, offer] : _offers) {
    if (id == offerId) return offer;
  }
  return nullptr;
}

// The pointer is borrowed from the list: a later Apply can destroy the offer behind it, so it must
// not be kept across frames. The same holds for the pointers from Offers.
const ExternalOfferModel* ExternalOfferSystem::FindOffer(const std::string& offerId) const { return Find(offerId).get(); }

std::vector<const ExternalOfferModel*> ExternalOfferSystem::Offers() const {
  std::vector<const ExternalOfferModel*> all;
  for (const auto& entry : _offers) all.push_back(entry.second.get());
  return all;
}

// Offers compare by id, so an offer shown from an earlier configuration also blocks its successor
// with the same id, although they are different objects.
bool ExternalOfferSystem::IsActive(const ExternalOfferModel& offer) const {
  for (const OfferPtr& active : _activeOffers) {
    if (*active == offer) return true;
  }
  return false;
}

// ---- loading ----

async::Task<void> ExternalOfferSystem::LoadAndApply(bool inStartEvent) {
  engine::World& world = GetWorld();
  // The application runs commands: never inside the core's start event, where a core that
  // refuses one (a clock behind its save) stops under the event's other listeners.
  if (inStartEvent) co_await WaitNextFrame();
  world.Log().Log(std::string(kSystemTag) + "Loading remote config...");
  const std::shared_ptr<const ExternalOfferRemoteConfig> config =
      co_await ExternalOfferConfigLoader::Load(&RemoteConfigManager::Instance(world), world.Log());
  // Apply is not reached here, so _configApplied is not set by this load and the buffered triggers
  // stay where they are.
  if (!config) {
    world.Log().LogWarning(std::string(kSystemTag) + "Remote config is null, no offers loaded");
    co_return;
  }
  world.Log().Log(std::string(kSystemTag) + "Remote config loaded, " + std::to_string(config->Offers ? config->Offers->size() : 0) +
                  " offers found");
  Apply(*config);
}

void ExternalOfferSystem::Apply(const ExternalOfferRemoteConfig& config) {
  engine::World& world = GetWorld();
  Commands* cmd = Facade();
  if (cmd == nullptr) return;
  // The list and the shop resources registered for its offers are cleared together, so that no
  // entry of an earlier configuration goes on pointing a store product at an offer that has left
  // the list.
  _offers.clear();
  MemberOf<ExternalOfferModuleCmd>(*cmd).ClearOfferShopResources();
  if (!config.Offers) {
    world.Log().LogWarning(std::string(kSystemTag) + "Offers list is null, nothing to apply");
    return;
  }
  std::set<std::string> takenGroups;
  for (const ExternalOfferConfig& entry : *config.Offers) {
    const std::string id = entry.Id.value_or("");
    // This test comes before the group test, so a disabled offer does not take its group: with a
    // disabled A and an enabled B both in group "g", B is registered.
    if (!entry.Enabled) {
      world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' is disabled, skipping");
      continue;
    }
    const std::string group = entry.Group.value_or("");
    if (!group.empty() && takenGroups.contains(group)) {
      world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' skipped: group '" + group + "' already taken by earlier offer");
      continue;
    }
    if (!group.empty()) takenGroups.insert(group);
    // A faulty entry stops the application here: the offers before it stay, unapplied.
    auto offer = std::make_shared<const ExternalOfferModel>(entry);
    const std::string offerId = IdOf(*offer);
    bool replaced = false;
    // A repeated id replaces the earlier offer in its old position instead of adding a second one.
    // Entries A, B, A leave two offers, the later A first and B second, and the log below counts 2
    // applied of 3 in the configuration.
    for (auto& [registeredId, registered] : _offers) {
      if (registeredId != offerId) continue;
      registered = offer;
      replaced = true;
    }
    if (!replaced) _offers.emplace_back(offerId, offer);
    std::string triggers;
    for (const std::string& trigger : offer->Triggers().value_or(std::vector<std::string>{})) {
      triggers += (triggers.empty() ? "" : ", ") + trigger;
    }
    world.Log().Log(std::string(kSystemTag) + "Registered offer '" + offerId + "' | priority=" + std::to_string(offer->Priority()) +
                    ", price=" + GetPriceType(*offer) + ", rewards=" +
                    std::to_string(offer->Rewards() ? offer->Rewards()->size() : 0) + ", triggers=[" + triggers +
                    "], condition=" + (entry.Condition && !entry.Condition->empty() ? *entry.Condition : "none"));
    // The commands are told which shop entry pays for which offer. Only in-app prices have such an
    // entry; for any other price, or none, the cast gives null.
    if (const auto* inApp = dynamic_cast<const ExternalOfferInAppPrice*>(offer->Price().get())) {
      MemberOf<ExternalOfferModuleCmd>(*cmd).RegisterOfferShopResource(offerId, inApp->ShopResourceId());
      world.Log().Log(std::string(kSystemTag) + "Registered shop resource '" + inApp->ShopResourceId() + "' for offer '" + offerId + "'");
    }
  }
  world.Log().Log(std::string(kSystemTag) + "Applied " + std::to_string(_offers.size()) + " offers (total in config: " +
                  std::to_string(config.Offers->size()) + ")");
  // Must be set before the replay below: with the flag still unset, OnTriggerFired would put the
  // triggers back into the buffer instead of checking offers.
  _configApplied = true;
  // Rewards still owed go out before the replay, so that conditions asking IsOfferClaimed run
  // after these deliveries have been marked.
  DeliverPendingOffers();
  if (_pendingTriggers.empty()) return;
  world.Log().Log(std::string(kSystemTag) + "Replaying " + std::to_string(_pendingTriggers.size()) + " buffered trigger(s)");
  // The buffer is moved into a local and emptied first, so the loop walks a list that nothing
  // reached from OnTriggerFired can alter, and a later application does not replay the same
  // triggers.
  const std::vector<std::string> buffered = std::move(_pendingTriggers);
  _pendingTriggers.clear();
  for (const std::string& trigger : buffered) OnTriggerFired(trigger);
}

void ExternalOfferSystem::DeliverPendingOffers() {
  Commands* cmd = Facade();
  if (cmd == nullptr) return;
  // Claiming takes the id out of the live list: a copy, walked from its end.
  const List<std::string> pending = MemberOf<ExternalOfferModuleCmd>(*cmd)->GetPendingOfferIds();
  for (std::size_t k = pending.size(); k-- > 0;) {
    const OfferPtr offer = Find(pending[k]);
    // An offer missing from this configuration has no known rewards. Its id is left pending, so a
    // later configuration that contains it can still deliver.
    if (!offer) continue;
    DistributeRewards(*offer);
    MarkOfferClaimed(pending[k]);
    GetWorld().Log().Log(std::string(kSystemTag) + "Distributed pending rewards for offer '" + pending[k] + "'");
  }
}

// ---- triggers and showing ----

void ExternalOfferSystem::OnTriggerFired(const std::string& triggerId) {
  engine::World& world = GetWorld();
  // Set before the buffering test and before conditions run, so an offer that is triggered by the
  // tutorial's end and also requires tutorialCompleted sees it true, in a replay as well.
  if (triggerId == "tutorial_completed") _tutorialCompletedSeen = true;
  if (!_configApplied) {
    _pendingTriggers.push_back(triggerId);
    return;
  }
  OfferPtr best;
  // A copy: a condition's run cannot change the list, but a show may.
  const auto offers = _offers;
  for (const auto& [id, offer] : offers) {
    if (!HasTrigger(*offer, triggerId)) continue;
    std::string reason;
    if (IsCanShowOffer(*offer, reason)) {
      world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' eligible for trigger '" + triggerId +
                      "' (priority=" + std::to_string(offer->Priority()) + ")");
      // The check event is sent for eligible and ineligible matches alike, so one trigger can send
      // several, though at most one offer goes on to be shown.
      Push(ExternalOfferCheckEvent{id, true, std::nullopt});
      // The strict comparison lets the earlier offer win a tie: priorities 5, 7, 7 in registration
      // order choose the first 7.
      if (!best || offer->Priority() > best->Priority()) best = offer;
    } else {
      world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' matched trigger '" + triggerId + "' but not eligible: " + reason);
      Push(ExternalOfferCheckEvent{id, false, reason});
    }
  }
  if (best) TryShowOffer(*best);
}

bool ExternalOfferSystem::IsCanShowOffer(const std::string& offerId) {
  const OfferPtr offer = Find(offerId);
  return offer && IsCanShowOffer(*offer);
}

bool ExternalOfferSystem::IsCanShowOffer(const ExternalOfferModel& offer) {
  std::string reason;
  return IsCanShowOffer(offer, reason);
}

// The tests run in order and the first failure gives the reason, which also goes into the check
// event; an empty reason means eligible. The condition is not run for an offer already on screen.
// Only an offer with no price at all must have rewards here: one with a price, Free included,
// passes that test without them.
bool ExternalOfferSystem::IsCanShowOffer(const ExternalOfferModel& offer, std::string& reason) {
  reason.clear();
  if (IsActive(offer)) {
    reason = "already_active";
  } else if (offer.Condition() && !_environment->Execute(*offer.Condition())) {
    reason = "condition_failed";
  } else if (!offer.Price() && (!offer.Rewards() || offer.Rewards()->empty())) {
    reason = "no_rewards";
  } else if (offer.Price() && offer.Price()->Type() == ExternalOfferPriceType::InApp && !IsSoldInStore(offer)) {
    // Only the store sells it, and no store here sells its entry's product: its price would buy
    // nothing (the desktop has no store at all).
    reason = "no_store";
  } else if (!ui::UiWindowsManager::Instance(GetWorld()).HasPrefab(GetPrefabName(offer.PrefabId()))) {
    reason = "prefab_not_found";
  }
  return reason.empty();
}

// Follows the price to its shop entry and the entry to its store product. A break anywhere on the
// way, such as another kind of price, no definitions, an unknown entry or no store instance, means
// not sold.
bool ExternalOfferSystem::IsSoldInStore(const ExternalOfferModel& offer) {
  engine::World& world = GetWorld();
  const auto* price = dynamic_cast<const ExternalOfferInAppPrice*>(offer.Price().get());
  const IDefinitions* defs = ui::hud::Definitions(world);
  const ShopResource* entry = price == nullptr || defs == nullptr ? nullptr : ui::FindDefinition<ShopResource>(*defs, price->ShopResourceId());
  return entry != nullptr && StorePurchases::HasInstance(world) && StorePurchases::Instance(world).IsOnSale(entry->InappID);
}

// True when a pop-up would not interrupt anything: a game scene, no battle, no dialogue, and the
// scene's main window last among the active ones. This is about the moment and not the offer, so a
// failure here makes an offer wait, whereas a failed IsCanShowOffer drops it.
bool ExternalOfferSystem::IsEnvironmentReady() {
  engine::World& world = GetWorld();
  SceneNames& scenes = SceneNames::Of(world);
  if (!scenes.IsOnGameScene()) return false;
  if (_aiInBattleTracker != nullptr && _aiInBattleTracker->IsAnyInBattle()) return false;
  if (ui::DialogueView::IsShowing(world)) return false;
  if (!ui::UiWindowsManager::HasInstance(world)) return false;
  // The main window depends on the scene: the map's own on the global map, the HUD elsewhere. Any
  // other window open over it keeps the offer waiting.
  const ui::WindowType front = ui::WindowTypes::Of(world).Find(scenes.IsOnGlobalMap() ? ui::window_keys::kGlobalMapUI : ui::window_keys::kHUDView);
  return front.IsWindow() && ui::UiWindowsManager::Instance(world).IsLastActiveSibling(front);
}

// True means the offer was queued, not that it has been seen. There is a single waiting place and
// nothing is queued while an offer is on screen; an offer refused or displaced here is not
// remembered and needs a new trigger or call.
bool ExternalOfferSystem::TryShowOffer(const ExternalOfferModel& offer) {
  engine::World& world = GetWorld();
  const std::string id = IdOf(offer);
  if (!_activeOffers.empty()) {
    world.Log().Log(std::string(kSystemTag) + "Cannot queue offer '" + id + "': another offer is being shown");
    return false;
  }
  if (!IsCanShowOffer(offer)) {
    world.Log().Log(std::string(kSystemTag) + "Cannot show offer '" + id + "': eligibility check failed");
    return false;
  }
  if (_pendingOffer) {
    const std::string pendingId = IdOf(*_pendingOffer);
    // Equal priority keeps the offer already waiting: against a pending 5, another 5 is refused
    // and a 6 takes its place.
    if (_pendingOffer->Priority() >= offer.Priority()) {
      world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' (priority=" + std::to_string(offer.Priority()) +
                      ") does not outrank pending '" + pendingId + "' (priority=" + std::to_string(_pendingOffer->Priority()) + ")");
      return false;
    }
    world.Log().Log(std::string(kSystemTag) + "Replacing pending '" + pendingId + "' with higher-priority '" + id + "'");
  }
  // The caller's reference may not live until the showing, so the queue holds a shared object: the
  // registered offer with this id, or else a copy of the one given.
  OfferPtr held = Find(id);
  if (!held || !(*held == offer)) held = std::make_shared<const ExternalOfferModel>(offer);
  _pendingOffer = held;
  world.Log().Log(std::string(kSystemTag) + "Pending offer '" + id + "' will show " +
                  (IsEnvironmentReady() ? "immediately (env ready)" : "when environment is ready"));
  // The place is filled before the loop starts, since the loop ends as soon as it finds it empty.
  // A loop already running picks up the new offer by itself.
  if (!_pendingLoopRunning) StartRoutine(ShowPendingLoop());
  return true;
}

async::Task<void> ExternalOfferSystem::ShowPendingLoop() {
  _pendingLoopRunning = true;
  // Resets the flag however the coroutine ends, by an exception too. Left set, it would keep
  // TryShowOffer from ever starting another loop.
  struct Clear {
    bool& Running;
    ~Clear() { Running = false; }
  } clear{_pendingLoopRunning};
  while (_pendingOffer) {
    while (!IsEnvironmentReady()) co_await WaitNextFrame();
    // Read only after the wait, so a higher-priority offer that replaced the first one in the
    // meantime is the one shown.
    const OfferPtr offer = _pendingOffer;
    if (!offer) break;
    _pendingOffer = nullptr;
    // The wait can last many frames, and the condition, the store or the claim state may have
    // changed since the offer was queued, so eligibility is tested again.
    if (IsCanShowOffer(*offer)) {
      co_await ShowOfferAsync(offer);
    } else {
      GetWorld().Log().Log(std::string(kSystemTag) + "Pending offer '" + IdOf(*offer) + "' no longer eligible, dropping");
    }
  }
}

// The offer is taken by value, so the coroutine shares ownership for as long as the pop-up is
// open, even if a new configuration replaces the list.
async::Task<void> ExternalOfferSystem::ShowOfferAsync(OfferPtr offer) {
  engine::World& world = GetWorld();
  const std::string id = IdOf(*offer);
  if (IsActive(*offer)) {
    world.Log().LogWarning(std::string(kSystemTag) + "Offer '" + id + "' is already active");
  } else {
    _activeOffers.push_back(offer);
  }
  // Unregistered however the showing ends.
  struct Unregister {
    // Both references stay valid for the guard's life: the offer is the coroutine's own parameter,
    // which is destroyed after its local variables.
    ExternalOfferSystem& System;
    const OfferPtr& Offer;
    ~Unregister() {
      const auto found = std::find_if(System._activeOffers.begin(), System._activeOffers.end(),
                                      [&](const OfferPtr& active) { return *active == *Offer; });
      if (found == System._activeOffers.end()) {
        System.GetWorld().Log().LogWarning(std::string(kSystemTag) + "Offer '" + IdOf(*Offer) + "' was not registered as active");
        return;
      }
      System._activeOffers.erase(found);
    }
  } unregister{*this, offer};
  world.Log().Log(std::string(kSystemTag) + "Showing offer '" + id + "'");
  ui::ExternalOfferPopUp* popUp =
      ui::UiWindowsManager::Instance(world).ShowInstance<ui::ExternalOfferPopUp>(GetPrefabName(offer->PrefabId()));
  // Leaving here still runs the guard above, so a failed pop-up does not block later offers. The
  // shown event is sent only once the pop-up exists.
  if (popUp == nullptr) {
    world.Log().LogError(std::string(kSystemTag) + "Failed to instantiate popup for offer '" + id + "'");
    co_return;
  }
  Push(ExternalOfferShownEvent{id, GetPriceType(*offer)});
  // Waiting here keeps the offer registered as active until the pop-up's Setup finishes, and
  // TryShowOffer refuses other offers for that time.
  co_await popUp->Setup(*offer);
}

// ---- claims and delivery ----

void ExternalOfferSystem::NotifyClaimClick(const ExternalOfferModel& offer) {
  Push(ExternalOfferClaimClickEvent{IdOf(offer), GetPriceType(offer)});
}

void ExternalOfferSystem::NotifyReceived(const ExternalOfferModel& offer) {
  Push(ExternalOfferReceivedEvent{IdOf(offer), FormatRewards(offer)});
}

// Hands out nothing itself: the offer is marked as purchased, and DeferredDistributeRewards mails
// the rewards on a later frame. The received event therefore goes out before the mail does.
void ExternalOfferSystem::ClaimFreeOffer(const ExternalOfferModel& offer) {
  engine::World& world = GetWorld();
  const std::string id = IdOf(offer);
  world.Log().Log(std::string(kSystemTag) + "Claiming free offer '" + id + "'");
  NotifyClaimClick(offer);
  Commands* cmd = Facade();
  if (cmd == nullptr) return;
  MemberOf<ExternalOfferModuleCmd>(*cmd).MarkPurchased(id);
  NotifyReceived(offer);
  world.Log().Log(std::string(kSystemTag) + "Free offer '" + id + "' claimed successfully");
}

bool ExternalOfferSystem::TryClaimImperialsOffer(const ExternalOfferModel& offer) {
  engine::World& world = GetWorld();
  const std::string id = IdOf(offer);
  world.Log().Log(std::string(kSystemTag) + "Attempting to claim imperials offer '" + id + "'");
  // Sent before any test, so a click that fails for lack of coins is reported too.
  NotifyClaimClick(offer);
  const auto* price = dynamic_cast<const ExternalOfferImperialsPrice*>(offer.Price().get());
  if (price == nullptr) {
    world.Log().LogError(std::string(kSystemTag) + "Offer '" + id + "' is not an imperials offer");
    return false;
  }
  Commands* cmd = Facade();
  if (cmd == nullptr) return false;
  // An offer already bought waits for its delivery: marking it again would deliver nothing, so
  // it is not paid again.
  if (MemberOf<ExternalOfferModuleCmd>(*cmd)->IsOfferPending(id)) {
    world.Log().Log(std::string(kSystemTag) + "Offer '" + id + "' is already bought and waits for its delivery");
    return false;
  }
  // The price is never negative (the reader refuses one). Paid, the offer is not pending, so the
  // mark that follows in the same frame always takes: coins are never taken without the delivery.
  if (!MemberOf<MoneyModuleCmd>(*cmd).SpendMoney(static_cast<uint32_t>(price->Amount()))) {
    world.Log().Log(std::string(kSystemTag) + "Not enough imperials for offer '" + id + "' (cost=" + std::to_string(price->Amount()) + ")");
    return false;
  }
  MemberOf<ExternalOfferModuleCmd>(*cmd).MarkPurchased(id);
  NotifyReceived(offer);
  world.Log().Log(std::string(kSystemTag) + "Imperials offer '" + id + "' claimed successfully (spent " + std::to_string(price->Amount()) + ")");
  return true;
}

// Rewards are not mailed inside the handler, because it may run while the purchasing command is
// still at work.
void ExternalOfferSystem::OnExternalOfferPurchased(const ExternalOfferPurchasedEvent& e) {
  StartRoutine(DeferredDistributeRewards(e.OfferId));
}

// The id is taken by value because the event it came from may be gone when the coroutine resumes.
async::Task<void> ExternalOfferSystem::DeferredDistributeRewards(std::string offerId) {
  // After the command that marked the purchase has finished.
  co_await WaitNextFrame();
  // Looked up after the wait, so the rewards come from the list as it stands now. An id that is
  // not found is not claimed here, which leaves it for DeliverPendingOffers.
  const OfferPtr offer = Find(offerId);
  if (!offer) {
    GetWorld().Log().LogWarning(std::string(kSystemTag) + "Purchased offer '" + offerId + "' not found in active offers");
    co_return;
  }
  Commands* cmd = Facade();
  // Delivered already (by a configuration's application, say): nothing twice.
  if (cmd == nullptr || !MemberOf<ExternalOfferModuleCmd>(*cmd)->IsOfferPending(offerId)) co_return;
  DistributeRewards(*offer);
  MarkOfferClaimed(offerId);
  GetWorld().Log().Log(std::string(kSystemTag) + "Distributed rewards for purchased offer '" + offerId + "'");
}

// Ends the pending state that both delivery paths go by. It follows DistributeRewards directly,
// with no wait between them, so the other path cannot deliver the same offer in between.
void ExternalOfferSystem::MarkOfferClaimed(const std::string& offerId) {
  if (Commands* cmd = Facade()) MemberOf<ExternalOfferModuleCmd>(*cmd).ClaimOffer(offerId);
}

bool ExternalOfferSystem::AddMail(const std::string& itemId, int32_t count, bool forceNewStack) {
  Commands* cmd = Facade();
  const IDefinitions* defs = ui::hud::Definitions(GetWorld());
  if (cmd == nullptr || defs == nullptr) return false;
  // The mail takes items only: anything else would stop the core.
  if (ui::FindDefinition<GameItemDef>(*defs, itemId) == nullptr) {
    GetWorld().Log().LogError(std::string(kSystemTag) + "Reward '" + itemId + "' is not an item, not delivered");
    return false;
  }
  auto& mail = MemberOf<MailStorageModuleCmd>(*cmd);
  const MailItemRequest request{itemId, count};
  // Direct rewards ask for a stack of their own; drops from an unpacked shop entry do not.
  if (forceNewStack) {
    mail.AddItemForceNewStack(request, std::string(MAIL_SOURCE), false, MailStorageModule::Unlimited, false);
  } else {
    mail.AddItem(request, std::string(MAIL_SOURCE), false, MailStorageModule::Unlimited, false);
  }
  return true;
}

// Keeps no record of what it has mailed, so a second call would mail everything again: callers
// must know the offer is pending and mark it claimed afterwards. A reward that cannot be delivered
// is skipped and the others still go out.
void ExternalOfferSystem::DistributeRewards(const ExternalOfferModel& offer) {
  if (!offer.Rewards()) return;
  const std::string offerId = IdOf(offer);
  for (const ExternalOfferRewardModel& reward : *offer.Rewards()) {
    if (reward.Unpack) {
      UnpackShopResourceReward(reward, offerId);
      continue;
    }
    const std::string id = reward.Id.value_or("");
    if (!AddMail(id, reward.Amount, true)) continue;
    GetWorld().Log().Log(std::string(kSystemTag) + "Distributed reward '" + id + "' x" + std::to_string(reward.Amount) +
                         " for offer '" + offerId + "'");
  }
}

void ExternalOfferSystem::UnpackShopResourceReward(const ExternalOfferRewardModel& reward, const std::string& offerId) {
  engine::World& world = GetWorld();
  const std::string id = reward.Id.value_or("");
  const IDefinitions* defs = ui::hud::Definitions(world);
  Commands* cmd = Facade();
  if (defs == nullptr || cmd == nullptr) return;
  const ShopResource* entry = ui::FindDefinition<ShopResource>(*defs, id);
  if (entry == nullptr) {
    world.Log().LogError(std::string(kSystemTag) + "Unpack=true but reward '" + id + "' is not a ShopResource (offer '" + offerId + "')");
    return;
  }
  if (entry->DropId.empty()) {
    world.Log().LogError(std::string(kSystemTag) + "ShopResource '" + id + "' has no DropId (offer '" + offerId + "')");
    return;
  }
  // Refused before anything is mailed, like the two cases above, so an unsuitable entry gives
  // nothing rather than a part.
  if (entry->IsCumulative) {
    world.Log().LogError(std::string(kSystemTag) + "Cumulative ShopResource '" + id + "' is not supported by Unpack path (offer '" +
                         offerId + "')");
    return;
  }
  auto& drops = MemberOf<DropModuleCmd>(*cmd);
  // The amount repeats the whole entry: an amount of 2 with three drop ids makes six passes. A
  // missing drop is logged and skipped on each repeat, and the other ids are still handled.
  for (int32_t k = 0; k < reward.Amount; ++k) {
    for (const std::string& dropId : entry->DropId) {
      // A drop without tables would stop the core.
      if (drops->GetRootDiceTable(dropId) == nullptr) {
        world.Log().LogError(std::string(kSystemTag) + "Drop '" + dropId + "' of ShopResource '" + id + "' does not exist (offer '" +
                             offerId + "')");
        continue;
      }
      // With DropAll the items of the drop's full list are mailed without a roll. Otherwise the
      // drop is rolled anew on each pass, so two repeats can give different items.
      if (entry->DropAll) {
        for (const DropModule::DropResult& item : drops->GetAllPossibleDrop(dropId)) AddMail(item.Id, item.Count, false);
      } else {
        const cairn::DropResult rolled = drops.GetDrop(dropId);
        for (const DropResultItem& item : rolled.Items) AddMail(item.ID, item.Count, false);
      }
    }
  }
  world.Log().Log(std::string(kSystemTag) + "Unpacked ShopResource reward '" + id + "' x" + std::to_string(reward.Amount) + " for offer '" +
                  offerId + "'");
}

}  // namespace cairn::client
