/*
 * Runs one trader per trader type: its state holds the current trader, the goods, the pile of
 * resources the player offers, the reputation and the next renewal time. HandleDefsChange creates
 * these states, and the other methods look them up. Entering a trader location rolls types that
 * have no renewal time yet, TryRefreshTrader rolls those that are due, and premium events shift
 * the renewal times. For a deal the player moves resources into the pile, GetOfferedValue weighs
 * it by the rates, CheckCanPurchase decides, and ProcessPurchase hands over the good, adds
 * reputation and empties the pile.
 */
#include "logic/commerce/resources_trader_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "logic/commerce/premium_status.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_operations.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {
namespace {

// Orders definitions by the hash of their id before a random index is drawn, so the same draw
// picks the same element however the definitions are listed. Equal hashes keep their incoming
// order.
template <class T>
void SortByIdHash(std::vector<T>& items) {
  std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
    return WithIdItemHashName(std::string_view(a->Id)).Value < WithIdItemHashName(std::string_view(b->Id)).Value;
  });
}

}  // namespace

ResourcesTraderModule::ResourcesTraderModule(std::shared_ptr<ResourcesTraderModuleState> state,
                                             StoragesModule& storages, const IDefinitions& definitions,
                                             SharedLogicRandom& random, EventManager& events,
                                             di::LazyDependency<IExperienceModule> experience,
                                             SharedLogicTime& time, Globals& globals)
    : SerializableModuleBase(std::move(state)),
      storages_(&storages),
      definitions_(&definitions),
      random_(&random),
      events_(&events),
      experience_(std::move(experience)),
      time_(&time),
      globals_(&globals) {
  for (const ResourcesTraderConversionRate* rate : AllOrNone<ResourcesTraderConversionRate>(definitions)) {
    // emplace answers false for a key already present, so a second rate stops the construction
    // instead of being silently dropped.
    if (!rates_.emplace(GameItemHashName(rate->ResourceId).Value, rate->ResourcePrice).second)
      throw DefinitionsError("ResourcesTraderConversionRate: two rates of " + rate->ResourceId);
  }
  // A trader without goods gets no entry here; UpdateTraderGoods then returns early, while
  // GetGoods throws.
  for (const ResourcesTradersGoods* goods : AllOrNone<ResourcesTradersGoods>(definitions))
    goodsByTrader_[WithIdItemHashName(goods->ResourceTraderId).Value].push_back(goods);
  for (const ResourcesTrader* trader : AllOrNone<ResourcesTrader>(definitions)) {
    // Types are kept in the order in which their first trader appears. OnEnterLocation walks them
    // in this order, so it also fixes the order in which the types draw random numbers.
    auto type = std::find_if(tradersByType_.begin(), tradersByType_.end(),
                             [&](const auto& entry) { return entry.first == trader->TraderType; });
    if (type == tradersByType_.end()) type = tradersByType_.insert(tradersByType_.end(), {trader->TraderType, {}});
    type->second.push_back(trader);
  }
  // Piles already in the given state receive the definitions here; the ones HandleDefsChange
  // creates get them on creation.
  for (auto entry : State().TraderTypeStates) entry.Value.Inventory.SetDefs(&definitions);
  events.SubscribeTo(BindEventHandler<&ResourcesTraderModule::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&ResourcesTraderModule::OnPremiumActivation>(this));
  events.SubscribeTo(BindEventHandler<&ResourcesTraderModule::OnPremiumDeactivation>(this));
}

const ResourcesTraderConstants& ResourcesTraderModule::Constants() const {
  return SingleOrDefault<ResourcesTraderConstants>(*definitions_);
}

// Const, yet it hands out a writable state, so that the const queries and the changing commands
// share one lookup.
ResourcesTraderTypeState& ResourcesTraderModule::TypeState(WithIdItemHashName traderType) const {
  return State().TraderTypeStates.At(traderType);
}

const ResourcesTraderTypeState& ResourcesTraderModule::GetTraderTypeState(const std::string& traderType) const {
  return TypeState(WithIdItemHashName(traderType));
}

