#pragma once
// The revival trader: after a death away from the home island it offers everything the player
// carried (inventory, then equipment) back by mail: all at once, free a few times over the game
// and for coins after that, or one random item per rewarded advert. A new death replaces the
// offer; buying everything, setting out from the home island or a definitions change that
// removes the death place clears it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/survival/death_events.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/items/item_properties.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/hashed_ids.h"

namespace cairn {

struct OnDeathRegistrationEvent;

struct RevivalTraderModuleState final : ModuleState<RevivalTraderModuleState> {
  LocationItemHashName DeathPlace;                    // 0: no offer
  List<KeyValuePair<std::string, int32_t>> Items;     // one per lost stack
  bool NeedShowFirstDialogue = false;
  int32_t FreeUsesCount = 0;                          // over the whole game
  int32_t AdsUsesCount = 0;                           // since the last reset
  Nullable<List<float>> InvertedDurabilityList;       // per item, 1 - durability; absent: all full
  Nullable<List<ItemPropertyList>> Properties;        // per item

  CAIRN_RECORD(RevivalTraderModuleState, "CommonModules.RevivalTraderModuleState", Class, (0, DeathPlace),
               (1, Items), (2, NeedShowFirstDialogue), (3, FreeUsesCount), (4, AdsUsesCount),
               (5, InvertedDurabilityList), (6, Properties));
};

class RevivalTraderModuleStateBuilder final : public StateBuilder<RevivalTraderModuleState> {
 protected:
  std::shared_ptr<RevivalTraderModuleState> GetDefaultState() override;
};

class RevivalTraderModule final : public SerializableModuleBase<RevivalTraderModuleState>,
                                  public IDefinitionsChangeHandler,
                                  public IRevivalTraderOffer {
 public:
  static constexpr const char* kMailSource = "RevivalTrader";

  CAIRN_MODULE(RevivalTraderModule, "CommonModules.RevivalTraderModule");
  using CairnStateBuilder = RevivalTraderModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler, IRevivalTraderOffer>;
  using CairnInject =
      di::Inject<std::shared_ptr<RevivalTraderModuleState>, EventManager&, StoragesModule&, LocationsGeneratorModule&,
                 const IDefinitions&, Logger<RevivalTraderModule>, di::LazyDependency<IDeathCorpse>,
                 MailStorageModule&, SharedLogicRandom&, GlobalMapTravelModule&, MoneyModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessShowFirstDialogue), CAIRN_COMMAND(ProcessAdsUse), CAIRN_COMMAND(ProcessUse));

  RevivalTraderModule(std::shared_ptr<RevivalTraderModuleState> state, EventManager& events, StoragesModule& storages,
                      LocationsGeneratorModule& locations, const IDefinitions& definitions,
                      Logger<RevivalTraderModule> logger, di::LazyDependency<IDeathCorpse> death,
                      MailStorageModule& mail, SharedLogicRandom& random, GlobalMapTravelModule& travel,
                      MoneyModule& money);

  // Commands.
  void ProcessShowFirstDialogue();
  // Mails one random item back for a watched advert. Without an advert use left or without an
  // item it warns and changes nothing (the count would grow without end, and no item is no
  // index to draw).
  void ProcessAdsUse();
  // Mails everything back, free while free uses are left, else for GetCoinsUsePrice coins.
  // False with nothing changed when the coins do not cover it, and when there is no offer
  // (nothing would be paid for).
  bool ProcessUse();

  // Direct reads.
  bool NeedShowFirstDialogue() const override { return State().NeedShowFirstDialogue; }
  bool CanTakeAnyItem() const override { return !State().Items.empty(); }
  bool CanFreeUse() const { return State().FreeUsesCount < constants_->FreeUseCount; }
  bool CanAdsUse() const { return State().AdsUsesCount < constants_->MaxAdsUseCount; }
  // The coins for buying everything back; 0 without an offer.
  uint32_t GetCoinsUsePrice() const;
  const List<KeyValuePair<std::string, int32_t>>& GetItems() const { return State().Items; }
  // The stored list (1 - durability per item); null when absent.
  const List<float>* GetDurabilityList() const;

  void HandleDefsChange() override;
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnDeathRegistration(const OnDeathRegistrationEvent& e);
  void OnLeaveLocation(const LocationsGeneratorModule::OnLeaveLocationEvent& e);
  void Reset();
  void Register(const std::string& locationId);
  void MailItem(size_t index);
  float InvertedDurability(size_t index) const;

  EventManager* events_;
  StoragesModule* storages_;
  LocationsGeneratorModule* locations_;
  const IDefinitions* definitions_;
  Logger<RevivalTraderModule> logger_;
  di::LazyDependency<IDeathCorpse> death_;
  MailStorageModule* mail_;
  SharedLogicRandom* random_;
  GlobalMapTravelModule* travel_;
  MoneyModule* money_;
  const RevivalTraderConstants* constants_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(RevivalTraderModuleState);

}  // namespace cairn
