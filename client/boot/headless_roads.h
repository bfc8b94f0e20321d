#pragma once
// What the files of the headless session's script share: the roads each file builds and the step
// helpers more than one road uses. The roads are split over a few files because every command a
// step sends instantiates its arguments and its sending through the facade, and one file with all
// of them was the slowest unit of the client. Only the session's own files include this header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/headless_session.h"
#include "logic/items/player_inventory_module.h"

namespace cairn {

enum class EquipType : uint8_t;
enum class TravelType : int32_t;

namespace headless_roads {

constexpr int32_t Inventory = PlayerInventoryModule::PlayerInventoryId;
// What the script keeps of stone after a run; whatever lies beyond is used up.
constexpr int32_t StoneStock = 21;
// The enemy the fight is against.
constexpr const char* FightEnemy = "crab";

extern const std::string RoadIsland;
extern const std::string RoadScene;
extern const std::string HomeRegion;
extern const std::string HomeLocation;

// "3 slots", "1 slot".
std::string Plural(size_t n, std::string_view one, std::string_view many);
std::string Quoted(std::string_view s);
StepPlan Skip(std::string reason);
HeadlessArgument StorageArgument(int32_t id);
HeadlessArgument Number(std::string_view label, int32_t value);
// A quoted text argument: `island: "driftwood_isle_scene"`.
HeadlessArgument Text(std::string_view label, std::string_view value);
std::string Amount(float value);

const PlayerInventoryModule& InventoryOf(const Commands& c);
// The inventory slots that hold item, in slot order.
std::vector<int32_t> SlotsOf(const Commands& c, std::string_view item);
std::string EquipmentSlotText(const Commands& c, EquipType slot, std::string_view name);
std::string MailCount(const Commands& c);
std::string HealthText(const Commands& c);
std::string ContainerText(const Commands& c, int32_t id);
std::string CoinsText(const Commands& c);
std::string QuestProgress(const Commands& c, const std::string& id);
// The point of the island that holds the object, when it is there and alive (with aliveOnly
// false, whatever its state).
std::optional<int32_t> PointOf(const Commands& c, std::string_view configId, bool aliveOnly = true,
                               const std::string& scene = RoadScene);

StepPlan StartSession();
StepPlan Gather(std::string item, int32_t count);
StepPlan UseUpBeyond(const Commands& c, std::string item, int32_t stock);
StepPlan ReceiveByMail(std::string item);
// Takes the newest mail holding the item.
StepPlan TakeMailWith(const Commands& c, std::string item);
StepPlan EnterIsland(const std::string& location = RoadIsland);
StepPlan GenerateIsland(const std::string& location = RoadIsland, const std::string& scene = RoadScene);
StepPlan KillMob(const Commands& c, const std::string& mobId = "crab", const std::string& scene = RoadScene);
StepPlan LeaveIsland(const std::string& location = RoadIsland);
StepPlan LeaveForTheGlobalMap();
StepPlan ResetIsland(const std::string& scene = RoadScene);
StepPlan Travel(const Commands& c, const std::string& from, const std::string& to, uint32_t seconds, TravelType type);
StepPlan EndTrip(const Commands& c);
StepPlan GoHome(const Commands& c);
StepPlan BuyBackFromRevivalTrader(const Commands& c);

// The roads, in the script's order (DefaultHeadlessScript plays them so).
std::vector<ScriptStep> SurvivalRoad();
std::vector<ScriptStep> CraftingRoad();
std::vector<ScriptStep> HomeBaseRoad();
std::vector<ScriptStep> QuestRoad();
std::vector<ScriptStep> TravelRoad();
std::vector<ScriptStep> ShopRoad(bool storePurchases);
void AppendItemUse(std::vector<ScriptStep>& script);
std::vector<ScriptStep> AchievementRoad();
void AppendPets(std::vector<ScriptStep>& script);
std::vector<ScriptStep> BrokenFactoryRoad();
std::vector<ScriptStep> DecorRoad();
void AppendEndOfDay(std::vector<ScriptStep>& script);
std::vector<ScriptStep> TradersRoad();
void AppendDiary(std::vector<ScriptStep>& script);
std::vector<ScriptStep> NewsRoad();
void AppendAdvertsAndCollectables(std::vector<ScriptStep>& script);
void AppendPetsCare(std::vector<ScriptStep>& script);
std::vector<ScriptStep> DailyRoad();
void AppendRevival(std::vector<ScriptStep>& script);
void AppendQuestItemTrade(std::vector<ScriptStep>& script);

}  // namespace headless_roads
}  // namespace cairn
