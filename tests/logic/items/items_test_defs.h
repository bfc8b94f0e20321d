#pragma once
// A small definitions store for the items tests: stackable resources, a consumable, a plain
// item, durable weapons and armour, and two bags.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/records/value_types.h"
#include "logic/building/resource_game_item.h"
#include "logic/commerce/commerce_definition_types.h"
#include "logic/crafting/crafting_library.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/items_definition_types.h"
#include "logic/locations/locations_library.h"
#include "logic/survival/consumables.h"
#include "logic/survival/survival_definition_types.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/logic/location_record.h"
#include "tests/support/logic/survival_records.h"

namespace cairn::items_test {

using testsupport::Hex;

inline std::string Quoted(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

inline std::string PlainItem(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) + "}";
}

inline std::string Resource(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) +
         ",\"rarityId\":" + Quoted("common") + "}";
}

inline std::string WeaponRecord(const std::string& id, int durability, const std::string& itemType,
                                const std::string& overridePrefab, const std::string& overrideIcon) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":1,\"itemType\":" + Quoted(itemType) +
         ",\"physD\":10.5,\"elemD\":1,\"pierceD\":0.25,\"poisonD\":0,\"bleedingD\":2,"
         "\"physPabs\":1,\"elemPabs\":0,\"piercePabs\":0,\"physPpct\":0,\"elemPpct\":0.01,\"piercePpct\":0,"
         "\"poisonPabs\":0,\"bleedingPabs\":0,\"poisonPpct\":0,\"bleedingPpct\":0,\"accuracy\":0.9,"
         "\"durability\":" +
         std::to_string(durability) +
         ",\"critChance\":0.1,\"critMult\":1.5,\"range\":2,\"apS\":1.25,\"itemLevel\":3,"
         "\"statBuffsAbs\":{\"Accuracy\":0.5},\"statBuffsPct\":{},\"gearScore\":12,"
         "\"overridePrefab\":" +
         Quoted(overridePrefab) + ",\"effectsSprites\":[],\"overrideIconName\":" + Quoted(overrideIcon) +
         ",\"angle\":90,\"visualPreset\":" + Quoted("Standard") +
         ",\"findTargetRadius\":4,\"overrideReachDistance\":0,\"projectilePrefab\":" + Quoted("") +
         ",\"projectileSpeed\":0,\"projectileFlyDistance\":0,\"projectileOffset\":{\"X\":0,\"Y\":1.5,\"Z\":0},"
         "\"chanceToChop\":0,\"rarityId\":" +
         Quoted("uncommon") + ",\"tags\":[\"blade\",\"iron\"],\"randomAbilities\":{\"sharp\":2}}";
}

inline std::string ArmorRecord(const std::string& id, int durability, const std::string& equipType = "Helm",
                               int physArm = 3, int gearScore = 5) {
  return "{\"id\":" + Quoted(id) + ",\"setId\":" + Quoted("leather") +
         ",\"rarity\":0,\"stackSize\":1,\"equipType\":" + Quoted(equipType) + ",\"armorType\":" + Quoted("ArmorLight") +
         ",\"durability\":" + std::to_string(durability) + ",\"physArm\":" + std::to_string(physArm) +
         ",\"elemArm\":1,\"pierceArm\":0,\"poisonArm\":0,\"bleedingArm\":0,\"hideHair\":true,"
         "\"hideBeard\":false,\"itemLevel\":2,\"statBuffsAbs\":{\"PhysicalDefence\":2},\"statBuffsPct\":{},"
         "\"gearScore\":" + std::to_string(gearScore) + ",\"overrideIconName\":" +
         Quoted("") + ",\"rarityId\":" + Quoted("common") + ",\"tags\":[],\"randomAbilities\":{}}";
}

inline std::string ConsumableRecord(const std::string& id, int stackSize) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":" + std::to_string(stackSize) +
         ",\"healthTickValue\":2,\"healthTicks\":5,\"staminaTickValue\":0,\"staminaTicks\":0,"
         "\"consumableType\":" + Quoted("Food") + ",\"buffs\":[],\"effectsToRemove\":[],"
         "\"immunityCombinationType\":" + Quoted("Addition") + ",\"onUseDrop\":{},\"hungerTickValue\":3,"
         "\"hungerTicks\":4,\"thirstTickValue\":0,\"thirstTicks\":0,\"cooldownTime\":1.5,"
         "\"cooldownColor\":" + Quoted("#FF0000") + ",\"tags\":[]}";
}

inline std::string BagRecord(const std::string& id, int capacity) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":0,\"stackSize\":1,\"capacity\":" + std::to_string(capacity) + "}";
}

inline const char* kConstants =
    R"({"startMoneyCount":150,"isTutorialEnabled":true,"giantExp":10,"cannibalExp":5,"craftSpeedUpModifier":0.5,)"
    R"("craftSpeedUpFuel":"\"coal\"","fuelCoinsCost":3,"showRateUs":false,"saveOnlineTimePeriod":60,)"
    R"("timeOfTravelToTimeOfDayKoeff":1.5,"isoCodesForCeilingPrice":["BR"],"diaryBattlePassShopResourceId":"\"\"",)"
    R"("factoriesAdvAccelerationTimer":600,"factoriesAdvCoeff":1,"maxDailySpeedUpByAds":5,"changeGenderPrice":100,)"
    R"("questIndicationLockLvl":4,"newsWindowCloseTimer":3})";

// Items: stone (resource, 5 a stack), fiber (resource, 10), sand (resource, 1000), shell (plain,
// 7), rope (plain, 3), apple (consumable, 3), sword and axe (weapons, durability 100 and 80, gear
// score 12), weapon_hand (the bare hands) and fists (a weapon of the hands family), helm (armour,
// durability 50, physArm 3, statBuffsAbs PhysicalDefence 2, gear score 5), plate (Plate armour,
// durability 60, physArm 10, the same bonus, gear score 7), bag6 and bag4 (bags of 6 and 4
// slots), coins (the coin item, 1000 a stack); the constants; and the rarity record "common", which is no item; the home
// location every game starts on.
using testsupport::PlayerLevelRecord;

// levels: the PlayerStatsDef records (the player's health needs one); none when empty. The
// survival records come last.
std::string Document(const std::string& levels = PlayerLevelRecord(1, 100, 100));

// Every definition type the items tests read.
DefinitionCatalogue MakeCatalogue();

// Document() read once over MakeCatalogue().
const Definitions& Defs();

}  // namespace cairn::items_test
