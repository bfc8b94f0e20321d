/*
 * Turns the first PurchaseEvent into the right to one gift and pays it out by mail. OnPurchase
 * sets the saved CanGetReward flag, which stays set; ClaimReward sets RewardClaimed, and the gift
 * is available only between the two. The splash screen check reads the same flags.
 */
#include "logic/commerce/first_purchase_reward_module.h"

#include <utility>

#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logging/logger.h"
#include "logic/commerce/purchase_module.h"

namespace cairn {

FirstPurchaseRewardModule::FirstPurchaseRewardModule(
    std::shared_ptr<FirstPurchaseRewardModuleState> state, EventManager& events,
    Logger<FirstPurchaseRewardModule> logger, const IDefinitions& definitions, ItemsInitModule& items,
    di::LazyDependency<IExperienceModule> experience,
    di::LazyDependency<BannersModule> banners)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      logger_(std::move(logger)),
      definition_(&SingleOrDefault<FirstPurchaseRewardDefinition>(definitions)),
      items_(&items),
      experience_(std::move(experience)),
      banners_(std::move(banners)) {
  // Once either flag is saved, a purchase can change nothing, so no handler is bound.
  if (!State().RewardClaimed && !State().CanGetReward)
    events.SubscribeTo(BindEventHandler<&FirstPurchaseRewardModule::OnPurchase>(this));
}

void FirstPurchaseRewardModule::OnPurchase(const PurchaseEvent&) {
  // The subscription outlives the first purchase of a session, so later ones still arrive and stop
  // here.
  if (State().CanGetReward || State().RewardClaimed) return;
  State().CanGetReward = true;
  events_->PushEvent(FirstPurchaseRewardNowCanGetEvent{});
}

bool FirstPurchaseRewardModule::CanShowUiSplashScreen() const {
  const IExperienceModule* experience = experience_.Value();
  const int32_t level = experience == nullptr ? 1 : experience->GetLvl();
  // With ShowOnLoginCounter 3, counts 0, 1 and 2 pass and 3 does not. Without an experience module
  // the level counts as 1.
  if (level >= definition_->CharacterMinLvl && !State().RewardClaimed &&
      State().CountOnStartShowed < definition_->ShowOnLoginCounter)
    return true;
  // An unclaimed gift is shown whatever the level or count.
  return CanGetReward();
}

void FirstPurchaseRewardModule::ClaimReward() {
  if (!CanGetReward()) {
    LogWarning(logger_.Get(), "Try get reward for first purchase when can't get it");
    return;
  }
  for (const auto& reward : definition_->Rewards)
    items_->InitItemToMail({reward.Key, reward.Value}, kMailSource, false, kMailLifeTime, false);
  // From here CanGetReward() is false, so a repeated claim ends at the warning above.
  State().RewardClaimed = true;
  if (BannersModule* banners = banners_.Value()) banners->SetBannerAvailability(definition_->BannerId, false);
}

CAIRN_STATE_TYPE_ENTRY(FirstPurchaseRewardModuleState);

}  // namespace cairn
