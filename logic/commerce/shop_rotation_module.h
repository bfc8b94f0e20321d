#pragma once
// Rotating shop entries: a rotation pool lists several entries of which one is on sale at a
// time; after the pool's swap time the shop screen's UpdateRotations swaps it for another entry
// of the pool, drawn at random (one draw of the logic random per swap). Entries of no pool are
// always shown.

#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/shop_defs.h"

namespace cairn {

// One rotation slot.
struct ShopRotationElement {
  std::string RotationId;  // the pool
  std::string ItemId;      // the entry on sale
  SharedLogicTimeStamp LifeTime;  // after this moment the entry is swapped

  CAIRN_RECORD(ShopRotationElement, "CommonModules.ShopRotationElement", Class, (0, RotationId), (1, ItemId),
               (2, LifeTime));
};
using IReadOnlyShopRotationElement = ShopRotationElement;

struct ShopRotationElements final : ModuleState<ShopRotationElements> {
  List<ShopRotationElement> RotationElements;
  CAIRN_RECORD(ShopRotationElements, "CommonModules.ShopRotationElements", Class, (0, RotationElements));
};

// A new game: one slot per pool, each with a fresh draw.
class ShopRotationElementsBuilder final : public StateBuilder<ShopRotationElements> {
 public:
  using CairnInject = di::Inject<const IDefinitions&, SharedLogicRandom&, SharedLogicTime&>;
  ShopRotationElementsBuilder(const IDefinitions& definitions, SharedLogicRandom& random, SharedLogicTime& time)
      : definitions_(&definitions), random_(&random), time_(&time) {}

 protected:
  std::shared_ptr<ShopRotationElements> GetDefaultState() override;

 private:
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  SharedLogicTime* time_;
};

class ShopRotationModule final : public SerializableModuleBase<ShopRotationElements>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(ShopRotationModule, "CommonModules.ShopRotationModule");
  using CairnStateBuilder = ShopRotationElementsBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<ShopRotationElements>, const IDefinitions&, SharedLogicRandom&,
                                 SharedLogicTime&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(UpdateRotations));

  ShopRotationModule(std::shared_ptr<ShopRotationElements> state, const IDefinitions& definitions,
                     SharedLogicRandom& random, SharedLogicTime& time);

  // Swaps, once each, the slots whose life time is strictly before now. A slot whose entry is in
  // no pool any more, or whose pool leaves no other entry, keeps its entry and waits another
  // swap time of its own pool.
  void UpdateRotations();
  // The entry is on sale in a slot, or belongs to no pool.
  bool CanShowItem(const std::string& id) const;

  void HandleDefsChange() override;

  // A new slot for the pool (a pool without entries gets an empty one).
  static ShopRotationElement NewSlot(const ShopResourcesRotationPool& pool, SharedLogicRandom& random, int64_t now);

 private:
  const ShopResourcesRotationPool* FirstPoolWith(const std::string& id) const;

  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  SharedLogicTime* time_;
  std::vector<const ShopResourcesRotationPool*> pools_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(ShopRotationElements);

}  // namespace cairn