// Needs a state whose TraderId names a defined trader, that is, one RerollTrader has filled;
// otherwise it throws. ShiftRenewals therefore asks IsActive first.
const ResourcesTrader& ResourcesTraderModule::TraderOf(const ResourcesTraderTypeState& state) const {
  const ResourcesTrader* trader = definitions_->Get<ResourcesTrader>(state.TraderId.Value);
  if (trader == nullptr) throw std::invalid_argument("resources trader " + state.TraderId.ToString() + " not exists");
  return *trader;
}

// Reads the premium status at the moment of the call. A renewal time computed earlier does not
// follow a later change by itself; ShiftRenewals corrects it.
int64_t ResourcesTraderModule::LifeTimeOf(const ResourcesTrader& trader) const {
  return globals_->IsPremium() ? trader.LifeTimePremium : trader.LifeTime;
}

const std::vector<const ResourcesTradersGoods*>& ResourcesTraderModule::GetGoods(WithIdItemHashName traderId) const {
  const auto it = goodsByTrader_.find(traderId.Value);
  if (it == goodsByTrader_.end()) throw KeyNotFoundError();
  return it->second;
}

const ResourcesTradersGoods& ResourcesTraderModule::GoodsDef(const std::string& goodsId) const {
  const ResourcesTradersGoods* goods = definitions_->Get<ResourcesTradersGoods>(goodsId);
  if (goods == nullptr) throw std::invalid_argument("resources trader goods " + goodsId + " not exists");
  return *goods;
}

// Choosing a trader, then its goods and the renewal time.
void ResourcesTraderModule::RerollTrader(ResourcesTraderTypeState& state) {
  const IExperienceModule* experience = experience_.Value();
  // Without an experience module the player counts as level 1, as in the premium window check.
  const int32_t level = experience == nullptr ? 1 : experience->GetLvl();
  std::vector<const ResourcesTrader*> candidates;
  for (const auto& [type, traders] : tradersByType_) {
    if (WithIdItemHashName(type) != state.TraderType) continue;
    for (const ResourcesTrader* trader : traders)
      if (trader->IsCorrectPlayerLvl(level)) candidates.push_back(trader);
  }
  SortByIdHash(candidates);
  // With no trader for this level the state stays as it is, including the renewal time, so a type
  // that was never rolled is tried again on the next visit.
  if (candidates.empty()) return;
  // The current trader is left out only if another can replace it: from A and B with A current the
  // result is B, while A alone is chosen again. Dropping it without the size check could leave
  // nothing to draw from.
  if (candidates.size() > 1) {
    std::erase_if(candidates,
                  [&](const ResourcesTrader* t) { return WithIdItemHashName(std::string_view(t->Id)) == state.TraderId; });
  }
  state.TraderId = WithIdItemHashName(
      std::string_view(candidates[static_cast<size_t>(random_->Next(0, static_cast<int32_t>(candidates.size())))]->Id));
  // TraderId must be set before these two calls: the goods are looked up by it, and the renewal
  // period is the new trader's life time.
  UpdateTraderGoods(state);
  UpdateTraderRefreshTime(state);
}

void ResourcesTraderModule::UpdateTraderGoods(ResourcesTraderTypeState& state) {
  const auto it = goodsByTrader_.find(state.TraderId.Value);
  if (it == goodsByTrader_.end()) return;
  std::vector<const ResourcesTradersGoods*> goods = it->second;
  SortByIdHash(goods);
  for (const ResourcesTradersGoods* good : goods) {
    const WithIdItemHashName goodId(std::string_view(good->Id));
    // Found when this good was rolled before; its VariantId is then the variant to avoid.
    ResourcesTraderResourcesTraderGoodsState* existing = state.Goods.Find(goodId);
    std::vector<const ResourcesTraderGoodVariant*> variants;
    for (const std::string& id : good->Goods) variants.push_back(definitions_->Get<ResourcesTraderGoodVariant>(id));
    // The size check keeps at least one variant for the draw. With v1, v2, v3 and v2 last time,
    // the draw is between v1 and v3; a single variant is repeated.
    if (existing != nullptr && variants.size() > 1) {
      // The previous variant does not come twice in a row.
      const auto previous = std::find_if(variants.begin(), variants.end(), [&](const ResourcesTraderGoodVariant* v) {
        return WithIdItemHashName(std::string_view(v->Id)) == existing->VariantId;
      });
      if (previous != variants.end()) variants.erase(previous);
    }
    SortByIdHash(variants);
    const ResourcesTraderGoodVariant& variant =
        *variants[static_cast<size_t>(random_->Next(0, static_cast<int32_t>(variants.size())))];
    // Drawn after the variant, separately for each good. Swapping the two draws, or adding one
    // between them, would give other goods and prices for the same random state.
    const uint32_t price = good->Prices[static_cast<size_t>(random_->Next(0, static_cast<int32_t>(good->Prices.size())))];
    // A new entry is created only now, after the old variant has been read; an existing one is
    // overwritten in place.
    ResourcesTraderResourcesTraderGoodsState& target = existing != nullptr ? *existing : state.Goods[goodId];
    // A renewal puts a sold good back on sale.
    target.IsPurchased = false;
    target.Price = price;
    target.Item = WithIdItemHashName(variant.ResourceID);
    target.Count = variant.Count;
    target.GoodId = goodId;
    target.VariantId = WithIdItemHashName(std::string_view(variant.Id));
  }
}

