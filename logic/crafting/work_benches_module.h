#pragma once
// Work benches: every built factory (a furniture of the home base or a factory object on an
// island) is a bench with two ingredient slots, a fuel slot and its result slots. A bench
// recognises the recipe its ingredients form, crafts it for the recipe's duration and starts
// over while the ingredients, the room for results and, on an oven, the fuel last.
//
// A bench stores only time stamps. Whenever it is updated it catches up with every craft that
// finished since, in order, each stamped with its own completion time; so a player who returns
// after hours gets exactly the crafts and the fuel that fit, and a replay gets the same random
// parsing results. A craft whose ingredients are taken away or whose result no longer fits is
// cancelled and its progress lost; on a parsing table, results lying only in locked result
// slots are destroyed when the next parsing needs the room.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/building/building_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/items/game_item_storage.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/game_constants_def.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class ItemsInitModule;
class MoneyModule;
class RecipeCategoriesModule;
class RecipesModule;
class StoragesModule;

// The saved record of one bench.
struct WorkBenchState {
  WithIdItemHashName FactoryName;  // the factory definition
  GameItemStorage Inventory;       // ingredient one, ingredient two, fuel
  WithIdItemHashName RecipeInProcess;  // 0: none
  GameItemStorage CraftResult;     // 1 slot, 4 on a parsing table
  int64_t StartTime = 0;           // start of the craft or of its resumed part
  int64_t TimeToEnd = 0;           // running: ends at StartTime + TimeToEnd; stopped: still to go
  bool IsStopped = false;          // paused for lack of fuel
  int64_t StartFuelTime = 0;       // the burning unit was lit
  int64_t EndFuelTime = 0;         // the fuel burnt so far runs out

  void ClearProcessData() {
    IsStopped = false;
    RecipeInProcess = WithIdItemHashName();
  }
  static WorkBenchState NewFromWorkBenchName(const std::string& workBenchName, const IDefinitions& defs);

  CAIRN_RECORD(WorkBenchState, "CommonModules.WorkBenchState", Class, (0, FactoryName), (1, Inventory),
               (2, RecipeInProcess), (3, CraftResult), (4, StartTime), (5, TimeToEnd), (6, IsStopped),
               (7, StartFuelTime), (8, EndFuelTime));
};

struct WorkBenchesModuleState final : ModuleState<WorkBenchesModuleState> {
  Dictionary<int32_t, WorkBenchState> BenchStates;  // bench id to its state
  int32_t LastFactoryUsedId = 0;
  SharedLogicTimeStamp LastUsingSpeedUpByAdsTime;
  int32_t SpeedUpByAdClicksCount = 0;
  CAIRN_RECORD(WorkBenchesModuleState, "CommonModules.WorkBenchesModuleState", Class, (0, BenchStates),
               (1, LastFactoryUsedId), (2, LastUsingSpeedUpByAdsTime), (3, SpeedUpByAdClicksCount));
};

enum class CanGetCraftResult : int32_t { Can = 1, CanPartial = 2, NotEnoughSpace = 4, NoOneToGet = 8 };
enum class CheckCraftIngredientsResult : int32_t {
  NeedChangeIngredient = 0,
  NeedTakeResources = 1,
  NeedAddIngredient = 2,
  IngredientSlotEmpty = 3,
  RecipeInProcess = 4
};

class WorkBenchesModule;

// The live object of one bench: its production and its reads. The const members are the
// read-only view that screens get.
class WorkBenchStateWrapper {
 public:
  WorkBenchStateWrapper(int32_t factoryId, WorkBenchesModule& module) : _factoryId(factoryId), module_(&module) {}

  // Reads.
  bool WorkBenchNeedFuel() const;
  int32_t FactoryId() const { return _factoryId; }
  const FactoryDef* Def() const;
  const GameItemStorage& Items() const { return S().Inventory; }
  float NormalizedTimeToEnd() const;
  // 0 before any fuel was lit.
  float NormalizedFuelTime() const;
  const cairn::RecipeDef* RecipeDef() const;
  WithIdItemHashName RecipeInProcess() const { return S().RecipeInProcess; }
  int64_t TimeToEnd() const;
  int32_t ResourcesCompleted() const { return S().CraftResult.GetAt(0).Count; }
  const GameItemStorage& Results() const { return S().CraftResult; }
  cairn::CanGetCraftResult CanGetCraftResult() const { return CanGetCraftResult(0); }
  cairn::CanGetCraftResult CanGetCraftResult(int32_t storageId) const;
  bool CanReceive(const GameItemDef* senderItem, int32_t stackIndex) const;
  WithIdItemHashName FactoryName() const { return S().FactoryName; }
  int32_t GetMaxIngredientsCount() const;
  bool IsRecipeInProgress() const;
  const GameItemStorage& Inventory() const { return S().Inventory; }
  const cairn::RecipeDef* GetRecipeFromItemsAndWorkBench() const;
  bool IsResultSlotLocked(int32_t resultSlotIndex) const;
  float GetDropToResultSlotProbability(WithIdItemHashName recipeId, int32_t resultSlotIndex) const;
  bool IsParsingFactory() const;
  CheckCraftIngredientsResult CheckCraftIngredients() const;
  bool NeedUpdateState() const;
  int64_t GetTimeToEnd() const;
  const FuelDef* GetFuelInInventory() const;
  int64_t GetRemainingFuelTime(int64_t currentTime) const;
  int64_t GetRemainingFuelTime() const;
  bool NeedFuelToContinue(bool isSpeedUp) const;

