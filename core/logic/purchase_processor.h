#pragma once
// A bought product enters the game state beside the numbered commands, but deterministically
// like one: the grant runs under the logic clock locked at the purchase time and the random
// generator reseeded from it, and a successful grant is announced with PurchaseProcessComplete,
// on which the modules hash is recomputed.
//
// A purchase is refused on a failed core, and while a command or another purchase runs (it
// would move the clock and reseed the generator in the middle of them); a command issued during
// a grant is refused by the command processor in turn. An exception during a grant marks the
// core failed, as an exception inside a command does: the grant may have changed the state
// halfway.

#include <cstdint>
#include <string>

#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_collection_extensions.h"
#include "core/logic/command_processor.h"
#include "core/logic/purchase_module.h"
#include "core/logic/typed_logger.h"
#include "core/random/shared_logic_random.h"
#include "core/time/shared_logic_time.h"

namespace cairn {

class EventManager;

class IPurchaseProcessor {
 public:
  virtual ~IPurchaseProcessor() = default;
  // iapId: the store product id; time: the purchase moment in ms since 1970 UTC, used as logic
  // time and random seed. True when the product was applied.
  virtual bool ProcessPurchase(const std::string& iapId, int64_t time) = 0;
};

class PurchaseProcessor final : public IPurchaseProcessor {
 public:
  static constexpr std::string_view CairnTypeName = "SharedLogic.Purchasing.PurchaseProcessor";
  using CairnInterfaces = di::Interfaces<IPurchaseProcessor>;
  using CairnInject = di::Inject<Logger<PurchaseProcessor>, SharedLogicTime&, SharedLogicRandom&, EventManager&,
                                 IPurchaseModule*, di::LazyDependency<CommandProcessor>>;

  PurchaseProcessor(Logger<PurchaseProcessor> logger, SharedLogicTime& time, SharedLogicRandom& random,
                    EventManager& eventManager, IPurchaseModule* purchaseModule,
                    di::LazyDependency<CommandProcessor> commandProcessor);

  bool ProcessPurchase(const std::string& iapId, int64_t time) override;

 private:
  SharedLogicTime* _time;
  SharedLogicRandom* _random;
  EventManager* _eventManager;
  Logger<PurchaseProcessor> _logger;
  IPurchaseModule* _purchaseModule;
  di::LazyDependency<CommandProcessor> _commandProcessor;
};

}  // namespace cairn