// Sets the next renewal strictly later than now, in steps of the current trader's life time
// counted from the stored renewal time.
void ResourcesTraderModule::UpdateTraderRefreshTime(ResourcesTraderTypeState& state) {
  const int64_t now = time_->GetTimeStamp().Value;
  const int64_t period = LifeTimeOf(TraderOf(state));
  if (period <= 0) throw std::logic_error("resources trader " + TraderOf(state).Id + " has no positive life time");
  // With a period of 100, a stored time of 250 and now at 480, the remainder is 30, the boundary
  // becomes 450 and the next renewal 550, not 580. A stored 0 puts the grid on multiples of the
  // period, here 500. A stored time not yet reached is moved on by one whole period.
  int64_t boundary = state.NextGoodsGenerateTime.Value;
  // The renewal grid keeps its phase.
  if (boundary < now) boundary = now - (now - boundary) % period;
  state.NextGoodsGenerateTime = SharedLogicTimeStamp{boundary + period};
}

// Moves the pending renewals by the difference between the two life times: 1 when premium starts,
// -1 when it ends. With a life time of 100 and a premium one of 60, a renewal at 500 moves to 460
// at the start and, if none came in between, back to 500 at the end.
void ResourcesTraderModule::ShiftRenewals(int64_t sign) {
  for (auto entry : State().TraderTypeStates) {
    ResourcesTraderTypeState& state = entry.Value;
    // A state that is not active is skipped before TraderOf can throw for it.
    if (!state.IsActive()) continue;
    const ResourcesTrader& trader = TraderOf(state);
    state.NextGoodsGenerateTime =
        SharedLogicTimeStamp{state.NextGoodsGenerateTime.Value + sign * (trader.LifeTimePremium - trader.LifeTime)};
  }
}

void ResourcesTraderModule::OnPremiumActivation(const PremiumActivateEvent& e) {
  // An extension leaves the life time as it is. Shifting for it too would leave the renewals off
  // by one difference, since the end of premium shifts back once.
  if (e.StateChanged) ShiftRenewals(1);
}

void ResourcesTraderModule::OnPremiumDeactivation(const PremiumDeactivateEvent&) { ShiftRenewals(-1); }

void ResourcesTraderModule::OnEnterLocation(const OnEnterLocationEvent& e) {
  const Location* location = nullptr;
  if (!definitions_->TryGetValue(e.ID, location) || !location->IsResourcesTraderLocation) return;
  for (const auto& [type, traders] : tradersByType_) {
    ResourcesTraderTypeState& state = TypeState(WithIdItemHashName(type));
    // 0 marks a type that has had no roll yet. Later renewals are left to TryRefreshTrader, so
    // entering again does not change the goods.
    if (state.NextGoodsGenerateTime.Value == 0) RerollTrader(state);
  }
  // Stamped at the first visit to a trader location, even if no trader suited the player's level.
  if (State().FirstSpawnTime.Value == 0) State().FirstSpawnTime = time_->GetTimeStamp();
}