  // Production, inside the module's commands.
  void UpdateState(bool isSpeedUp);
  void CheckFuel();
  bool TryGetCraftResult(int32_t storageId, int32_t storageStackIndex, int32_t craftResultIndex);
  bool TryGetCraftResult(int32_t storageId, int32_t craftResultIndex);
  void ChangeFactoryName(WithIdItemHashName factoryName) { S().FactoryName = factoryName; }

  // Speed-ups.
  void CompleteSpeedUp(const cairn::RecipeDef& recipe);
  void CompleteSpeedUpWithFuelConsumption(const cairn::RecipeDef& recipe);
  void ProcessSpendWorkbenchFuel(uint32_t count);
  void ProcessAddFuel(const FuelDef* fuelItem, uint32_t count);
  void RemoveFuel();
  void SkipCraftTime(int64_t timeToSkip);
  void SkipCraftTime(float timeToSkip) { SkipCraftTime(static_cast<int64_t>(timeToSkip)); }
  void SkipTimeByAds(const cairn::RecipeDef& recipeDef, float timeToSkip, float factoriesAdvCoeff);

  WorkBenchState& S();
  const WorkBenchState& S() const;
  // The id of the bench's factory definition; empty when it names none.
  std::string FactoryDefId() const;

 private:
  struct Detection {
    const cairn::RecipeDef* Recipe = nullptr;
    bool canPutCraftResult = false;
    bool canClearCraftResultsToStartRecipe = false;
    bool correctIngredientId = false;
  };
  Detection GetRecipeFromItemsAndWorkBenchInternal() const;
  bool CanPutCraftResult(bool& canClearResults, const cairn::RecipeDef& rec) const;
  bool ProceedOnFuelEnd();
  bool TryStartFuel(bool isContinuation);
  void GetRecipeResult(const cairn::RecipeDef& recipe, int64_t completeCraftTimeStamp);
  bool AfterTake(const std::string& takenItem);
  int64_t Now() const;

  int32_t _factoryId;
  WorkBenchesModule* module_;
  bool _recursiveLock = false;
};

class WorkBenchesModule final : public SerializableModuleBase<WorkBenchesModuleState>, public ITickable {
 public:
  static constexpr int32_t RegularInventoryCapacity = 3;
  static constexpr int32_t ParsingInventoryCapacity = 3;
  static constexpr int32_t RegularCraftResultCapacity = 1;
  static constexpr int32_t ParsingCraftResultCapacity = 4;
  static constexpr std::string_view ParsingTableFactoryType = FactoryDef::ParsingTableFactoryType;
  static constexpr int32_t IngredientOne = 0;
  static constexpr int32_t IngredientSecond = 1;
  static constexpr int32_t Fuel = 2;
  static constexpr int32_t FuelIndex = Fuel;
  static constexpr int64_t DayMilliseconds = 86'400'000;

  using CraftStartEvent = work_bench_events::CraftStartEvent;
  using CraftCompleteEvent = work_bench_events::CraftCompleteEvent;
  using TakeCraftResultEvent = work_bench_events::TakeCraftResultEvent;
  using SwapInWorkbenchEvent = work_bench_events::SwapInWorkbenchEvent;
  using SpeedUpCraftEvent = work_bench_events::SpeedUpCraftEvent;

  struct SpeedUpData {
    uint32_t SpendDefaultFuelCount = 0;
    uint32_t SpendFuelFromWorkbenchCount = 0;
    uint32_t SpeedUpPrice = 0;
    uint32_t FuelPrice = 0;
    uint32_t FullSpeedUpCost() const { return SpeedUpPrice + FuelPrice; }
  };

