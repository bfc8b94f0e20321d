/*
 * Combines a saved flag per banner with the player's level into an in-memory list of banner ids.
 * Level-ups, flag switches and definitions changes all end in the same refresh, which rebuilds
 * that list and announces it. The list holds id hashes and not pointers, so readers look the
 * definitions up afresh.
 */
#include "logic/progression/banners_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "logic/survival/experience_module.h"

namespace cairn {

std::shared_ptr<BannersModuleState> BannersModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<BannersModuleState>();
  for (const BannerDef* banner : AllOrNone<BannerDef>(GetDefinitions()))
    state->BannersState.push_back({WithIdItemHashName(banner->Id), true});
  return state;
}

BannersModule::BannersModule(std::shared_ptr<BannersModuleState> state, const IDefinitions& definitions,
                             ExperienceModule& experience, EventManager& events)
    : SerializableModuleBase(std::move(state)), definitions_(&definitions), experience_(&experience), events_(&events) {
  events.SubscribeTo(BindEventHandler<&BannersModule::CheckBannersRequirements>(this));
}

const BannerDef* BannersModule::Find(WithIdItemHashName id) const {
  const BannerDef* found = nullptr;
  return definitions_->TryGetValue(id.Value, found) ? found : nullptr;
}

// An id whose definition has gone since the last refresh is left out instead of giving a null
// entry.
List<const BannerDef*> BannersModule::GetAvailableBanners() const {
  List<const BannerDef*> banners;
  for (int32_t id : _availableBanners)
    if (const BannerDef* banner = Find(WithIdItemHashName(id))) banners.push_back(banner);
  return banners;
}

// Rebuilds the list from nothing and pushes the event even if the result is the same as before. A
// level equal to the minimum is enough: a banner with minimum 5 is skipped at level 4 and listed
// at 5.
void BannersModule::RefreshAvailableBanners() {
  _availableBanners.clear();
  const int32_t level = experience_->GetLvl();
  for (const BannerFlag& entry : State().BannersState) {
    if (!entry.Value) continue;
    // An entry whose definition is gone (before the definitions change removes it) is skipped.
    const BannerDef* banner = Find(entry.Key);
    if (banner == nullptr || level < banner->CharacterMinLvl) continue;
    _availableBanners.push_back(entry.Key.Value);
  }
  events_->PushEvent(BannersRefreshEvent{});
}

void BannersModule::SetBannerAvailability(const std::string& id, bool isAvailable) {
  const WithIdItemHashName key(id);
  auto& flags = State().BannersState;
  const auto it = std::find_if(flags.begin(), flags.end(), [&](const BannerFlag& e) { return e.Key == key; });
  if (it == flags.end()) return;
  *it = BannerFlag{key, isAvailable};
  // This event is pushed while the list still has its previous content; the refresh event follows
  // the rebuild.
  events_->PushEvent(BannersUpdateEvent{});
  RefreshAvailableBanners();
}

// Kept banners retain their flags. With A off and B on in the state and definitions for A and C,
// the result is A off and C on.
void BannersModule::HandleDefsChange() {
  auto& flags = State().BannersState;
  const auto banners = AllOrNone<BannerDef>(*definitions_);
  for (const BannerDef* banner : banners) {
    const WithIdItemHashName id(banner->Id);
    if (std::none_of(flags.begin(), flags.end(), [&](const BannerFlag& e) { return e.Key == id; }))
      flags.push_back({id, true});
  }
  std::erase_if(flags, [&](const BannerFlag& e) {
    return std::none_of(banners.begin(), banners.end(),
                        [&](const BannerDef* banner) { return WithIdItemHashName(banner->Id) == e.Key; });
  });
  RefreshAvailableBanners();
}

CAIRN_STATE_TYPE_ENTRY(BannersModuleState);

}  // namespace cairn
