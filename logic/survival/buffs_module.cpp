/*
 * Routes a buff request to the first container that can handle its definition, after settling
 * which active buffs exclude it or give way to it. Player and bot calls meet in the same private
 * add and remove paths and differ in the set of views passed in. Consumable use, location entry
 * and death arrive as subscribed events. Stacks and timers live in the containers; what is kept
 * here for bots is a map from id to views, which has to stay in step with the bot states inside
 * the containers, so the two are created and cleared together.
 */
#include "logic/survival/buffs_module.h"

#include <algorithm>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"

namespace cairn {

// The list argument is a pointer to a const getter, so one loop can serve whichever modifier list
// of the interface the caller names. With no sources or no match the result is a default modifier.
AbsPctModificator SumByTags(const std::vector<IConsumablesModifier*>& sources,
                            const List<ByTagsModifier>& (IConsumablesModifier::*list)() const,
                            const Consumables& consumable) {
  // A consumable that names no tags gets only the untagged modifiers.
  const std::optional<List<std::string>> tags =
      consumable.Tags.empty() ? std::nullopt : std::optional<List<std::string>>(consumable.Tags);
  AbsPctModificator sum;
  for (const auto& source : sources)
    for (const ByTagsModifier& modifier : ((*source).*list)())
      if (modifier.AppliesTo(tags)) sum = sum + modifier.Modifier;
  return sum;
}

// Definitions and events are kept as plain pointers and must outlive the module. The modifier
// sources come through the service provider and are fetched when a consumable is used.
BuffsModule::BuffsModule(std::vector<std::shared_ptr<IBuffContainerModule>> containers, const IDefinitions& definitions,
                         EventManager& events, Logger<BuffsModule> logger, di::IServiceProvider& services)
    : _buffsContainersPlayer(std::move(containers)),
      _consumablesModifiers(services),
      definitions_(&definitions),
      events_(&events),
      logger_(std::move(logger)) {
  events.SubscribeTo(BindEventHandler<&BuffsModule::OnConsumableUse>(this));
  events.SubscribeTo(BindEventHandler<&BuffsModule::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&BuffsModule::OnDeathRegistration>(this));
}

// Throws on an unknown id, so callers can use the reference without a null check.
const Buff& BuffsModule::BuffOf(WithIdItemHashName id) const {
  const Buff* buff = definitions_->Get<Buff>(id.Value);
  if (buff == nullptr) throw DefinitionNotFoundError("no buff definition has the id hash " + id.ToString());
  return *buff;
}

// The first container that accepts the buff wins, so container order matters if two accept the
// same one.
IBuffContainerModule& BuffsModule::GetBuffHandler(const Buff& buff, const Views& containers) const {
  for (const auto& container : containers)
    if (container->CanHandle(buff)) return *container;
  throw NotImplementedError("For buff with id " + buff.Id + " no any handler");
}

// The refusal check comes before any change, so a refused buff costs no active buff its stacks. If
// active A lists B, adding B returns false; if B is active and A is added, B is removed first and
// A is then handed to its container.
bool BuffsModule::AddBuff(WithIdItemHashName buffId, const Views& containers, AbsPctModificator durationModifier) {
  // All the views are asked, because a buff in one container may crowd out a buff that belongs to
  // another.
  for (const auto& container : containers) {
    if (container->IsCrowdingOut(buffId)) {
      events_->PushEvent(CrowdingOutBuffEvent{});
      return false;
    }
  }
  const Buff& buff = BuffOf(buffId);
  bool pushedOut = false;
  // RemoveBuff stands left of the || so that it runs for each listed id. The other way round, the
  // first success would skip the remaining removals.
  for (const std::string& other : buff.CrowdingOut) pushedOut = RemoveBuff(WithIdItemHashName(other), containers) || pushedOut;
  // One event covers the whole list, however many buffs went, and it is pushed ahead of anything
  // Handle pushes.
  if (pushedOut) events_->PushEvent(CrowdingOutBuffEvent{});
  GetBuffHandler(buff, containers).Handle(buff, durationModifier);
  return true;
}

bool BuffsModule::RemoveBuff(WithIdItemHashName buffId, const Views& containers) {
  const Buff& buff = BuffOf(buffId);
  return GetBuffHandler(buff, containers).Remove(buff);
}

bool BuffsModule::AddBuffForPlayer(WithIdItemHashName buffId) {
  return AddBuff(buffId, _buffsContainersPlayer, AbsPctModificator{});
}

bool BuffsModule::RemoveBuffForPlayer(WithIdItemHashName buffId) { return RemoveBuff(buffId, _buffsContainersPlayer); }

bool BuffsModule::NeedTick() const {
  return std::any_of(_buffsContainersPlayer.begin(), _buffsContainersPlayer.end(),
                     [](const auto& container) { return container->NeedTick(); });
}

void BuffsModule::Tick() {
  for (const auto& container : _buffsContainersPlayer)
    if (container->NeedTick()) container->Tick();
}

// The lambda holds this, so the sequence must not be read after the module is gone. Buffs of one
// container stay together, in container order.
ActiveBuffsSequence BuffsModule::GetActiveBuffs() const {
  return ActiveBuffsSequence([this] {
    std::vector<ActiveBuff> all;
    for (const auto& container : _buffsContainersPlayer) {
      std::vector<ActiveBuff> part = container->ActiveBuffs();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  });
}

// A container without the bot interface is left out, so bots get no view of it and adding one of
// its buffs to a bot ends in the exception of GetBuffHandler. The raw pointers stay valid because
// the player views own the containers.
std::vector<IBuffContainerBotSupportModule*> BuffsModule::BotSupporting() const {
  std::vector<IBuffContainerBotSupportModule*> out;
  for (const auto& container : _buffsContainersPlayer)
    if (auto* bots = dynamic_cast<IBuffContainerBotSupportModule*>(container.get())) out.push_back(bots);
  return out;
}

// The new id is one above the highest in use, and at least 2 to stay clear of the player's 1. With
// bots 2 and 5 it is 6, and the gap is not filled; once all bots are cleared it is 2 again.
int32_t BuffsModule::CreateContainerForBot() {
  int32_t id = 2;
  for (const auto& entry : _botBuffContainersWrappers) id = std::max(id, entry.Key + 1);
  Views views;
  for (IBuffContainerBotSupportModule* bots : BotSupporting()) views.push_back(bots->CreateWrapperForContainer(id));
  _botBuffContainersWrappers.Add(id, std::move(views));
  return id;
}

// The id is checked before the containers are touched, so a failed call changes nothing.
void BuffsModule::RemoveContainerForBot(int32_t containerId) {
  if (!_botBuffContainersWrappers.ContainsKey(containerId))
    throw KeyNotFoundError("no bot buff container has the id " + std::to_string(containerId));
  for (IBuffContainerBotSupportModule* bots : BotSupporting()) bots->ClearBotContainer(containerId);
  _botBuffContainersWrappers.Remove(containerId);
}

// Bots get a default duration modifier: the bonuses on consumables apply to the player's buffs.
bool BuffsModule::AddBuffForBot(WithIdItemHashName buffId, int32_t containerId) {
  if (IsPlayerContainer(containerId)) throw std::invalid_argument("Use AddBuff for player");
  const Views* views = _botBuffContainersWrappers.Find(containerId);
  if (views == nullptr) return false;
  return AddBuff(buffId, *views, AbsPctModificator{});
}

void BuffsModule::RemoveBuffForBot(WithIdItemHashName buffId, int32_t containerId) {
  if (IsPlayerContainer(containerId)) throw std::invalid_argument("Use RemoveBuff for player");
  const Views* views = _botBuffContainersWrappers.Find(containerId);
  if (views == nullptr) throw KeyNotFoundError("no bot buff container has the id " + std::to_string(containerId));
  RemoveBuff(buffId, *views);
}

bool BuffsModule::NeedTickBot() const {
  for (const auto& entry : _botBuffContainersWrappers)
    for (const auto& view : entry.Value)
      if (view->NeedTick()) return true;
  return false;
}

void BuffsModule::TickBot() {
  // A copy of the views: a tick's events may reach a handler that clears the bots.
  std::vector<Views> bots;
  // The copied shared pointers keep the views alive through the loop even if the map is emptied
  // meanwhile.
  for (const auto& entry : _botBuffContainersWrappers) bots.push_back(entry.Value);
  for (const Views& views : bots)
    for (const auto& view : views)
      if (view->NeedTick()) view->Tick();
}

// The id is captured, not the views, so each Read looks the bot up again and starts to throw once
// the bot has been removed.
ActiveBuffsSequence BuffsModule::GetActiveBuffsBot(int32_t containerId) const {
  return ActiveBuffsSequence([this, containerId] {
    if (IsPlayerContainer(containerId)) throw std::invalid_argument("Use GetActiveBuffs for player");
    const Views* views = _botBuffContainersWrappers.Find(containerId);
    if (views == nullptr) throw KeyNotFoundError("no bot buff container has the id " + std::to_string(containerId));
    std::vector<ActiveBuff> all;
    for (const auto& view : *views) {
      std::vector<ActiveBuff> part = view->ActiveBuffs();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  });
}

void BuffsModule::ClearBotContainers() {
  for (IBuffContainerBotSupportModule* bots : BotSupporting()) bots->ClearAllBotContainers();
  _botBuffContainersWrappers.Clear();
}

AbsPctModificator BuffsModule::GetBuffsDurationModifier(const Consumables& consumable) const {
  return SumByTags(_consumablesModifiers.Get(), &IConsumablesModifier::BuffsDurationModifiers, consumable);
}

// Removals run before additions. A buff named in both lists therefore starts afresh, and a removed
// buff can no longer crowd out one that the same consumable adds.
void BuffsModule::OnConsumableUse(const ConsumableUseEvent& e) {
  const Consumables* consumable = definitions_->Get<Consumables>(e.ConsumableId);
  if (consumable == nullptr) throw DefinitionNotFoundError("no consumable has the id " + e.ConsumableId);
  bool removed = false;
  for (const std::string& id : consumable->EffectsToRemove) {
    LogDebug(logger_.Get(), "Remove buff " + id + " fromconsumable " + consumable->Id);
    removed = RemoveBuff(WithIdItemHashName(id), _buffsContainersPlayer) || removed;
  }
  // Computed once, so all buffs of this use get the same duration bonus.
  const AbsPctModificator modifier = GetBuffsDurationModifier(*consumable);
  for (const std::string& id : consumable->Buffs) {
    LogDebug(logger_.Get(), "Add buff " + id + " fromconsumable " + consumable->Id);
    // The result is ignored: a buff that is crowded out is skipped and the rest are still added.
    AddBuff(WithIdItemHashName(id), _buffsContainersPlayer, modifier);
  }
  if (removed) events_->PushEvent(RemoveBuffWithConsumableEvent{});
}

void BuffsModule::OnEnterLocation(const OnEnterLocationEvent&) { ClearBotContainers(); }

// Works through a copy of each container's list, since Remove changes the container. The container
// that listed a buff is asked directly, with no search for a handler.
void BuffsModule::OnDeathRegistration(const OnDeathRegistrationEvent&) {
  for (const auto& container : _buffsContainersPlayer) {
    const std::vector<ActiveBuff> active = container->ActiveBuffs();
    for (const ActiveBuff& buff : active) container->Remove(*buff.Buff);
  }
  ClearBotContainers();
}

// Entries without a definition go first, so the list read next holds buffs whose DeleteOnExit can
// be looked up.
void BuffsModule::HandleSessionStart() {
  for (const auto& container : _buffsContainersPlayer) container->RemoveUnExist();
  const std::vector<ActiveBuff> active = GetActiveBuffs().Read();
  // Runs backwards over the snapshot: three buffs give 2, 1, 0. The test comes before the
  // decrement takes effect, so an empty list never enters the body.
  for (size_t i = active.size(); i-- > 0;)
    if (active[i].Buff->DeleteOnExit) RemoveBuff(WithIdItemHashName(active[i].Buff->Id), _buffsContainersPlayer);
}

}  // namespace cairn
