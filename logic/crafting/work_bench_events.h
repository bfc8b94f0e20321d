#pragma once
// The events of the work benches, declared apart from the module so that the modules that hear
// them (the recipe categories gain parsing experience from a finished craft) need not include
// it. WorkBenchesModule names each under its own scope (WorkBenchesModule::CraftCompleteEvent).

#include <cstdint>
#include <string>

#include "core/defs/item_defs.h"
#include "core/events/event.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/crafting/crafting_defs.h"

namespace cairn::work_bench_events {

struct CraftStartEvent {
  std::string FactoryId;  // the bench id in decimal
  const RecipeDef* Recipe = nullptr;
  std::string FactoryName;  // the factory definition id
  int32_t Factory = 0;      // the bench id
  CAIRN_EVENT(CraftStartEvent, "CommonModules", WorkBenchesModule);
};

struct CraftCompleteEvent {
  std::string FactoryId;  // the factory definition id
  const RecipeDef* Recipe = nullptr;
  int32_t Factory = 0;  // the bench id
  SharedLogicTimeStamp CompleteCraftTime;
  int32_t ParsingItemDurability = 1;  // of the parsed stack; 1 for other recipes
  const GameItemDef* ParsingItem = nullptr;  // null for other recipes
  CAIRN_EVENT(CraftCompleteEvent, "CommonModules", WorkBenchesModule);
};

struct TakeCraftResultEvent {
  int32_t FactoryId = 0;  // the bench id
  CAIRN_EVENT(TakeCraftResultEvent, "CommonModules", WorkBenchesModule);
};

struct SwapInWorkbenchEvent {
  int32_t FactoryId = 0;  // the bench id
  CAIRN_EVENT(SwapInWorkbenchEvent, "CommonModules", WorkBenchesModule);
};

struct SpeedUpCraftEvent {
  const RecipeDef* Recipe = nullptr;
  std::string FactoryId;  // the factory definition id
  int32_t Price = 0;
  bool IsSuccess = false;
  CAIRN_EVENT(SpeedUpCraftEvent, "CommonModules", WorkBenchesModule);
};

}  // namespace cairn::work_bench_events
