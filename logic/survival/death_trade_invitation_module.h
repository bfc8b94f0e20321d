#pragma once
// The offers made after a death: deaths are counted by reason, and after certain deaths a window
// (a gift of items into the mail, or a shop offer) chosen from the DeathWindow records is
// offered until the client marks it processed.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_provider.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/items_init_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/heard_events.h"

namespace cairn {

enum class DeathReason : int32_t { Unknown = 0, ThirstAndHunger = 1, Mobs = 2 };
CAIRN_ENUM(DeathReason, "CommonModules.DeathReason", Unknown, ThirstAndHunger, Mobs)

enum class DeathWindowType : int32_t { Stash = 0, Shop = 1 };
CAIRN_ENUM(DeathWindowType, "CommonModules.DeathWindowType", Stash, Shop)

class DeathWindow final : public IDefinition, public IWithIconItem {
 public:
  std::string DeathWindowId;
  DeathReason DeathType = DeathReason::Unknown;
  DeathWindowType WindowType = DeathWindowType::Stash;
  Nullable<Dictionary<std::string, int32_t>> GiftToStash;  // item id to count
  ShopType ShopTab = ShopType::None;
  Nullable<List<std::string>> ShopResourceID;  // candidates for the offered shop entry
  std::string Image;
  // Which deaths of the type show it: that count; a multiple of it unless it is 0 or 1; -1 every one.
  int32_t DeathToShow = 0;

  std::string GetIconName() const override { return Image; }

  CAIRN_DEFINITION(DeathWindow, "CommonModules.DeathWindow", (deathWindowId, DeathWindowId), (deathType, DeathType),
                   (windowType, WindowType), (giftToStash, GiftToStash), (shopTab, ShopTab),
                   (shopResourceID, ShopResourceID), (image, Image), (deathToShow, DeathToShow))
};

struct DeathTradeInvitationModuleState final : ModuleState<DeathTradeInvitationModuleState> {
  Dictionary<DeathReason, int32_t> DeathAmounts;
  int32_t LastInvitationDeathCount = 0;  // the total when a window was last processed
  DeathReason LastDeathReason = DeathReason::Unknown;

  CAIRN_RECORD(DeathTradeInvitationModuleState, "CommonModules.DeathTradeInvitationModuleState", Class,
               (0, DeathAmounts), (1, LastInvitationDeathCount), (2, LastDeathReason));
};

class DeathTradeInvitationModule final : public SerializableModuleBase<DeathTradeInvitationModuleState> {
 public:
  // Every reason counted from 0.
  class DeathOfferModuleStateBuilder final : public StateBuilder<DeathTradeInvitationModuleState> {
   protected:
    std::shared_ptr<DeathTradeInvitationModuleState> GetDefaultState() override;
  };

  static constexpr int64_t GiftLifeTime = 2592000;  // 30 days

  CAIRN_MODULE(DeathTradeInvitationModule, "CommonModules.DeathTradeInvitationModule");
  using CairnStateBuilder = DeathOfferModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<DeathTradeInvitationModuleState>, EventManager&,
                                 Logger<DeathTradeInvitationModule>, const IDefinitions&,
                                 di::LazyDependency<IRevivalTraderOffer>, di::IServiceProvider&,
                                 ItemsInitModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TakeGifts), CAIRN_COMMAND(ProcessWindow));

  DeathTradeInvitationModule(std::shared_ptr<DeathTradeInvitationModuleState> state, EventManager& events,
                             Logger<DeathTradeInvitationModule> logger, const IDefinitions& definitions,
                             di::LazyDependency<IRevivalTraderOffer> revivalTrader,
                             di::IServiceProvider& services, ItemsInitModule& itemsInit);

  // Commands.
  // The gifts of the window on offer into the mail, once: the offer ends with them. Any other
  // window pays nothing (logged).
  void TakeGifts(const std::string& windowId);
  // No invitation shows again until the next counted death (the id is not read).
  void ProcessWindow(const std::string& id);

  // Direct reads.
  bool CanShowInvitation() const;
  const DeathWindow* GetAvailableWindow() const { return CanShowInvitation() ? WindowForLastDeath() : nullptr; }
  // The window's first shop entry whose display conditions all hold; "" when none.
  std::string GetShopResource(const std::string& windowId) const;

  // The reason a death's cause key names.
  DeathReason ReasonOf(const std::string& deathCauseKey) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnDeathRegistration(const OnDeathRegistrationEvent& e);
  bool IsProcessingFirstDeath() const;
  int32_t TotalDeaths() const;
  const DeathWindow* WindowForLastDeath() const;
  // Logs an unknown id at error level.
  const DeathWindow* WindowById(const std::string& windowId) const;

  [[maybe_unused]] EventManager* events_;  // given with the others; its handlers subscribe through it at construction
  Logger<DeathTradeInvitationModule> logger_;
  const IDefinitions* definitions_;
  di::LazyDependency<IRevivalTraderOffer> revivalTrader_;
  di::LazyDependency<StatisticModule> statistics_;
  ItemsInitModule* itemsInit_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(DeathTradeInvitationModuleState);

}  // namespace cairn