// Brings the states in line with the defined trader types. A known type keeps its state with
// goods, pile and reputation; a type no longer defined loses all of it.
void ResourcesTraderModule::HandleDefsChange() {
  auto& states = State().TraderTypeStates;
  for (const ResourcesTraderType* type : AllOrNone<ResourcesTraderType>(*definitions_)) {
    const WithIdItemHashName id(std::string_view(type->Id));
    if (states.ContainsKey(id)) continue;
    ResourcesTraderTypeState state;
    state.TraderType = id;
    // The capacity is read when the state is created; a later change of the constant does not
    // resize existing piles here.
    state.Inventory = GameItemStorage::CreateByCapacity(definitions_, Constants().InventoryCapacity);
    states.Add(id, std::move(state));
  }
  // Collected first and removed afterwards, because removing inside the loop would change the map
  // while it is being walked.
  std::vector<WithIdItemHashName> gone;
  for (const auto& entry : states) {
    const ResourcesTraderType* type = nullptr;
    if (!definitions_->TryGetValue(entry.Key.Value, type)) gone.push_back(entry.Key);
  }
  for (WithIdItemHashName id : gone) states.Remove(id);
}

void ResourcesTraderModule::TryRefreshTrader(const std::string& traderType) {
  if (NeedRefreshTrader(traderType)) RerollTrader(TypeState(WithIdItemHashName(traderType)));
}

// Answers 0 both for a type that was never rolled and for one whose renewal is due, so 0 alone
// does not tell them apart. With the renewal at 550 and now at 480 it answers 70.
int64_t ResourcesTraderModule::GetTimeToRefreshGoods(const std::string& traderType) const {
  const int64_t next = GetTraderTypeState(traderType).NextGoodsGenerateTime.Value;
  const int64_t now = time_->GetTimeStamp().Value;
  return next != 0 && next > now ? next - now : 0;
}

// Decides whether the stack in the given storage slot may enter the trader's pile. Despite being
// const it pushes an event for a non-empty slot, accepted or refused, so it is not a silent query.
bool ResourcesTraderModule::CanReceive(int32_t storageFromIndex, int32_t stackStorage,
                                       WithIdItemHashName traderType) const {
  const ResourcesTraderTypeState& state = TypeState(traderType);
  const IStorage* storage = storages_->GetById(storageFromIndex);
  // MoveToStorage and SwapFromStorage rely on this throw: they dereference the same storage
  // without a check of their own.
  if (storage == nullptr) throw std::out_of_range("storage " + std::to_string(storageFromIndex) + " not exists");
  const GameItemsStack& stack = storage->GetAt(stackStorage);
  // An empty slot brings nothing into the pile, so the swap may go ahead, and no event is pushed.
  if (stack.IsEmpty()) return true;
  const ResourcesTraderType* type = definitions_->Get<ResourcesTraderType>(state.TraderType.Value);
  bool accepted = false;
  // The item needs a rate as well as a place in the type's resource list; without a rate it would
  // add nothing to the offered value.
  if (type != nullptr && rates_.contains(stack.ItemHash.Value)) {
    for (const std::string& resource : type->Resources)
      if (GameItemHashName(resource) == stack.ItemHash) accepted = true;
  }
  events_->PushEvent(TrySendItemToTradeStorageEvent{accepted});
  return accepted;
}

// Rearranges the pile within itself. Nothing enters from outside, so CanReceive is not asked and
// no storage change is announced.
void ResourcesTraderModule::Swap(WithIdItemHashName traderType, int32_t elementIndexFrom, int32_t elementIndexTo) {
  GameItemStorage& inventory = TypeState(traderType).Inventory;
  StoragesOperations::Swap(inventory, elementIndexFrom, inventory, elementIndexTo, *definitions_);
  events_->PushEvent(ResourcesTraderModuleUpdate{});
}

void ResourcesTraderModule::MoveToStorage(int32_t storageTo, int32_t storageToIndex, WithIdItemHashName traderType,
                                          int32_t elementIndex) {
  // The check looks at the target slot because a swap works both ways: whatever lies there goes
  // into the pile in exchange.
  if (!CanReceive(storageTo, storageToIndex, traderType)) return;
  StoragesOperations::Swap(TypeState(traderType).Inventory, elementIndex, *storages_->GetById(storageTo),
                           storageToIndex, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageTo});
  events_->PushEvent(ResourcesTraderModuleUpdate{});
}

void ResourcesTraderModule::SwapFromStorage(int32_t storageFromIndex, int32_t stackStorage,
                                            WithIdItemHashName traderType, int32_t elementIndex) {
  // Here the checked slot is the source. The stack that comes back from the pile is not checked.
  if (!CanReceive(storageFromIndex, stackStorage, traderType)) return;
  StoragesOperations::Swap(*storages_->GetById(storageFromIndex), stackStorage, TypeState(traderType).Inventory,
                           elementIndex, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageFromIndex});
  events_->PushEvent(ResourcesTraderModuleUpdate{});
}

