#pragma once
// The first-purchase gift: the first real-money purchase of the game unlocks a one-time gift that
// the player claims into the mail. Until then a splash screen at session start (a limited number
// of times, from a minimum level) and a banner advertise it.

#include <cstdint>
#include <memory>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "logic/progression/banners_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/items/items_init_module.h"
#include "logic/survival/experience_access.h"

namespace cairn {

struct PurchaseEvent;

struct FirstPurchaseRewardModuleState final : ModuleState<FirstPurchaseRewardModuleState> {
  bool CanGetReward = false;  // a purchase happened
  bool RewardClaimed = false;
  int32_t CountOnStartShowed = 0;
  CAIRN_RECORD(FirstPurchaseRewardModuleState, "CommonModules.FirstPurchaseRewardModuleState", Class,
               (0, CanGetReward), (1, RewardClaimed), (2, CountOnStartShowed));
};

class FirstPurchaseRewardModule final : public SerializableModuleBase<FirstPurchaseRewardModuleState> {
 public:
  static constexpr const char* kMailSource = "FirstPurchase";
  static constexpr int64_t kMailLifeTime = 2'592'000;  // 30 days in seconds

  CAIRN_MODULE(FirstPurchaseRewardModule, "CommonModules.FirstPurchaseRewardModule");
  using CairnInject = di::Inject<std::shared_ptr<FirstPurchaseRewardModuleState>, EventManager&,
                                 Logger<FirstPurchaseRewardModule>, const IDefinitions&, ItemsInitModule&,
                                 di::LazyDependency<IExperienceModule>,
                                 di::LazyDependency<BannersModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessShowOnStart), CAIRN_COMMAND(ClaimReward));

  FirstPurchaseRewardModule(std::shared_ptr<FirstPurchaseRewardModuleState> state, EventManager& events,
                            Logger<FirstPurchaseRewardModule> logger, const IDefinitions& definitions,
                            ItemsInitModule& items, di::LazyDependency<IExperienceModule> experience,
                            di::LazyDependency<BannersModule> banners);

  // Commands.
  void ProcessShowOnStart() { ++State().CountOnStartShowed; }
  // Mails the gift once a purchase made it available; a warning and nothing else otherwise.
  void ClaimReward();

  // Direct reads.
  bool RewardClaimed() const { return State().RewardClaimed; }
  bool CanGetReward() const { return State().CanGetReward && !State().RewardClaimed; }
  bool CanShowUiSplashScreen() const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  // Only the first purchase of the game counts.
  void OnPurchase(const PurchaseEvent& e);

  EventManager* events_;
  Logger<FirstPurchaseRewardModule> logger_;
  const FirstPurchaseRewardDefinition* definition_;
  ItemsInitModule* items_;
  di::LazyDependency<IExperienceModule> experience_;
  di::LazyDependency<BannersModule> banners_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(FirstPurchaseRewardModuleState);

}  // namespace cairn
