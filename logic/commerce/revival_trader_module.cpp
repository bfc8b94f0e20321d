/*
 * Turns a death event into a stored offer and pays it out by mail. Register copies the stacks of
 * two storages into three parallel lists in the state, where one index means the same stack in
 * each, and MailItem reads them by that index. ProcessUse sends every entry and then clears the
 * offer, while ProcessAdsUse sends one and takes its index out of each list. Each registration
 * starts with a Reset, so at most one offer exists at a time.
 */
#include "logic/commerce/revival_trader_module.h"

#include <cmath>
#include <utility>

#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logging/logger.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_interfaces.h"
#include "logic/locations/location_defs.h"
#include "logic/survival/heard_events.h"

namespace cairn {

std::shared_ptr<RevivalTraderModuleState> RevivalTraderModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<RevivalTraderModuleState>();
  // The field's own default is false, so only a state built here starts with the dialogue pending.
  // The two optional lists stay absent until the first Reset creates them.
  state->NeedShowFirstDialogue = true;
  return state;
}

RevivalTraderModule::RevivalTraderModule(std::shared_ptr<RevivalTraderModuleState> state, EventManager& events,
                                         StoragesModule& storages, LocationsGeneratorModule& locations,
                                         const IDefinitions& definitions, Logger<RevivalTraderModule> logger,
                                         di::LazyDependency<IDeathCorpse> death,
                                         MailStorageModule& mail, SharedLogicRandom& random,
                                         GlobalMapTravelModule& travel, MoneyModule& money)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      storages_(&storages),
      locations_(&locations),
      definitions_(&definitions),
      logger_(std::move(logger)),
      death_(std::move(death)),
      mail_(&mail),
      random_(&random),
      travel_(&travel),
      money_(&money),
      constants_(&SingleOrDefault<RevivalTraderConstants>(definitions)) {
  events.SubscribeTo(BindEventHandler<&RevivalTraderModule::OnDeathRegistration>(this));
  events.SubscribeTo(BindEventHandler<&RevivalTraderModule::OnLeaveLocation>(this));
}

// Reset leaves this flag alone, so the dialogue stays dismissed through later deaths.
void RevivalTraderModule::ProcessShowFirstDialogue() { State().NeedShowFirstDialogue = false; }

// FreeUsesCount is not cleared: this runs at each registered death, and clearing it would hand out
// the free uses again. AdsUsesCount is cleared, so a new offer starts with its full number of
// advert uses.
void RevivalTraderModule::Reset() {
  RevivalTraderModuleState& s = State();
  s.DeathPlace = LocationItemHashName();
  s.Items.clear();
  s.AdsUsesCount = 0;
  // The lists become present but empty, not absent, because Register pushes into them without a
  // check.
  s.InvertedDurabilityList.emplace();
  s.Properties.emplace();
}

void RevivalTraderModule::OnDeathRegistration(const OnDeathRegistrationEvent& e) { Register(e.LocationID); }

void RevivalTraderModule::Register(const std::string& locationId) {
  // Clearing comes before the checks, so a death refused below, at home for example, still drops
  // the offer of an earlier death.
  Reset();
  const Location* location = nullptr;
  if (!definitions_->TryGetValue(locationId, location)) {
    LogInformation(logger_.Get(), "can not register revival trader cause " + locationId + " does not exists");
    return;
  }
  if (location->LocationType == LocationType::HomeLocation) {
    LogInformation(logger_.Get(), "can not register revival trader cause death on home location");
    return;
  }
  if (storages_->IsStorageEmpty(StoragesModule::PlayerInventoryId) &&
      storages_->IsStorageEmpty(StoragesModule::EquipmentId)) {
    LogInformation(logger_.Get(), "can not register revival trader cause no item in inventory or equip");
    return;
  }
  RevivalTraderModuleState& s = State();
  s.DeathPlace = LocationItemHashName::From(*location);
  // Each kept stack adds one entry to all three lists, after both skips. A push placed before a
  // skip would shift the indexes and pair later items with another stack's durability.
  for (int32_t storageId : {StoragesModule::PlayerInventoryId, StoragesModule::EquipmentId}) {
    for (const GameItemsStack& stack : storages_->GetAllElements(storageId)) {
      if (stack.IsEmpty()) continue;
      const std::optional<std::string_view> id = stack.ItemId();
      if (!id) continue;  // an item the definitions no longer know cannot be mailed back
      s.Items.push_back({std::string(*id), stack.Count});
      s.Properties->push_back(stack.ItemProperties);
      s.InvertedDurabilityList->push_back(1.0f - stack.DurabilityNormalized());
    }
  }
}