void ResourcesTraderModule::Separate(const std::string& traderType, int32_t index) {
  TypeState(WithIdItemHashName(traderType)).Inventory.Separate(index);
}

// Sums rate times count over the pile: 20 pieces at rate 5 and 3 at rate 12 give 136. Stacks
// without a rate count for nothing. Both factors are widened to 64 bits before the multiplication.
uint64_t ResourcesTraderModule::GetOfferedValue(const ResourcesTraderTypeState& state) const {
  uint64_t value = 0;
  for (const GameItemsStack& stack : state.Inventory.Stacks) {
    if (stack.IsEmpty()) continue;
    const auto rate = rates_.find(stack.ItemHash.Value);
    if (rate != rates_.end()) value += static_cast<uint64_t>(rate->second) * static_cast<uint64_t>(stack.Count);
  }
  return value;
}

// Reaches 1 when the offer is worth MaxPriceMultiplier times the price, not at the price itself.
// With a multiplier of 2 and a price of 100, an offer of 100 gives 0.5 and one of 300 gives 1.5,
// as the result is not capped.
float ResourcesTraderModule::GetNormalizedPriceProgress(const std::string& traderType,
                                                        const std::string& goodsId) const {
  const ResourcesTraderTypeState& state = GetTraderTypeState(traderType);
  const auto& good = state.Goods.At(WithIdItemHashName(goodsId));
  return static_cast<float>(GetOfferedValue(state)) / (Constants().MaxPriceMultiplier * static_cast<float>(good.Price));
}

// The first obstacle found is the answer, so a good that is sold and also too expensive reports
// AlreadyPurchased. The storage index is ignored, whatever the caller passes.
ResourcesTraderModule::PurchaseResult ResourcesTraderModule::CheckCanPurchase(const std::string& traderType,
                                                                              const std::string& goodsId,
                                                                              int32_t) const {
  const ResourcesTraderTypeState& state = GetTraderTypeState(traderType);
  const auto& good = state.Goods.At(WithIdItemHashName(goodsId));
  if (good.IsPurchased) return PurchaseResult::AlreadyPurchased;
  if (GoodsDef(goodsId).ReputationStageRequired > GetReputationLevel(state.TraderType))
    return PurchaseResult::NotEnoughReputation;
  const uint64_t offered = GetOfferedValue(state);
  if (offered < good.Price) {
    // Tells a far too small offer from a nearly sufficient one. With a multiplier of 0.5 and a
    // price of 100, an offer of 40 is NotEnoughResources, while 50 already is
    // NotEnoughResourcesLittle.
    return Constants().MiddlePriceMultiplier * static_cast<float>(good.Price) > static_cast<float>(offered)
               ? PurchaseResult::NotEnoughResources
               : PurchaseResult::NotEnoughResourcesLittle;
  }
  // The good goes into the player inventory, so that is where the room must be.
  std::optional<std::string_view> item;
  if (!definitions_->TryGetStringFromHash(good.Item.Value, item) || !item)
    throw std::invalid_argument("resources trader good " + goodsId + " gives an item that does not exist");
  // There must be room for the full count; a good is not handed over in part.
  if (storages_->GetItemCountCanBeStoraged(StoragesModule::PlayerInventoryId, std::string(*item)) < good.Count)
    return PurchaseResult::InventoryFull;
  return PurchaseResult::CanPurchase;
}