  CAIRN_MODULE(WorkBenchesModule, "CommonModules.WorkBenchesModule");
  using CairnInterfaces = di::Interfaces<ITickable>;
  using CairnInject = di::Inject<std::shared_ptr<WorkBenchesModuleState>, const IDefinitions&, StoragesModule&,
                                 RecipesModule&, RecipeCategoriesModule&, MoneyModule&, SharedLogicTime&,
                                 SharedLogicRandom&, EventManager&, Logger<WorkBenchesModule>,
                                 di::LazyDependency<IExperienceGain>, ItemsInitModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TakeCraftResultToStorageStack), CAIRN_COMMAND(RegisterWorkBench),
                 CAIRN_COMMAND(TakeCraftResult), CAIRN_COMMAND(SwapInWorkbench), CAIRN_COMMAND(SpeedUpByCoins),
                 CAIRN_COMMAND(SwapFromStorage), CAIRN_COMMAND(GetFabriqueId), CAIRN_COMMAND(SwapToStorage),
                 CAIRN_COMMAND(SpeedUpByAds));

  WorkBenchesModule(std::shared_ptr<WorkBenchesModuleState> state, const IDefinitions& definitions,
                    StoragesModule& storages, RecipesModule& recipes, RecipeCategoriesModule& categories,
                    MoneyModule& money, SharedLogicTime& time, SharedLogicRandom& random, EventManager& events,
                    Logger<WorkBenchesModule> logger,
                    di::LazyDependency<IExperienceGain> experience, ItemsInitModule& itemsInit);

  // Commands. The bench ids of swaps and speed-ups must name a bench (KeyNotFoundError else).
  bool TakeCraftResultToStorageStack(int32_t factoryId, int32_t storageId, int32_t storageStackIndex,
                                     int32_t craftResultIndex);
  // A bench of the factory; throws std::invalid_argument for an id that names no factory.
  int32_t RegisterWorkBench(const std::string& workBenchName);
  bool TakeCraftResult(int32_t factoryId, int32_t storageId, int32_t craftResultIndex);
  void SwapInWorkbench(int32_t workBenchIndex, int32_t stackWorkBenchFrom, int32_t stackWorkBenchTo);
  void SpeedUpByCoins(int32_t factoryId);
  void SwapFromStorage(int32_t storageFromIndex, int32_t stackStorage, int32_t workBenchIndex, int32_t stackWorkBench);
  // The first bench of the factory, -1 when none; changes nothing.
  int32_t GetFabriqueId(const std::string& id);
  void SwapToStorage(int32_t storageToIndex, int32_t stackStorage, int32_t workBenchIndex, int32_t stackWorkBench);
  // Refused (an unsuccessful speed-up event) once the day's adverts are used up.
  void SpeedUpByAds(int32_t factoryId);

  // For the building logic, inside its commands.
  void RemoveWorkBench(int32_t asFactoryFabriqueID);
  bool ChangeFactoryName(int32_t workBenchID, const std::string& factoryName);
  void AddToStorage(int32_t workBenchIndex, int32_t stackWorkBench, const std::string& itemId, uint8_t count);
  void AddToResult(int32_t workBenchIndex, const std::string& itemId, int32_t count);

  // Direct reads.
  const WorkBenchStateWrapper* GetInfo(int32_t workBenchID) const;
  List<std::string> GetFactoryGrades(const std::string& factoryId) const;
  bool CanReceive(int32_t workBenchIndex, int32_t stackWorkBench, const GameItemDef* itemDef) const;
  bool CheckCanSwap(int32_t storageFromIndex, int32_t stackStorage, int32_t workBenchIndex,
                    int32_t stackWorkBench) const;
  // Whether the bench has no result to take (island factory objects count as collected then).
  bool HasNothingToGet(int32_t id) const;
  static uint32_t GetSpeedUpPrice(double seconds, float craftSpeedUpModifier);
  uint32_t GetSpeedUpPrice(int32_t factoryId) const;
  bool CanSpeedUp(int32_t factoryId, const RecipeDef*& recipe, int64_t& timeToEnd) const;
  bool CanSpeedUpByCoins(int32_t factoryId) const;
  bool CanSpeedUpByAds(int32_t factoryId) const;
  bool CanSpeedUpByAds(int32_t factoryId, const RecipeDef*& recipe, int64_t& timeToEnd) const;
  SpeedUpData GetSpeedUpData(int64_t time, const WorkBenchStateWrapper& state, int64_t currentTime) const;
  double GetRemainingTimeToNextDaily() const;
  bool HasReachAdsDailyLimit() const;

  // ITickable.
  cairn::TickMode TickMode() const override { return cairn::TickMode::GlobalMapAndLocations; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override;

 private:
  friend class WorkBenchStateWrapper;

  WorkBenchStateWrapper& Wrapper(int32_t id);
  const WorkBenchStateWrapper* FindWrapper(int32_t id) const;
  void AfterSwap(WorkBenchStateWrapper& bench);
  void IncreaseAdsDailyCounter();
  void TryUpdateDailyLimit();
  const GameConstantsDef& Constants() const;
  const FuelDef& DefaultFuel() const;

  const IDefinitions* definitions_;
  StoragesModule* storages_;
  RecipesModule* recipes_;
  RecipeCategoriesModule* categories_;
  MoneyModule* money_;
  SharedLogicTime* time_;
  SharedLogicRandom* random_;
  EventManager* events_;
  Logger<WorkBenchesModule> logger_;
  di::LazyDependency<IExperienceGain> experience_;
  ItemsInitModule* itemsInit_;  // a product of stack size 1 comes with its own roll of abilities
  const GameConstantsDef* _gameConstantsDef = nullptr;
  const FuelDef* _defaultFuelDef = nullptr;
  // In the order they were added: the saved benches by ascending id, then each new one.
  std::vector<std::unique_ptr<WorkBenchStateWrapper>> _benchStateWrappers;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(WorkBenchesModuleState);

}  // namespace cairn