void RevivalTraderModule::OnLeaveLocation(const LocationsGeneratorModule::OnLeaveLocationEvent& e) {
  if (e.Location != nullptr && e.Location->IsHomeLocation()) Reset();
}

void RevivalTraderModule::HandleDefsChange() {
  const Location* location = nullptr;
  // Value 0 means no death place and is tested first, so no lookup is made for it. Only the place
  // is checked here; items whose definition is gone stay in the offer.
  if (State().DeathPlace.Value != 0 && !definitions_->TryGetValue(State().DeathPlace.Value, location)) Reset();
}

// An absent or too short list reads as 0, which MailItem turns into full durability. A stack lost
// at durability 0.75 is stored as 0.25 and mailed as 0.75 again.
float RevivalTraderModule::InvertedDurability(size_t index) const {
  const auto& list = State().InvertedDurabilityList;
  return list && index < list->size() ? (*list)[index] : 0.0f;
}

// Only sends; the entry stays in the state, and each caller removes it afterwards. ProcessUse
// needs this to walk the list by index. The index must be below the size of Items, since only the
// two optional lists are bounds checked.
void RevivalTraderModule::MailItem(size_t index) {
  const RevivalTraderModuleState& s = State();
  const auto& [itemId, count] = s.Items[index];
  const ItemPropertyList properties =
      s.Properties && index < s.Properties->size() ? (*s.Properties)[index] : ItemPropertyList();
  const GameItemDef* item = nullptr;
  definitions_->TryGetValue(itemId, item);
  // A null item makes the cast null as well, so an id without a definition takes the second
  // branch.
  if (dynamic_cast<const IDurabityble*>(item) != nullptr) {
    mail_->AddItemWithDurability(itemId, kMailSource, constants_->ItemLifeTimeInMail, false,
                                 1.0f - InvertedDurability(index), properties);
  } else {
    mail_->AddItemWithProperties({itemId, count}, kMailSource, false, properties, constants_->ItemLifeTimeInMail,
                                 false, false);
  }
}