bool ResourcesTraderModule::ProcessPurchase(const std::string& traderType, const std::string& goodsId,
                                            int32_t goodsNumber, int32_t currentStorageId) {
  // Checked again here, so a caller need not have asked first, and a refusal changes nothing in
  // the state.
  if (CheckCanPurchase(traderType, goodsId, currentStorageId) != PurchaseResult::CanPurchase) return false;
  ResourcesTraderTypeState& state = TypeState(WithIdItemHashName(traderType));
  auto& good = state.Goods.At(WithIdItemHashName(goodsId));
  std::optional<std::string_view> item;
  // The result can go unchecked: CheckCanPurchase has just resolved the same hash and would have
  // thrown otherwise.
  definitions_->TryGetStringFromHash(good.Item.Value, item);
  const std::string itemId(*item);
  // Built before anything changes, so the event reports the reputation level at which the deal was
  // made, not the one it leads to.
  ResourcesTraderDealSuccessEvent deal{TraderOf(state).Id, itemId, goodsNumber, good.Count,
                                       GetReputationLevel(state.TraderType), {}};
  // Stacks of the same item are summed: 20 and 5 are reported as 25. This has to come before the
  // pile is cleared.
  for (const GameItemsStack& stack : state.Inventory.Stacks) {
    if (stack.IsEmpty()) continue;
    std::optional<std::string_view> paid;
    definitions_->TryGetStringFromHash(stack.ItemHash.Value, paid);
    deal.PayResources[std::string(paid.value_or(""))] += stack.Count;
  }
  events_->PushEvent(deal);
  state.AccumulatedReputationPoints += GoodsDef(goodsId).ReputationForGood;
  storages_->Add(StoragesModule::PlayerInventoryId, itemId, good.Count, 0, 1.0f);
  // Blocks a second purchase of this good until UpdateTraderGoods resets the flag.
  good.IsPurchased = true;
  // The whole pile is used up, also beyond the price.
  for (size_t i = 0; i < state.Inventory.Stacks.size(); ++i)
    if (!state.Inventory.Stacks[i].IsEmpty()) state.Inventory.ClearAt(static_cast<int32_t>(i));
  return true;
}

// Stages hold the points each level adds, so they are summed up, and the last index whose sum is
// covered is the level. Stages 0, 100, 200 give the sums 0, 100, 300; 150 points make level 1 and
// 300 points level 2.
int32_t ResourcesTraderModule::GetReputationLevel(WithIdItemHashName traderType) const {
  const ResourcesTraderTypeState& state = TypeState(traderType);
  const ResourcesTraderType* type = definitions_->Get<ResourcesTraderType>(state.TraderType.Value);
  if (type == nullptr) throw std::invalid_argument("resources trader type " + traderType.ToString() + " not exists");
  int64_t sum = 0;
  int32_t level = 0;
  for (size_t i = 0; i < type->ReputationStage.size(); ++i) {
    sum += type->ReputationStage[i];
    if (sum <= static_cast<int64_t>(state.AccumulatedReputationPoints)) level = static_cast<int32_t>(i);
  }
  // The inner max keeps the upper bound from falling below 0, since std::clamp requires ordered
  // bounds.
  return std::clamp(level, 0, std::max(0, type->GetMaxLvl()));
}

// Total points at which the level begins, with its own stage included. Levels above the maximum
// are cut to it, so asking for the one after the last gives the same sum as the last.
float ResourcesTraderModule::PointsNeeded(const ResourcesTraderType& type, int32_t level) const {
  int64_t sum = 0;
  const int32_t last = std::min(level, type.GetMaxLvl());
  for (int32_t i = 0; i <= last && i < static_cast<int32_t>(type.ReputationStage.size()); ++i)
    sum += type.ReputationStage[static_cast<size_t>(i)];
  return static_cast<float>(sum);
}

float ResourcesTraderModule::GetNormalizedProgressToNextReputationLvl(const std::string& traderType) const {
  const ResourcesTraderTypeState& state = GetTraderTypeState(traderType);
  const ResourcesTraderType* type = definitions_->Get<ResourcesTraderType>(state.TraderType.Value);
  if (type == nullptr) throw std::invalid_argument("resources trader type " + traderType + " not exists");
  const int32_t level = GetReputationLevel(state.TraderType);
  const float current = PointsNeeded(*type, level);
  const float next = PointsNeeded(*type, level + 1);
  // At the top level both sums are equal; this reports full progress and avoids dividing by zero.
  if (next == current) return 1.0f;
  // Share of the way from this level's start to the next: with stages 0, 100, 200 and 150 points
  // it is (150 - 100) / (300 - 100) = 0.25.
  return (static_cast<float>(state.AccumulatedReputationPoints) - current) / (next - current);
}

uint32_t ResourcesTraderModule::GetCurrentReputationPoints(const std::string& traderType) const {
  return GetTraderTypeState(traderType).AccumulatedReputationPoints;
}

CAIRN_STATE_TYPE_ENTRY(ResourcesTraderModuleState);

}  // namespace cairn