// Example: a round trip of 100 energy with a pool of 100 gives 1, gear score 30 with a pool of 20
// gives 1.5, a place that does not reset gives 1, 20 items with a pool of 20 give 1, and 5 bag
// slots with a pool of 10 give 0.5. With MinPrice 40 that is (1 * 1.5 * 1 * 1 + 0.5) * 40 = 80
// coins, before the clamp.
uint32_t RevivalTraderModule::GetCoinsUsePrice() const {
  const RevivalTraderModuleState& s = State();
  const Location* place = nullptr;
  if (s.Items.empty() || !definitions_->TryGetValue(s.DeathPlace.Value, place)) return 0;
  const RevivalTraderConstants& c = *constants_;
  const uint32_t travelTime = travel_->GetOverridenTravelTime(locations_->GetHomeLocationDef().Id, place->Id);
  const uint32_t roundTrip = travel_->GetEnergyPriceFromTime(travelTime) * 2u;
  const float energy = static_cast<float>(roundTrip) / c.EnergyPool;
  // The floor of 1 keeps a place with a low gear score from making the price cheaper.
  const float gearScore = std::max(1.0f, static_cast<float>(place->RecommendedGearScore) / c.GearScorePool);
  const float dropLoot = place->ResetOnLeave ? c.DropLootValue : 1.0f;
  const float slots = static_cast<float>(s.Items.size()) / c.SlotsPool;
  int32_t bagSlots = 0;
  for (const auto& [itemId, count] : s.Items) {
    const BagDef* bag = nullptr;
    if (definitions_->TryGetValue(itemId, bag)) bagSlots += bag->Capacity;
  }
  const float bags = static_cast<float>(bagSlots) / c.BagSlotsPool;
  const float raw = std::ceil((energy * gearScore * dropLoot * slots + bags) * static_cast<float>(c.MinPrice));
  // A price beyond the integer range (a pool of 0 in the document) takes the bound it passes.
  int64_t price = std::isnan(raw) ? c.MinPrice : raw >= 2147483647.0f ? INT32_MAX : static_cast<int64_t>(raw);
  if (price < c.MinPrice) price = c.MinPrice;
  else if (price > c.MaxPrice) price = c.MaxPrice;
  // Negative bounds in the definitions could leave the price below 0, and the cast alone would
  // turn -1 into 4294967295.
  return price < 0 ? 0u : static_cast<uint32_t>(price);
}

// The pointer leads into the state, and Reset or an advert use changes the list behind it, so
// callers should read it at once and not keep it.
const List<float>* RevivalTraderModule::GetDurabilityList() const {
  return State().InvertedDurabilityList ? &*State().InvertedDurabilityList : nullptr;
}

bool RevivalTraderModule::ProcessUse() {
  if (!CanTakeAnyItem()) {
    LogWarning(logger_.Get(), "revival trader use without lost items");
    return false;
  }
  // Payment is settled before anything is mailed, so a refused SpendMoney leaves the offer whole.
  // A free use never reaches the money module.
  if (CanFreeUse()) {
    ++State().FreeUsesCount;
  } else if (!money_->SpendMoney(GetCoinsUsePrice())) {
    return false;
  }
  for (size_t i = 0; i < State().Items.size(); ++i) MailItem(i);
  if (IDeathCorpse* death = death_.Value()) death->UnregisterDeadPlayer();
  events_->PushEvent(OnProcessRevivalTraderInteraction{});
  // Must stay after the loop, which reads the lists cleared here.
  Reset();
  return true;
}

void RevivalTraderModule::ProcessAdsUse() {
  if (!CanAdsUse() || !CanTakeAnyItem()) {
    LogWarning(logger_.Get(), "revival trader advert use without an advert use or a lost item left");
    return;
  }
  RevivalTraderModuleState& s = State();
  ++s.AdsUsesCount;
  const int32_t index = random_->Next(0, static_cast<int32_t>(s.Items.size()));
  MailItem(static_cast<size_t>(index));
  // Copied, because the erase below removes the entry while the corpse still has to be told which
  // item went.
  const KeyValuePair<std::string, int32_t> taken = s.Items[static_cast<size_t>(index)];
  s.Items.erase(s.Items.begin() + index);
  // The optional lists lose the same index as Items. With items A, B, C and index 1 drawn, C moves
  // to index 1, and its durability and properties must move with it.
  if (s.InvertedDurabilityList && static_cast<size_t>(index) < s.InvertedDurabilityList->size())
    s.InvertedDurabilityList->erase(s.InvertedDurabilityList->begin() + index);
  if (s.Properties && static_cast<size_t>(index) < s.Properties->size())
    s.Properties->erase(s.Properties->begin() + index);
  if (IDeathCorpse* death = death_.Value()) death->TryRemoveItem({taken.Key, taken.Value});
  events_->PushEvent(OnProcessRevivalTraderInteraction{});
}

CAIRN_STATE_TYPE_ENTRY(RevivalTraderModuleState);

}  // namespace cairn
